#pragma once
// Running a built program in a test: a fresh temporary folder as the current
// directory, standard input from /dev/null (so a pause never waits), and the
// standard output, standard error and exit status captured.
#include <string>
#include <vector>

// A temporary folder, removed with its files when the object goes.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

struct ProgramResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs program (a path) with the arguments in the folder dir. argv0 is what
// the program sees as its own name (the path when empty), as a shell that
// found it through PATH would pass a bare name.
// A Windows program (a name ending in ".exe") runs through the program that
// ZT_PROGRAM_RUNNER names (wine); its output is taken with "\r\n" read as
// "\n", and argv0 is then the runner's to set.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                          const std::string& argv0 = "");

// A built program: the file of that name in ZT_BIN_DIR (which ctest sets),
// else in the build's own bin folder.
std::string bin(const std::string& program);

// The romsmith to test: ZT_ROMSMITH when set (the Windows build), else the
// one in ZT_BIN_DIR.
std::string romsmith_path();

// romsmith_path() run with the arguments in the folder dir.
ProgramResult romsmith(const std::vector<std::string>& args, const TempDir& dir);

// Runs program in dir under a time limit: a hang ends with status 137
// (timeout's SIGKILL) instead of holding up the test run.
ProgramResult run_bounded(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                          int seconds = 30);

// The runner Windows programs go through ("" when none), for tests that
// set up what only a POSIX system has and skip under it.
std::string program_runner();
