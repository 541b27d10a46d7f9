// Which emulator the play-test starts, and starting a program without a
// shell: every character of its argument arrives as it was, no zombie is
// left, and the Windows command line splits back into the same arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "editor/core/tools/playtest/emulator.h"
#include "editor/core/base/message_line.h"
#include "editor/platform/spawn.h"
#include "formats/bytes.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are made on the way, so callers can name files in folders that do not
// exist yet. The mode is set explicitly and does not depend on the umask.
void write_text(const std::string& path, const std::string& text, bool executable) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

std::string read_text(const std::string& path) {
    Bytes b;
    if (!read_file(path.c_str(), b)) return "<none>";
    return std::string(b.begin(), b.end());
}

// Polls up to 500 times, 20 ms apart, so it gives up after about 10 seconds.
bool wait_for(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(EmulatorLookup, OrderAndMessages) {
    TempDir t;
    const std::string a = t.file("a"), b = t.file("b"), games = t.file("games"), exe = t.file("exe");
    // The two helpers write the same text and differ only in the execute bit, which is what makes
    // a file count as a program.
    auto program = [](const std::string& p) { write_text(p, "#!/bin/sh\n", true); };
    auto plain = [](const std::string& p) { write_text(p, "#!/bin/sh\n", false); };
    program(b + "/blastem");
    program(a + "/mednafen");
    plain(a + "/blastem");  // not executable: passed over
    program(games + "/blastem");
    program(games + "/mednafen");
    program(t.file("named emu"));
    plain(t.file("not a program"));
    program(exe + "/blastem.exe");
    program(t.file("start.BAT"));
    program(t.file("start.cmd"));

    // The search fields are the variable, the PATH, the editor's own folder, the extra folders and
    // whether Windows rules apply. With the PATH a:b the answer is b/blastem although a/mednafen
    // comes earlier, so the whole PATH is searched for blastem before mednafen is tried. In turn
    // mednafen on the PATH wins over blastem in the extra folders. A variable that is set but
    // unusable gives a message and no fallback to the other places.
    const struct {
        const char* what;
        EmulatorSearch search;
        std::string program;
        std::string message;
    } cases[] = {
        {"blastem first on the PATH", {"", a + ":" + b, "", {games}, false}, b + "/blastem", ""},
        {"then mednafen on the PATH", {"", a + "::" + t.file("none"), "", {games}, false}, a + "/mednafen", ""},
        {"then /usr/games", {"", t.file("none"), "", {games}, false}, games + "/blastem", ""},
        {"the variable first", {t.file("named emu"), b, "", {games}, false}, t.file("named emu"), ""},
        {"a bare name on the PATH", {"mednafen", b + ":" + a, "", {}, false}, a + "/mednafen", ""},
        {"a variable naming no program", {t.file("not a program"), b, "", {games}, false}, "",
         "EMULATOR NOT A PROGRAM CANNOT RUN"},
        {"a variable naming nothing", {t.file("gone"), b, "", {games}, false}, "", "EMULATOR GONE CANNOT RUN"},
        {"none at all", {"", t.file("none"), "", {t.file("none")}, false}, "", "NO EMULATOR, SET TESSRIN EMULATOR"},
        {"Windows: blastem.exe beside tessrin", {"", b, exe, {}, true}, (fs::path(exe) / "blastem.exe").string(), ""},
        {"Windows: not on the PATH", {"", exe + ";" + b, a, {}, true}, "", "NO EMULATOR, SET TESSRIN EMULATOR"},
        {"Windows: the variable", {t.file("named emu"), "", exe, {}, true}, t.file("named emu"), ""},
        {"Windows: a .bat", {t.file("start.BAT"), "", exe, {}, true}, "", "START.BAT REFUSED, NAME A PROGRAM"},
        {"Windows: a .cmd", {t.file("start.cmd"), "", exe, {}, true}, "", "START.CMD REFUSED, NAME A PROGRAM"},
        {"POSIX: a .bat is a program", {t.file("start.BAT"), "", "", {}, false}, t.file("start.BAT"), ""},
    };
    for (const auto& c : cases) {
        const EmulatorChoice got = find_emulator(c.search);
        // In each row either the program or the message is empty, so a caller can tell success
        // from refusal by either one.
        EXPECT_EQ(got.program, c.program) << c.what;
        EXPECT_EQ(got.message, c.message) << c.what;
        EXPECT_TRUE(in_font_alphabet(got.message)) << c.what;
    }
}

TEST(EmulatorLookup, TakenFromTheEnvironment) {
    TempDir t;
    const char* old = std::getenv("TESSRIN_EMULATOR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = old ? old : "";
    setenv("TESSRIN_EMULATOR", t.file("emu").c_str(), 1);
    const EmulatorSearch s = emulator_search_here(t.path);
    EXPECT_EQ(s.variable, t.file("emu"));
    EXPECT_EQ(s.path, std::getenv("PATH"));
    EXPECT_EQ(s.program_folder, t.path);
    EXPECT_EQ(s.more_folders, std::vector<std::string>{"/usr/games"});
    EXPECT_FALSE(s.windows);
    // Restores the variable for later tests in this process; if it was not set before, it is
    // removed rather than left empty.
    if (old) setenv("TESSRIN_EMULATOR", kept.c_str(), 1);
    else unsetenv("TESSRIN_EMULATOR");
}

// The argument reaches the program as one, byte for byte, though a shell
// would split it and run what is inside; spawn returns while the program
// still runs, and leaves no child behind.
TEST(Spawn, OneArgumentNoShellNoZombie) {
    TempDir t;
    const std::string recorder = t.file("rec");
    // The script waits for a file "go" beside itself, which lets the test check things while it
    // surely still runs. It creates "done" last, so once that exists the count and the argument
    // are complete.
    write_text(recorder,
               "#!/bin/sh\n"
               "here=$(dirname \"$0\")\n"
               "while [ ! -e \"$here/go\" ]; do sleep 0.02; done\n"
               "printf '%s' \"$#\" > \"$here/count\"\n"
               "printf '%s' \"$1\" > \"$here/arg\"\n"
               ": > \"$here/done\"\n",
               true);
    // Holds spaces, both kinds of quote and two command substitutions. A shell would split it or
    // run the touch, which would create the file checked for below.
    const std::string argument = t.path + "/it's \"a\" map; $(touch " + t.file("pwned") + ") `touch x` & | > *.bin";
    ASSERT_EQ(spawn_detached(recorder, argument), "");
    EXPECT_FALSE(fs::exists(t.file("done")));  // still waiting for go: spawn did not wait for it
    // With WNOHANG a running child would give 0 and a zombie its process id; only a process
    // without children gets -1 with ECHILD.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);  // the middle process is reaped, the program is no child of ours
    write_text(t.file("go"), "", false);
    ASSERT_TRUE(wait_for(t.file("done")));
    EXPECT_EQ(read_text(t.file("count")), "1");
    EXPECT_EQ(read_text(t.file("arg")), argument);
    EXPECT_FALSE(fs::exists(t.file("pwned")));
    EXPECT_FALSE(fs::exists(t.file("x")));
}

TEST(Spawn, AProgramThatCannotStartSaysWhy) {
    TempDir t;
    write_text(t.file("plain"), "#!/bin/sh\n", false);
    // The failure to start comes back as the system's error text, where a successful start returns
    // an empty string.
    EXPECT_EQ(spawn_detached(t.file("missing"), "x"), "No such file or directory");
    // Refused even to root: no execute bit at all.
    EXPECT_EQ(spawn_detached(t.file("plain"), "x"), "Permission denied");
    // A failed start must not leave a child behind either.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(Spawn, WindowsCommandLineQuoting) {
    // The argument is put in quotes in each case, even when empty, so it still counts as one.
    // Backslashes stay as they are unless a quote follows: in a\"b the single backslash is doubled
    // and the quote gets its own, three in all. Those at the end are doubled too, or the last
    // would escape the closing quote. The characters & ^ % ; $ are left alone, as they mean
    // something only to a shell.
    const struct {
        std::string arg;
        std::string quoted;
    } cases[] = {
        {"C:\\games\\play.bin", "\"C:\\games\\play.bin\""},
        {"C:\\my maps\\", "\"C:\\my maps\\\\\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"", "\"\""},
        {"x & y ^ %PATH% ; $(z)", "\"x & y ^ %PATH% ; $(z)\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windows_command_line("C:\\emu\\blastem.exe", c.arg), "\"C:\\emu\\blastem.exe\" " + c.quoted) << c.arg;
}

}  // namespace
