// Starting a program on POSIX systems: fork twice, so the program is the
// child of no one here; the middle process is reaped at once and no zombie
// is left when the program ends. The program gets a session of its own, so
// the editor's terminal and its signals do not reach it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "editor/platform/spawn.h"

std::string spawn_detached(const std::string& program, const std::string& argument) {
    // Everything the children need is made before the fork: after it only
    // calls that are safe in the child of a threaded process are made.
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    sigset_t none;
    sigemptyset(&none);
    // The program's exec failure comes back through this pipe; an exec that
    // works closes it empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        return std::strerror(e);
    }
    if (middle == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(program.c_str(), argv);
            const int e = errno;
            (void)!::write(report[1], &e, sizeof e);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int e = errno;
            (void)!::write(report[1], &e, sizeof e);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t n;
    while ((n = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n == ssize_t(sizeof failure)) return std::strerror(failure);
    return "";
}
