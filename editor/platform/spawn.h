#pragma once
// Starting another program (the play-test's emulator) beside the editor:
// directly, never through a shell, so no character of a path can run
// anything; with exactly one argument; detached, so the editor goes on at
// once and the program's end changes nothing in it.
#include <string>

// Starts program with argument as its one argument. Returns "" when it
// started, otherwise why not ("Permission denied", ...).
std::string spawn_detached(const std::string& program, const std::string& argument);

// The command line Windows gives a program for these arguments: each quoted
// so that the C runtime's splitting gives them back whole, whatever spaces,
// quotes and backslashes they hold.
std::string windows_command_line(const std::string& program, const std::string& argument);
