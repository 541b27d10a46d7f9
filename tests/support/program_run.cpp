#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

namespace {

std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(n));
    return text;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                          const std::string& argv0) {
    ProgramResult result;
    // Standard error goes to a file, so a program that writes much to both
    // streams never blocks on a pipe nobody is reading.
    char err_name[] = "/tmp/zt-stderr-XXXXXX";
    int err_fd = mkstemp(err_name);
    if (err_fd < 0) return result;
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
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(argv0.empty() ? program.c_str() : argv0.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    result.out = read_all(pipe_fds[0]);
    close(pipe_fds[0]);
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    lseek(err_fd, 0, SEEK_SET);
    result.err = read_all(err_fd);
    close(err_fd);
    return result;
}

std::string romsmith_path() {
    // ctest sets ZT_BIN_DIR for every test program.
    const char* dir = std::getenv("ZT_BIN_DIR");
    return std::string(dir ? dir : "build/bin") + "/romsmith";
}
