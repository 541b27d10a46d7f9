#pragma once
// Running a built program in a test: a fresh temporary folder as the current
// directory, standard input from /dev/null (so a pause never waits), and the
// standard output and exit status captured.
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
};

// Runs program (a path) with the arguments in the folder dir.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& dir);

// The built romsmith, from ZT_BIN_DIR.
std::string romsmith_path();
