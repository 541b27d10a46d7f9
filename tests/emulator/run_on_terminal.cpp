// Runs a program on a terminal of its own, in a session of its own, and ends
// everything in that session for sure.
//   run-on-terminal [-plain] SECONDS LOG PROGRAM [ARGUMENT]...
// The program's standard input, output and error are a new pseudo-terminal
// whose output goes to LOG ("\r\n" written as "\n"). BlastEm shows each of its
// warnings in a message box that waits for its OK button unless both its
// standard input and standard error are a terminal; on a terminal it prints
// them and goes on. With -plain the program gets /dev/null for input and LOG
// for its output instead, as it would when started from a desktop; the rest is
// the same.
// The program leads its own session and process group. After SECONDS, or when
// this program gets SIGTERM, SIGINT or SIGHUP, the whole group gets SIGTERM and,
// 3 seconds later, SIGKILL (an SDL program turns SIGTERM into a quit event it
// may never read). When the program ends, whatever is left of its group (a
// process it forked) gets SIGKILL. Should this program itself be killed, the
// kernel sends the program SIGKILL (PR_SET_PDEATHSIG).
// Exit status: the program's, 128 + the signal that ended it, 124 when the
// time ran out, 125 when the program could not be started.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_stop_signal = 0;

void on_stop_signal(int sig) { g_stop_signal = sig; }

double now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int usage() {
    std::fputs("usage: run-on-terminal [-plain] SECONDS LOG PROGRAM [ARGUMENT]...\n", stderr);
    return 125;
}

// Writes the terminal's output to the log with its line ends made plain.
// False when nothing more can be read.
bool copy_output(int from, FILE* log) {
    char buf[4096];
    const ssize_t n = read(from, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i)
        if (buf[i] != '\r') std::fputc(buf[i], log);
    std::fflush(log);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    bool plain = false;
    if (arg < argc && std::strcmp(argv[arg], "-plain") == 0) {
        plain = true;
        ++arg;
    }
    if (argc - arg < 3) return usage();
    char* end = nullptr;
    const double limit = std::strtod(argv[arg], &end);
    if (end == argv[arg] || *end != '\0' || limit <= 0) {
        std::fprintf(stderr, "run-on-terminal: \"%s\" is not a number of seconds\n", argv[arg]);
        return 125;
    }
    const char* log_path = argv[arg + 1];
    char** program = argv + arg + 2;

    FILE* log = std::fopen(log_path, "w");
    if (!log) {
        std::fprintf(stderr, "run-on-terminal: cannot write %s: %s\n", log_path, std::strerror(errno));
        return 125;
    }

    int master = -1;
    std::string slave_name;
    if (!plain) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
            std::fprintf(stderr, "run-on-terminal: no pseudo-terminal: %s\n", std::strerror(errno));
            return 125;
        }
        slave_name = ptsname(master);
    }

    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "run-on-terminal: cannot fork: %s\n", std::strerror(errno));
        return 125;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(125);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
        setsid();
        int in = -1, out = -1;
        if (plain) {
            in = open("/dev/null", O_RDONLY);
            out = fileno(log);
        } else {
            // The first terminal a session leader opens becomes its controlling one.
            in = out = open(slave_name.c_str(), O_RDWR);
            if (in >= 0) {
                termios t{};
                if (tcgetattr(in, &t) == 0) {
                    t.c_oflag |= OPOST | ONLCR;
                    tcsetattr(in, TCSANOW, &t);
                }
            }
        }
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(125);
        if (master >= 0) close(master);
        execvp(program[0], program);
        std::fprintf(stderr, "run-on-terminal: cannot run %s: %s\n", program[0], std::strerror(errno));
        _exit(125);
    }

    const double started = now_seconds();
    double term_sent = -1;
    bool timed_out = false;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        const double now = now_seconds();
        if (term_sent < 0 && (g_stop_signal != 0 || now - started >= limit)) {
            timed_out = g_stop_signal == 0;
            kill(-child, SIGTERM);
            term_sent = now;
        } else if (term_sent >= 0 && now - term_sent >= 3.0) {
            kill(-child, SIGKILL);
        }
        if (master >= 0) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                if (!(p.revents & POLLIN) || !copy_output(master, log)) usleep(100 * 1000);
            }
        } else {
            usleep(100 * 1000);
        }
    }
    // Whatever the program forked and left behind in its group ends with it.
    kill(-child, SIGKILL);
    if (master >= 0) {
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && copy_output(master, log)) {
        }
        close(master);
    }
    std::fclose(log);
    if (timed_out) return 124;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 125;
}
