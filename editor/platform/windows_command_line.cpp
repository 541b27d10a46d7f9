#include "editor/platform/spawn.h"

namespace {

// The C runtime's rule: backslashes are literal unless they come before a
// double quote, where each pair gives one backslash and an odd one quotes
// the quote.
std::string quoted(const std::string& arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') out.append(2 * backslashes + 1, '\\');
        else out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');  // before the closing quote
    return out + "\"";
}

}  // namespace

std::string windows_command_line(const std::string& program, const std::string& argument) {
    return quoted(program) + " " + quoted(argument);
}
