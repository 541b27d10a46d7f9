/*
 * Checks each character against the allowed set; a lower-case letter refuses the text, and an
 * empty text passes.
 */
#include "editor/core/message_text.h"

bool is_message_text(const std::string& text) {
    for (char c : text) {
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool mark = c == ' ' || c == '.' || c == ',' || c == '!' || c == '?' || c == '\'';
        if (!letter && !digit && !mark) return false;
    }
    return true;
}
