// Starting a program on POSIX systems.
//
// spawn_detached forks twice, so the program is the child of no one here;
// the middle process is reaped at once and no zombie is left when the
// program ends.
//
// start_watched forks a watcher, which starts the program as its own child:
// the watcher relays the program's standard error to the editor's, keeps its
// last line, and on the program's end sends the wait status and that line up
// a pipe. Being the program's parent, the watcher alone knows its status and
// can end it without any risk of hitting another process that reused its
// id; the editor orders the end through a socket. The watcher gets a session
// of its own, so the editor's terminal and its signals reach neither.
//
// After a fork only calls that are safe in the child of a threaded process
// are made (no allocation): everything the children need is made before.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "editor/platform/spawn.h"

std::string spawn_detached(const std::string& program, const std::string& argument) {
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

namespace {

// What the watcher sends up its report pipe: one message when the program
// runs (or could not start) and one when it has ended. Smaller than
// PIPE_BUF, so each is written and read whole.
struct WatchMessage {
    enum What : int { running = 1, not_started = 2, ended = 3 };
    int what = 0;
    int value = 0;  // not_started: errno; ended: the wait status
    char line[240] = {};
};

// How long the watcher lets a program asked to end take before killing it.
constexpr int end_grace_ms = 2000;
// How often the watcher looks whether the program has ended while nothing
// is written (a program's child may hold its standard error open).
constexpr int watch_tick_ms = 50;

// The last line of a stream, kept while it passes: the line being read and
// the last whole one that was not empty. Fixed buffers: no allocation.
struct LastLine {
    char current[sizeof WatchMessage::line] = {};
    size_t current_size = 0;
    char last[sizeof WatchMessage::line] = {};
    size_t last_size = 0;

    void take(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (p[i] == '\n') {
                end_line();
            } else if (current_size + 1 < sizeof current) {
                current[current_size++] = p[i];
            }
        }
    }
    void end_line() {
        while (current_size > 0 && (current[current_size - 1] == '\r' || current[current_size - 1] == ' '))
            --current_size;
        if (current_size > 0) {
            std::memcpy(last, current, current_size);
            last_size = current_size;
        }
        current_size = 0;
    }
};

// The file descriptors the watcher and the program use, all made before the
// first fork, and the highest descriptor the editor had then.
struct WatchPipes {
    int report[2] = {-1, -1};   // watcher -> editor
    int control[2] = {-1, -1};  // editor <-> watcher (a socket pair: writing to a closed end is no signal)
    int errors[2] = {-1, -1};   // program's standard error -> watcher
    int exec[2] = {-1, -1};     // program -> watcher: exec's errno, or closed empty by the exec
    int highest = 0;

    void close_all() {
        for (int* pair : {report, control, errors, exec})
            for (int i = 0; i < 2; ++i)
                if (pair[i] >= 0) {
                    ::close(pair[i]);
                    pair[i] = -1;
                }
    }
};

// The highest open descriptor, read from the list of them where the system
// has one; otherwise the limit of descriptors, not too many to close one by one.
int highest_descriptor() {
    int highest = -1;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (fd > highest) highest = fd;
        }
        ::closedir(d);
        if (highest >= 0) return highest;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 65536)
        return int(limit.rlim_cur) - 1;
    return 65535;
}

void tell(int fd, const WatchMessage& m) { (void)!::write(fd, &m, sizeof m); }

// In the watcher: closes every descriptor but the standard three and those
// it uses, so that the editor's files, its X connection included, are not
// held open by the watcher or the program after the editor ends.
void close_others(const WatchPipes& w) {
    for (int fd = 3; fd <= w.highest; ++fd)
        if (fd != w.report[1] && fd != w.control[1] && fd != w.errors[0] && fd != w.errors[1] && fd != w.exec[0] &&
            fd != w.exec[1])
            ::close(fd);
}

