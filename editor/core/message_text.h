#pragma once
// The characters a message-line text may use: those the game's font draws as
// themselves (capital letters, digits, space and . , ! ? ').
#include <string>

bool is_message_text(const std::string& text);
