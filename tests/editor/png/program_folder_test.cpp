// The data folder of the editor's programs when a shell starts them by a bare
// name found through PATH: it is still the program's own folder, not the
// current one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/program_path.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/program_run.h"

namespace {

std::string bin(const char* program) {
    const char* dir = std::getenv("ZT_BIN_DIR");
    return std::string(dir ? dir : ZT_BIN_DIR) + "/" + program;
}

// Runs program in dir with argv[0] set to argv0, as a shell does; returns
// the exit status, or -1.
int run_as(const std::string& program, const std::string& argv0, const std::vector<std::string>& args,
           const std::string& dir) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 1);
        std::vector<char*> argv{const_cast<char*>(argv0.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) return -1;
    return WEXITSTATUS(wstatus);
}

}  // namespace

TEST(ProgramPath, APathWithAFolderIsKept) {
    for (const char* argv0 : {"./tessrin", "/opt/zorvan/tessrin", "tools/tessrin-render", "/tessrin"})
        EXPECT_EQ(program_path(argv0), argv0);
}

TEST(ProgramPath, ABareNameIsTheRunningProgram) {
    // This test program was started by its full path; its own file is what a
    // bare name stands for.
    const std::string self = program_path("program_folder_test");
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self[0], '/');
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe"));
}

// tessrin-render in a folder of its own with tessrin.dat and the theme,
// started by its bare name from a work folder that holds only the map.
TEST(ProgramPath, RenderStartedByBareNameReadsItsOwnFolder) {
    TempDir app, work;
    std::filesystem::copy_file(bin("tessrin-render"), app.file("tessrin-render"));
    ASSERT_TRUE(fixture::write_bytes(app.file("tessrin.dat"), fixture::resource_bytes()));
    ASSERT_TRUE(fixture::write_bytes(app.file("theme1.zvt"), fixture::theme_bytes()));
    ASSERT_TRUE(fixture::write_bytes(work.file("map01.zvm"), fixture::map_bytes(fixture::make_map(1, 1, 1))));

    EXPECT_EQ(run_as(app.file("tessrin-render"), "tessrin-render", {"map01.zvm", "-o", "out.png"}, work.path), 0);
    EXPECT_TRUE(std::filesystem::exists(work.file("out.png")));
}
