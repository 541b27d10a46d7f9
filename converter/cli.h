#pragma once
// The converter's command line: normalising and checking the arguments (a
// pure step, so it can be tested from a list of strings) and the driver that
// opens the ROM and runs the requested actions in their fixed order.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/console.h"
#include "converter/run.h"

struct CommandLine {
    enum Status { ok, usage, out_of_range };
    Status status = usage;
    Settings settings;
    std::string rom_path;
    // The range message (without "ERROR: ") when status is out_of_range.
    std::string message;
};

// Hexadecimal value of at most max_digits characters of text. The first
// character replaces start (unless it is no digit); each further character
// shifts left by four and adds its digit (nothing for a non-digit).
uint32_t parse_hex(const std::string& text, size_t max_digits, uint32_t start);

// args holds the program name first, then the arguments as given.
CommandLine parse_command_line(const std::vector<std::string>& args);

void print_banner(Console& con);
// The banner, the usage lines and the pause.
void print_usage(Console& con);

// The whole run: checks, opens the ROM, runs the actions. Returns the exit
// status: 0 when no "ERROR: " line was printed, 1 after the usage text or
// any error.
int run_romsmith(const std::vector<std::string>& args, Run& run);
