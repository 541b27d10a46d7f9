#pragma once
// The message line: one line of text in the game's font on the last text row
// of the map view, telling what an action did. A message is shown for three
// seconds or until the next one replaces it; nothing is drawn while none is
// shown, so every other frame stays as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The frame clock runs at 60 ticks a second (InputSnapshot::tick).
constexpr uint32_t TICKS_PER_SECOND = 60;
constexpr uint32_t MESSAGE_TICKS = 3 * TICKS_PER_SECOND;
// The map view is 480 pixels wide and a character cell 8: a row holds 60
// characters, and a longer message wraps onto a second row.
constexpr size_t MESSAGE_ROW_CHARS = 60;
constexpr size_t MESSAGE_ROWS = 2;
constexpr size_t MESSAGE_MAX_CHARS = MESSAGE_ROW_CHARS * MESSAGE_ROWS;

struct MessageLine {
    std::string text;  // "" when no message was posted
    uint32_t posted_at = 0;
    // Every message as it was posted, names as they are, until the frame
    // hands it to standard error (Platform::write_standard_error).
    std::vector<std::string> unsent;
};

// Whether the font can draw every character: capital letters, digits,
// space and . , ! ? ' only.
bool in_font_alphabet(const std::string& text);

// The text as the font can draw it on one line: small letters made capital,
// double quotes made single, : and ; made full stops, every other character
// a space; runs of spaces made one, none at either end or before a stop or
// comma; longer than the line, cut and ended with "...".
std::string to_font_alphabet(const std::string& text);

// The rows a message is drawn in: broken between words, at most
// MESSAGE_ROW_CHARS each, at most MESSAGE_ROWS of them (the last ended with
// "..." when the words need more).
std::vector<std::string> message_rows(const std::string& text);

// Shows text (converted to the font's alphabet) from tick on, in place of
// any message shown now, and keeps it whole for standard error.
void post_message(MessageLine& line, const std::string& text, uint32_t tick);
// The same with more for standard error than the line shows: `whole` goes
// there in place of text (a list of reasons, paths as they are).
void post_message(MessageLine& line, const std::string& text, const std::string& whole, uint32_t tick);

// The message to draw at tick, or "" when none is shown (none was posted, or
// its three seconds are over). The tick count may wrap around.
const std::string& message_at(const MessageLine& line, uint32_t tick);
