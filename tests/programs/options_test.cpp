// --version and --help of the three programs, and the usage texts of wrong
// command lines, which stay as they were.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "zt_version.h"

namespace {

const std::string romsmith_pause = "Press any key to continue . . . \n";

const std::string render_usage =
    "usage: tessrin-render [options] map.zvm [theme.zvt]\n"
    "  -o FILE       the PNG to write (default: the map's name with .png, in the current folder)\n"
    "  -blocks N     block view 0 (no blocks), 1 or 2 (with collision blocks; the default)\n"
    "  -holographic  the holographic view\n"
    "  -noobjects    without enemy labels and start and end objects\n"
    "  -folder DIR   look for tessrin.dat and the theme files in DIR instead of this program's folder\n"
    "                (then beside the map)\n";

const std::string tessrin_usage =
    "Drag a map onto the Tessrin icon, or run from the command prompt:\n\n"
    "USE 1 -> tessrin [map.zvm]\n"
    "USE 2 -> tessrin [map.zvm] [theme.zvt]";

struct ProgramCase {
    const char* program;
    std::vector<std::string> wrong;  // a command line the program refuses with its usage
    bool usage_on_stdout;            // romsmith's console; the others write errors to stderr
    std::string usage;               // the refusal's text ("" for romsmith: its own usage, checked by its tests)
    std::string help;                // what --help prints ("" for romsmith: see below)
};

const ProgramCase cases[] = {
    {"romsmith", {}, true, "", ""},
    {"romsmith", {"rom.bin", "-info"}, true, "", ""},
    {"tessrin-render", {}, false, render_usage + "\n", render_usage +
         "  --help        this text\n"
         "  --version     the version of tessrin-render\n"},
    {"tessrin-render", {"--help", "map.zvm"}, false, "ERROR: Unknown option \"--help\"!\n" + render_usage + "\n", ""},
    {"tessrin", {}, false, tessrin_usage + "\n", tessrin_usage +
         "\n\nOptions, before the map:\n"
         "  -scale N   a window N times as large (N from 1 to 4), or the largest that fits the desktop\n"
         "  --help     this text\n"
         "  --version  the version of tessrin\n"},
    {"tessrin", {"-scale", "5", "map.zvm"}, false, tessrin_usage + "\n", ""},
};

// Runs a built program without a display: the options need none, and the
// editor's refusals come before its window.
ProgramResult run(const std::string& program, const std::vector<std::string>& args) {
    TempDir dir;
    std::vector<std::string> all{"-u", "DISPLAY", bin(program)};
    all.insert(all.end(), args.begin(), args.end());
    return run_program("/usr/bin/env", all, dir.path);
}

TEST(ProgramOptions, VersionIsTheSuitesForEveryProgram) {
    EXPECT_TRUE(std::regex_match(std::string(ZT_VERSION), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << ZT_VERSION;
    for (const char* program : {"romsmith", "tessrin-render", "tessrin"}) {
        SCOPED_TRACE(program);
        const ProgramResult r = run(program, {"--version"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(program) + " " + ZT_VERSION + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(ProgramOptions, WrongCommandLinesKeepTheirUsageAndStatus) {
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.wrong.size()) + " arguments");
        const ProgramResult r = run(c.program, c.wrong);
        EXPECT_EQ(r.status, 1);
        const std::string& text = c.usage_on_stdout ? r.out : r.err;
        if (c.usage.empty()) {
            EXPECT_NE(text.find("USAGE: romsmith [rom.bin] [options]\n"), std::string::npos) << text;
            EXPECT_EQ(text.substr(text.size() - romsmith_pause.size()), romsmith_pause);
        } else {
            EXPECT_EQ(text, c.usage);
        }
    }
}

// --help prints the usage the refusals print, followed by the options of its
// own, on standard output, and ends with status 0 (romsmith without its pause).
TEST(ProgramOptions, HelpIsTheUsageAndSucceeds) {
    for (const ProgramCase& c : cases) {
        if (!c.wrong.empty()) continue;
        SCOPED_TRACE(c.program);
        const ProgramResult r = run(c.program, {"--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (!c.help.empty()) {
            EXPECT_EQ(r.out, c.help);
            continue;
        }
        const ProgramResult refused = run(c.program, c.wrong);
        const std::string usage = refused.out.substr(0, refused.out.size() - romsmith_pause.size());
        EXPECT_EQ(r.out, usage + " --help\t\t\tThis text\n --version\t\tThe version of romsmith\n");
    }
}

}  // namespace
