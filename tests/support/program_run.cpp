/*
 * Starts programs for tests and collects what they leave behind. run_program does the work with
 * fork and exec, taking standard output through a pipe and standard error through an unnamed file;
 * the other run functions only build a command for it. Environment variables choose which binaries
 * are used and whether a runner stands in front.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
    // ending zero. On failure path stays empty, which the destructor checks.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

namespace {

// Returns only at end of file or on an error; on a pipe, the end comes once every copy of the
// write end is closed.
std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(n));
    return text;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Windows programs end their lines with "\r\n" on a console or a pipe.
std::string without_carriage_returns(const std::string& text) {
    std::string out;
    // Drops a "\r" only before "\n": "a\r\nb\r" becomes "a\nb\r".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                          const std::string& argv0) {
    ProgramResult result;
    const std::string runner = program_runner();
    const bool through_runner = !runner.empty() && ends_with(program, ".exe");
    // Standard error goes to a file, so a program that writes much to both
    // streams never blocks on a pipe nobody is reading.
    char err_name[] = "/tmp/zt-stderr-XXXXXX";
    int err_fd = mkstemp(err_name);
    if (err_fd < 0) return result;
    // The file lives on without a name until its last descriptor closes, so no path out of here
    // has to delete it.
    unlink(err_name);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        close(err_fd);
        return result;
    }
    pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        close(err_fd);
        return result;
    }
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, 0);
        dup2(pipe_fds[1], 1);
        dup2(err_fd, 2);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        close(err_fd);
        // The folder changes before the exec, so a relative program path is looked up from dir.
        // _exit leaves without running the exit handlers or flushing the stream buffers copied
        // from the test process.
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        if (through_runner) {
            argv.push_back(const_cast<char*>(runner.c_str()));
            argv.push_back(const_cast<char*>(program.c_str()));
        } else {
            argv.push_back(const_cast<char*>(argv0.empty() ? program.c_str() : argv0.c_str()));
        }
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (through_runner)
            execvp(runner.c_str(), argv.data());
        else
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent's own write end must go first, or read_all would wait for an end that never
    // comes.
    close(pipe_fds[1]);
    // Reading comes before waitpid: a child that fills the pipe would block, and waiting for it
    // would then never finish.
    result.out = read_all(pipe_fds[0]);
    close(pipe_fds[0]);
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    // Parent and child share one file offset, which the child's writes have moved to the end.
    lseek(err_fd, 0, SEEK_SET);
    result.err = read_all(err_fd);
    close(err_fd);
    if (through_runner) {
        result.out = without_carriage_returns(result.out);
        result.err = without_carriage_returns(result.err);
    }
    return result;
}

std::string bin(const std::string& program) {
    // ctest sets ZT_BIN_DIR for every test program.
    const char* dir = std::getenv("ZT_BIN_DIR");
    return std::string(dir ? dir : ZT_BIN_DIR) + "/" + program;
}

std::string romsmith_path() {
    if (const char* windows = std::getenv("ZT_ROMSMITH")) return windows;
    return bin("romsmith");
}

ProgramResult romsmith(const std::vector<std::string>& args, const TempDir& dir) {
    return run_program(romsmith_path(), args, dir.path);
}

ProgramResult run_bounded(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                          int seconds) {
    // The limit and signal stand before program, so that timeout takes everything after the name
    // as the program's own arguments.
    std::vector<std::string> all{"-s", "KILL", std::to_string(seconds), program};
    all.insert(all.end(), args.begin(), args.end());
    return run_program("/usr/bin/timeout", all, dir);
}

std::string program_runner() {
    const char* runner = std::getenv("ZT_PROGRAM_RUNNER");
    return runner ? runner : "";
}
