#pragma once
// What F5's play-test needs that the map does not tell: set once by the shell.
#include <string>

#include "editor/platform/spawn.h"

struct PlaySetup {
    std::string program_folder;  // tessrin's own folder (blastem.exe beside it on Windows)
};

// What F5 keeps between presses: the emulator it started last, ended by the
// next F5 before it starts another. It runs on when the editor quits, as a
// game started from the editor should (only F5 ends it, and only this one).
struct PlaySession {
    StartedProgram emulator;
};
