#pragma once
// What F5's play-test needs that the map does not tell: set once by the shell.
#include <string>

struct PlaySetup {
    std::string program_folder;  // tessrin's own folder (blastem.exe beside it on Windows)
};
