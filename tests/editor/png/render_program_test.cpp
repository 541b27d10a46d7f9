// tessrin-render as a user starts it: its command line, the files it refuses
// to write over, and the data folder when a shell starts it by a bare name
// found through PATH (its own folder, not the current one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/base/program_path.h"
#include "formats/bytes.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"

namespace {

// Runs program in dir with argv[0] set to argv0, as a shell does.
ProgramResult run_as(const std::string& program, const std::string& argv0, const std::vector<std::string>& args,
                     const std::string& dir) {
    return run_program(program, args, dir, argv0);
}

// A folder with the fixture's tessrin.dat, theme1.zvt and map01.zvm.
struct Files {
    TempDir dir;
    Files() {
        fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes());
        fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes());
        fixture::write_bytes(dir.file("map01.zvm"), fixture::map_bytes(fixture::make_map(1, 1, 1)));
    }
    Bytes read(const std::string& name) const {
        Bytes b;
        read_file(dir.file(name).c_str(), b);
        return b;
    }
};

}  // namespace

TEST(ProgramPath, APathWithAFolderIsKept) {
    for (const char* argv0 : {"./tessrin", "/opt/zorvan/tessrin", "tools/tessrin-render", "/tessrin"})
        EXPECT_EQ(program_path(argv0), argv0);
}

TEST(ProgramPath, ABareNameIsTheRunningProgram) {
    // This test program was started by its full path; its own file is what a
    // bare name stands for.
    const std::string self = program_path("render_program_test");
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self[0], '/');
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe"));
}

// tessrin-render in a folder of its own with tessrin.dat and the theme,
// started by its bare name from a work folder that holds only the map.
TEST(RenderProgram, StartedByBareNameReadsItsOwnFolder) {
    TempDir app, work;
    std::filesystem::copy_file(bin("tessrin-render"), app.file("tessrin-render"));
    ASSERT_TRUE(fixture::write_bytes(app.file("tessrin.dat"), fixture::resource_bytes()));
    ASSERT_TRUE(fixture::write_bytes(app.file("theme1.zvt"), fixture::theme_bytes()));
    ASSERT_TRUE(fixture::write_bytes(work.file("map01.zvm"), fixture::map_bytes(fixture::make_map(1, 1, 1))));

    ProgramResult o = run_as(app.file("tessrin-render"), "tessrin-render", {"map01.zvm", "-o", "out.png"}, work.path);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(work.file("out.png")));
}

// An option without its value is named as such, not as an unknown option.
TEST(RenderProgram, OptionWithoutItsValue) {
    Files f;
    for (const char* option : {"-o", "-blocks", "-folder"}) {
        ProgramResult o = run_as(bin("tessrin-render"), bin("tessrin-render"), {"-folder", ".", "map01.zvm", option},
                           f.dir.path);
        EXPECT_EQ(o.status, 1) << option;
        EXPECT_EQ(o.err.rfind(std::string("ERROR: ") + option + " needs a value!\n", 0), 0u) << o.err;
    }
}

// The picture never replaces the map, theme or resource file it is drawn
// from, whether named with -o or made from the map's name.
TEST(RenderProgram, PictureNeverReplacesAnInput) {
    Files f;
    std::filesystem::copy_file(f.dir.file("map01.zvm"), f.dir.file("level.png"));
    const struct {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{"map01.zvm", "-o", "map01.zvm"}, "map01.zvm"},
        {{"map01.zvm", "-o", "./theme1.zvt"}, "./theme1.zvt"},
        {{"map01.zvm", "-o", "tessrin.dat"}, "tessrin.dat"},
        {{"map01.zvm", "theme1.zvt", "-o", "theme1.zvt"}, "theme1.zvt"},
        {{"level.png"}, "level.png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-folder", f.dir.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string name = std::filesystem::path(c.output).filename().string();
        const Bytes before = f.read(name);
        ProgramResult o = run_as(bin("tessrin-render"), bin("tessrin-render"), args, f.dir.path);
        EXPECT_EQ(o.status, 1) << c.output;
        EXPECT_EQ(o.err, std::string("ERROR: The picture \"") + c.output +
                                "\" would replace a file it is drawn from!\n");
        EXPECT_EQ(f.read(name), before) << c.output;
    }
    // Another name is written as usual.
    ProgramResult o = run_as(bin("tessrin-render"), bin("tessrin-render"), {"-folder", ".", "map01.zvm", "-o", "x.png"},
                       f.dir.path);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("x.png")));
}

// tessrin-render only reads: a read-only map, theme and tessrin.dat are drawn
// all the same. The program runs without root's right to write them.
TEST(RenderProgram, ReadsReadOnlyFiles) {
    if (const std::string why = nobody_unavailable(); !why.empty()) GTEST_SKIP() << why;
    Files f;
    namespace fs = std::filesystem;
    fs::permissions(f.dir.path, fs::perms::all);  // the picture is written here
    for (const char* name : {"map01.zvm", "theme1.zvt", "tessrin.dat"})
        fs::permissions(f.dir.file(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes map_before = f.read("map01.zvm");
    ProgramResult o =
        run_as_nobody(bin("tessrin-render"), {"-folder", f.dir.path, "map01.zvm", "-o", "out.png"}, f.dir.path);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(fs::exists(f.dir.file("out.png")));
    EXPECT_EQ(f.read("map01.zvm"), map_before);
}