// In the watcher: waits for the program's end, up to ms milliseconds
// (-1: without a limit). Returns whether it ended; its status in status.
bool wait_ended(pid_t program, int& status, int ms) {
    for (int waited = 0;; waited += 10) {
        const pid_t r = ::waitpid(program, &status, ms < 0 ? 0 : WNOHANG);
        if (r == program) return true;
        if (r < 0 && errno != EINTR) return true;  // no such child: nothing left to wait for
        if (ms >= 0 && waited >= ms) return false;
        if (ms >= 0) {
            const timespec tick{0, 10 * 1000 * 1000};
            ::nanosleep(&tick, nullptr);
        }
    }
}

// The watcher's whole life: start the program, relay its standard error,
// end it when ordered, report its end. Never returns.
[[noreturn]] void watch(const char* path, char* const argv[], WatchPipes w) {
    close_others(w);
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    WatchMessage message;
    const pid_t program = ::fork();
    if (program == 0) {
        ::dup2(w.errors[1], STDERR_FILENO);  // the copy is not closed on exec
        ::execv(path, argv);
        const int e = errno;
        (void)!::write(w.exec[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(w.errors[1]);
    ::close(w.exec[1]);
    if (program < 0) {
        message.what = WatchMessage::not_started;
        message.value = errno;
        tell(w.report[1], message);
        ::_exit(0);
    }
    // The relay must outlive the editor's standard error: a write to a
    // closed pipe is an error here, not the end.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);

    int failure = 0;
    ssize_t n;
    while ((n = ::read(w.exec[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(w.exec[0]);
    int status = 0;
    if (n == ssize_t(sizeof failure)) {
        wait_ended(program, status, -1);
        message.what = WatchMessage::not_started;
        message.value = failure;
        tell(w.report[1], message);
        ::_exit(0);
    }
    message.what = WatchMessage::running;
    tell(w.report[1], message);

    ::fcntl(w.errors[0], F_SETFL, ::fcntl(w.errors[0], F_GETFL) | O_NONBLOCK);
    LastLine last;
    int errors = w.errors[0], control = w.control[1];
    char chunk[4096];
    auto relay = [&]() {
        for (;;) {
            const ssize_t got = ::read(errors, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0) {
                    ::close(errors);
                    errors = -1;
                }
                return;
            }
            last.take(chunk, size_t(got));
            for (ssize_t at = 0; at < got;) {
                const ssize_t put = ::write(STDERR_FILENO, chunk + at, size_t(got - at));
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) break;
                at += put;
            }
        }
    };
    for (;;) {
        pollfd fds[2] = {{errors, POLLIN, 0}, {control, POLLIN, 0}};
        ::poll(fds, 2, watch_tick_ms);
        if (errors >= 0 && fds[0].revents) relay();
        if (control >= 0 && fds[1].revents) {
            char order = 0;
            const ssize_t got = ::read(control, &order, 1);
            if (got == 1) {
                // Asked to end the program: politely, then for good.
                ::kill(program, SIGTERM);
                if (!wait_ended(program, status, end_grace_ms)) {
                    ::kill(program, SIGKILL);
                    wait_ended(program, status, -1);
                }
                break;
            }
            if (got == 0 || (got < 0 && errno != EINTR)) {
                // The editor let go of it (it ended): the program runs on.
                ::close(control);
                control = -1;
            }
        }
        if (wait_ended(program, status, 0)) break;
    }
    if (errors >= 0) relay();  // what it wrote last
    last.end_line();
    message.what = WatchMessage::ended;
    message.value = status;
    std::memcpy(message.line, last.last, last.last_size);
    message.line[last.last_size] = '\0';
    tell(w.report[1], message);
    ::_exit(0);
}

// Reads one message from the watcher, waiting up to ms milliseconds (-1:
// without a limit). Returns 1 for a message, 0 when none came in time, -1
// when the watcher has ended without one.
int receive(int fd, WatchMessage& m, int ms) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
    }
    if (ready == 0) return 0;
    ssize_t got;
    while ((got = ::read(fd, &m, sizeof m)) < 0 && errno == EINTR) {
    }
    return got == ssize_t(sizeof m) ? 1 : -1;
}

void reap(pid_t watcher) {
    int status = 0;
    while (::waitpid(watcher, &status, 0) < 0 && errno == EINTR) {
    }
}

void release(StartedProgram& p) {
    reap(pid_t(p.process));
    ::close(int(p.report));
    ::close(int(p.control));
    p = StartedProgram{};
}

ProgramStart ended_within_window(const WatchMessage& m) {
    ProgramStart s;
    s.outcome = ProgramStart::exited;
    if (WIFEXITED(m.value)) s.exit_status = WEXITSTATUS(m.value);
    if (WIFSIGNALED(m.value)) s.signal = WTERMSIG(m.value);
    s.last_error_line.assign(m.line, strnlen(m.line, sizeof m.line));
    return s;
}

}  // namespace

ProgramStart start_watched(const std::string& program, const std::string& argument, int window_ms) {
    ProgramStart start;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    WatchPipes w;
    if (::pipe2(w.report, O_CLOEXEC) != 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, w.control) != 0 ||
        ::pipe2(w.errors, O_CLOEXEC) != 0 || ::pipe2(w.exec, O_CLOEXEC) != 0) {
        start.why = std::strerror(errno);
        w.close_all();
        return start;
    }
    w.highest = highest_descriptor();
    const auto began = std::chrono::steady_clock::now();
    const pid_t watcher = ::fork();
    if (watcher == 0) watch(program.c_str(), argv, w);
    if (watcher < 0) {
        start.why = std::strerror(errno);
        w.close_all();
        return start;
    }
    StartedProgram p;
    p.process = watcher;
    p.report = w.report[0];
    p.control = w.control[0];
    w.report[0] = w.control[0] = -1;
    w.close_all();

    WatchMessage m;
    for (;;) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
        const int got = receive(int(p.report), m, waited >= window_ms ? 0 : int(window_ms - waited));
        if (got == 0) {  // still running when the window closed
            start.outcome = ProgramStart::started;
            start.program = p;
            return start;
        }
        if (got < 0) {
            release(p);
            start.why = "its watcher ended without a word";
            return start;
        }
        if (m.what == WatchMessage::running) continue;
        release(p);
        if (m.what == WatchMessage::not_started) {
            start.why = std::strerror(m.value);
            return start;
        }
        return ended_within_window(m);
    }
}

