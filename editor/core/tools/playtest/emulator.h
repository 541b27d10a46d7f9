#pragma once
// Which emulator the play-test starts, and starting it on a ROM. The program
// named by TESSRIN_EMULATOR (a path, or a bare name looked up on the PATH; no
// arguments: users who need options name a small script); otherwise the
// first of blastem and mednafen on the PATH, then in /usr/games. On Windows:
// the variable, or blastem.exe beside tessrin; a .bat or .cmd is refused
// there, since Windows would run it through cmd.exe.
#include <string>
#include <vector>

#include "editor/platform/spawn.h"

constexpr const char* EMULATOR_VARIABLE = "TESSRIN_EMULATOR";

// Where the search looks, gathered from the environment by
// emulator_search_here; tests make their own.
struct EmulatorSearch {
    std::string variable;  // TESSRIN_EMULATOR's value; "" when not set
    std::string path;      // the PATH
    std::string program_folder;  // tessrin's own folder
    std::vector<std::string> more_folders;  // looked in after the PATH
    bool windows = false;  // the Windows rules
};
EmulatorSearch emulator_search_here(const std::string& program_folder);

// The program found, or (program "") the message-line text that says why
// none was and how to name one.
struct EmulatorChoice {
    std::string program;
    std::string message;
};
EmulatorChoice find_emulator(const EmulatorSearch& search);

// What starting the emulator came to: started (program holds it, for
// still_running and end_started), or the message-line text that says why
// not. An emulator that ended within the window did not start: detail then
// says how it ended in full ("blastem exited with status 1: Unable to open
// SDL audio"), for standard error.
struct EmulatorStart {
    bool started = false;
    std::string message;
    std::string detail;
    StartedProgram program;
};
// Finds the emulator with this system's rules and environment and starts it
// on rom_path (its one argument), waiting up to window_ms to see that it
// stays (one that ends at once, unable to open its sound or window, is
// reported with its exit status and last line of standard error).
EmulatorStart start_emulator(const std::string& rom_path, const std::string& program_folder,
                             int window_ms = early_exit_window_ms);
