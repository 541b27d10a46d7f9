/*
 * Turns posted text into what the font can draw, wraps it into rows and decides by the tick
 * whether it still shows. Posting queues the unconverted text in unsent and stores the converted
 * text with its start tick, which message_at then checks.
 */
#include "editor/core/base/message_line.h"

namespace {

bool font_has(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == ',' || c == '!' ||
           c == '?' || c == '\'';
}

char font_char(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    if (c == '"' || c == '`') return '\'';
    if (c == ':' || c == ';') return '.';
    return font_has(c) ? c : ' ';
}

// message_at returns a reference, so the empty answer needs a string that outlives the call.
const std::string no_message;

}  // namespace

bool in_font_alphabet(const std::string& text) {
    for (char c : text)
        if (!font_has(c)) return false;
    return true;
}

std::string to_font_alphabet(const std::string& text) {
    std::string out;
    for (char raw : text) {
        const char c = font_char(raw);
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        // Runs of spaces are already one, so a single pop is enough: "a : b" becomes "A. B".
        if ((c == '.' || c == ',') && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > MESSAGE_MAX_CHARS) {
        // Leaves 117 characters for the text, so the three dots still fit within 120.
        out.resize(MESSAGE_MAX_CHARS - 3);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "...";
    }
    return out;
}

std::vector<std::string> message_rows(const std::string& text) {
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < text.size()) {
        // Text within 120 characters can still be cut here: if the first row breaks at a space at
        // index 55, the second starts at 56 and up to 64 characters remain for 60 places.
        if (rows.size() + 1 == MESSAGE_ROWS && text.size() - at > MESSAGE_ROW_CHARS) {
            // The last row and more words than it holds: cut, ended with "...".
            std::string last = text.substr(at, MESSAGE_ROW_CHARS - 3);
            while (!last.empty() && last.back() == ' ') last.pop_back();
            rows.push_back(last + "...");
            return rows;
        }
        size_t end = at + MESSAGE_ROW_CHARS;
        if (end >= text.size()) {
            end = text.size();
        } else {
            // Break after the last whole word that fits; a word longer than a
            // row is broken where the row ends.
            const size_t space = text.rfind(' ', end);
            // The search includes index end itself, so a word that exactly fills the row stays
            // whole. A space must lie after at, or the row would be empty.
            if (space != std::string::npos && space > at) end = space;
        }
        rows.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return rows;
}

void post_message(MessageLine& line, const std::string& text, uint32_t tick) { post_message(line, text, text, tick); }

void post_message(MessageLine& line, const std::string& text, const std::string& whole, uint32_t tick) {
    line.unsent.push_back(whole);
    line.text = to_font_alphabet(text);
    line.posted_at = tick;
}

const std::string& message_at(const MessageLine& line, uint32_t tick) {
    // Unsigned subtraction survives the wrap: posted at 4294967290 and asked at 10, the age is 16.
    // The message shows through age 179.
    if (line.text.empty() || uint32_t(tick - line.posted_at) >= MESSAGE_TICKS) return no_message;
    return line.text;
}
