#pragma once
// Running as the user nobody, so that file permissions count in a test run
// as root, whom they do not stop. For any other user nothing changes: the
// permissions already count.
#include <string>
#include <vector>

#include "tests/support/program_run.h"

constexpr unsigned nobody_id = 65534;

// Gives the file or folder to nobody when the test runs as root (true for
// other users); false when that fails.
bool give_to_nobody(const std::string& path);

// In a child process: gives up root for nobody, groups included (true for
// other users); false when that fails.
bool become_nobody();

// The command prefix that runs a program as nobody: setpriv's when the test
// runs as root, empty otherwise.
std::vector<std::string> as_nobody();

// Why as_nobody() cannot be used here ("" when it can): root without
// /usr/bin/setpriv, or programs that run through a runner (wine).
std::string nobody_unavailable();

// Runs program with the arguments in dir as nobody, under run_bounded's time limit.
ProgramResult run_as_nobody(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                            int seconds = 30);

// A copy of a program in a folder of its own that every user may enter, so
// that nobody can run it wherever the build folder lies.
struct ProgramCopy {
    TempDir dir;
    std::string path;
    explicit ProgramCopy(const std::string& program);
};