bool still_running(StartedProgram& p, ProgramStart* ended) {
    if (p.empty()) return false;
    WatchMessage m;
    int got;
    while ((got = receive(int(p.report), m, 0)) == 1 && m.what == WatchMessage::running) {
    }
    if (got == 0) return true;
    release(p);
    if (ended) {
        *ended = ProgramStart{};
        if (got < 0) ended->why = "its watcher ended without a word";
        else if (m.what == WatchMessage::not_started) ended->why = std::strerror(m.value);
        else *ended = ended_within_window(m);
    }
    return false;
}

void end_started(StartedProgram& p) {
    if (p.empty()) return;
    const char order = 'E';
    (void)!::send(int(p.control), &order, 1, MSG_NOSIGNAL);
    // The watcher answers with the program's end (or has ended already).
    WatchMessage m;
    while (receive(int(p.report), m, -1) == 1 && m.what == WatchMessage::running) {
    }
    release(p);
}

std::string ProgramStart::text() const {
    switch (outcome) {
    case started: return "";
    case not_started: return why;
    case exited: break;
    }
    std::string t;
    if (signal != 0) {
        const char* name = ::strsignal(signal);
        t = "was ended by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    } else {
        t = "exited with status " + std::to_string(exit_status);
    }
    if (!last_error_line.empty()) t += ": " + last_error_line;
    return t;
}
