#pragma once
// The converter's command line: normalising and checking the arguments (a
// pure step, so it can be tested from a list of strings) and the driver that
// opens the ROM and runs the requested actions in their fixed order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "converter/console.h"
#include "converter/run.h"

struct CommandLine {
    enum Status { ok, usage, out_of_range };
    Status status = usage;
    Settings settings;
    std::string rom_path;
    // Without "ERROR: ": the range message when status is out_of_range; with
    // usage, the line printed before the usage text ("" for the text alone).
    std::string message;
};

// The value of a hexadecimal option: its first width characters (fewer when
// the text is shorter; later ones are ignored), each a hexadecimal digit.
// Nothing for an empty text or a character that is no digit.
std::optional<uint32_t> parse_hex(const std::string& text, size_t width);

// args holds the program name first, then the arguments as given.
CommandLine parse_command_line(const std::vector<std::string>& args);

void print_banner(Console& con);
// The banner, the usage lines and the pause.
void print_usage(Console& con);

// A command line of "--version" alone prints the program's name and the
// suite's version, "--help" alone the usage lines (no pause: the user asked
// for them); both return 0. Any other command line returns -1.
int run_program_option(const std::vector<std::string>& args, Console& con);

// The whole run: checks, opens the ROM, runs the actions. Returns the exit
// status: 0 when no "ERROR: " line was printed, 1 after the usage text or
// any error.
int run_romsmith(const std::vector<std::string>& args, Run& run);
