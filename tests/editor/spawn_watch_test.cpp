// Starting the play-test's emulator and watching it, with stand-in emulators:
// a program that ends within the window is reported with its exit status (or
// signal) and the last line it wrote to standard error, never as started; one
// that keeps running is started, and ending it ends that very process, also
// when it ignores the polite request. Every test ends what it starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "editor/platform/spawn.h"
#include "formats/bytes.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

void write_script(const std::string& path, const std::string& body, bool executable = true) {
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

std::string read_text(const std::string& path) {
    Bytes b;
    if (!read_file(path.c_str(), b)) return "";
    return std::string(b.begin(), b.end());
}

// Waits until the stand-in has written its file (it runs beside the test).
bool wait_for(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        if (!read_text(path).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

// No child of the test is left, not even one that has ended.
bool no_children() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Ends the started program however the test ends, a failed one included;
// a stand-in whose pid is known is killed too, should ending it have failed.
struct Ender {
    StartedProgram& program;
    const std::string pid_file;
    ~Ender() {
        end_started(program);
        const int pid = std::atoi(read_text(pid_file).c_str());
        if (pid > 0 && alive(pid)) ::kill(pid, SIGKILL);
    }
};

// Standard error of this process, sent into a file while the object lives.
struct StderrToFile {
    int saved;
    explicit StderrToFile(const std::string& path) : saved(::dup(STDERR_FILENO)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrToFile() {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
};

TEST(StartWatched, AProgramThatEndsWithinTheWindowIsReportedNeverAsStarted) {
    const struct {
        const char* what;
        const char* body;
        int status;
        int signal;
        const char* last_line;
        const char* text;
    } cases[] = {
        {"a message and a status (an emulator without a sound device)",
         "echo 'BlastEm 0.6.2' >&2\necho 'Unable to open SDL audio' >&2\nexit 1\n", 1, 0,
         "Unable to open SDL audio", "exited with status 1: Unable to open SDL audio"},
        {"silent, status 0", "exit 0\n", 0, 0, "", "exited with status 0"},
        {"a last line without its line end", "printf 'first\\nno line end' >&2\nexit 7\n", 7, 0, "no line end",
         "exited with status 7: no line end"},
        {"a Windows line end and empty lines after it", "printf 'the line\\r\\n\\n\\n' >&2\nexit 2\n", 2, 0,
         "the line", "exited with status 2: the line"},
        {"standard output is not standard error", "echo 'to stdout'\nexit 3\n", 3, 0, "", "exited with status 3"},
        {"ended by a signal", "echo 'about to go' >&2\nkill -USR1 $$\nsleep 1\n", 0, SIGUSR1, "about to go",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        write_script(t.file("emu"), c.body);
        ProgramStart s;
        {
            StderrToFile quiet(t.file("stderr"));  // the stand-ins' lines stay out of the test's log
            s = start_watched(t.file("emu"), t.file("play.bin"));
        }
        StartedProgram left = s.program;
        Ender ender{left, ""};
        EXPECT_EQ(s.outcome, ProgramStart::exited);
        EXPECT_EQ(s.exit_status, c.status);
        EXPECT_EQ(s.signal, c.signal);
        EXPECT_EQ(s.last_error_line, c.last_line);
        EXPECT_TRUE(s.program.empty());
        if (c.text) EXPECT_EQ(s.text(), c.text);
        else EXPECT_EQ(s.text().rfind("was ended by signal " + std::to_string(c.signal) + " (", 0), 0u) << s.text();
        EXPECT_TRUE(no_children());
    }
}

// Everything the program writes to standard error reaches the editor's, not
// only the line kept for the message.
TEST(StartWatched, StandardErrorIsPassedOnWhole) {
    TempDir t;
    write_script(t.file("emu"), "echo 'one' >&2\nprintf 'two\\nthree' >&2\nexit 1\n");
    ProgramStart s;
    {
        StderrToFile capture(t.file("stderr"));
        s = start_watched(t.file("emu"), "x");
    }
    StartedProgram left = s.program;
    Ender ender{left, ""};
    EXPECT_EQ(s.outcome, ProgramStart::exited);
    EXPECT_EQ(read_text(t.file("stderr")), "one\ntwo\nthree");
    EXPECT_EQ(s.last_error_line, "three");
}

TEST(StartWatched, AProgramThatCannotStartSaysWhy) {
    TempDir t;
    write_script(t.file("plain"), "exit 0\n", false);
    const struct {
        std::string program;
        const char* why;
    } cases[] = {
        {t.file("missing"), "No such file or directory"},
        {t.file("plain"), "Permission denied"},  // refused even to root: no execute bit at all
    };
    for (const auto& c : cases) {
        ProgramStart s = start_watched(c.program, "x");
        Ender ender{s.program, ""};
        EXPECT_EQ(s.outcome, ProgramStart::not_started) << c.program;
        EXPECT_EQ(s.why, c.why);
        EXPECT_EQ(s.text(), c.why);
        EXPECT_TRUE(s.program.empty());
        EXPECT_TRUE(no_children());
    }
}

// A program that stays is started: it got its one argument byte for byte and
// none of the editor's open files; ending it ends that process and leaves
// nothing behind, and a second end does nothing.
TEST(StartWatched, AProgramThatKeepsRunningIsStartedAndEndedOnRequest) {
    TempDir t;
    write_script(t.file("emu"),
                 "here=$(dirname \"$0\")\n"
                 "printf '%s' \"$1\" > \"$here/arg\"\n"
                 "[ -e /proc/$$/fd/$EDITOR_FILE ] && echo held > \"$here/held\"\n"
                 "echo 'running' >&2\n"
                 "echo $$ > \"$here/pid\"\n"
                 "exec sleep 30\n");
    // A file of the editor's left open across exec, as a library's may be.
    const int editor_file = ::open(t.file("arg").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(editor_file, 0);
    ::setenv("EDITOR_FILE", std::to_string(editor_file).c_str(), 1);
    const std::string argument = t.path + "/it's \"a\" map; $(touch " + t.file("pwned") + ") & *.bin";
    // The window is short here: a program that keeps running is started
    // whatever the window, and the test need not wait two seconds for it.
    ProgramStart s = start_watched(t.file("emu"), argument, 300);
    Ender ender{s.program, t.file("pid")};
    ::unsetenv("EDITOR_FILE");
    ASSERT_EQ(s.outcome, ProgramStart::started) << s.text();
    EXPECT_EQ(s.text(), "");
    ASSERT_FALSE(s.program.empty());
    // The watcher holds none of the editor's files either.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(s.program.process) + "/fd/" + std::to_string(editor_file)));
    ::close(editor_file);

    ASSERT_TRUE(wait_for(t.file("pid")));
    const pid_t pid = std::atoi(read_text(t.file("pid")).c_str());
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(alive(pid));
    EXPECT_TRUE(still_running(s.program));
    EXPECT_EQ(read_text(t.file("arg")), argument);
    EXPECT_FALSE(fs::exists(t.file("pwned")));
    EXPECT_FALSE(fs::exists(t.file("held")));

    end_started(s.program);
    EXPECT_TRUE(s.program.empty());
    EXPECT_FALSE(alive(pid));
    EXPECT_FALSE(still_running(s.program));
    EXPECT_TRUE(no_children());
    end_started(s.program);  // nothing to end: nothing happens
    EXPECT_TRUE(no_children());
}

// A program that ignores the request to end is killed after the grace.
TEST(StartWatched, AProgramThatIgnoresTheRequestIsKilled) {
    TempDir t;
    write_script(t.file("emu"), "trap '' TERM\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n");
    ProgramStart s = start_watched(t.file("emu"), "x", 300);
    Ender ender{s.program, t.file("pid")};
    ASSERT_EQ(s.outcome, ProgramStart::started) << s.text();
    ASSERT_TRUE(wait_for(t.file("pid")));
    const pid_t pid = std::atoi(read_text(t.file("pid")).c_str());
    end_started(s.program);
    EXPECT_FALSE(alive(pid));
    EXPECT_TRUE(no_children());
}

// Without a window (a frame loop that must not wait two seconds), the start
// may come back before the program has even run: how it ended, or why it
// could not start, is then told by still_running, as the window would have.
TEST(StartWatched, WithoutAWindowStillRunningTellsHowItEnded) {
    TempDir t;
    write_script(t.file("says"), "echo 'Unable to open SDL audio' >&2\nexit 1\n");
    const struct {
        std::string program;
        ProgramStart::Outcome outcome;
        const char* text;
    } cases[] = {
        {t.file("says"), ProgramStart::exited, "exited with status 1: Unable to open SDL audio"},
        {t.file("missing"), ProgramStart::not_started, "No such file or directory"},
    };
    for (const auto& c : cases) {
        ProgramStart end;
        {
            StderrToFile quiet(t.file("stderr"));
            end = start_watched(c.program, "x", 0);
            for (int i = 0; i < 1000 && !end.program.empty(); ++i)
                if (still_running(end.program, &end)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Ender ender{end.program, ""};
        EXPECT_EQ(end.outcome, c.outcome) << c.program;
        EXPECT_EQ(end.text(), c.text);
        EXPECT_TRUE(end.program.empty());
        EXPECT_TRUE(no_children());
    }
}

// A started program that ends by itself later is seen to have ended, and its
// handles are freed then.
TEST(StartWatched, AStartedProgramThatEndsLaterIsSeenToHaveEnded) {
    TempDir t;
    write_script(t.file("emu"), "here=$(dirname \"$0\")\nwhile [ ! -e \"$here/go\" ]; do sleep 0.02; done\nexit 0\n");
    ProgramStart s = start_watched(t.file("emu"), "x", 100);
    Ender ender{s.program, ""};
    ASSERT_EQ(s.outcome, ProgramStart::started) << s.text();
    EXPECT_TRUE(still_running(s.program));
    std::ofstream(t.file("go")) << "";
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = !still_running(s.program);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(s.program.empty());
    EXPECT_TRUE(no_children());
}

}  // namespace
