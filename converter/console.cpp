#include "converter/console.h"

#include <cstdarg>
#ifdef _WIN32
#include <conio.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

void append_formatted(std::string& to, const char* fmt, va_list ap) {
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, again);
    va_end(again);
    if (n <= 0) return;
    const size_t at = to.size();
    to.resize(at + size_t(n) + 1);
    std::vsnprintf(&to[at], size_t(n) + 1, fmt, ap);
    to.resize(at + size_t(n));
}

}  // namespace

void Console::print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    if (findings) append_formatted(*findings, fmt, ap);
    else std::vfprintf(out, fmt, ap);
    va_end(ap);
}

void Console::progress(const char* fmt, ...) {
    if (findings) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(out, fmt, ap);
    va_end(ap);
}

void Console::error(const char* fmt, ...) {
    ++errors;
    va_list ap;
    va_start(ap, fmt);
    if (findings) {
        *findings += "ERROR: ";
        append_formatted(*findings, fmt, ap);
        *findings += '\n';
    } else {
        std::fputs("ERROR: ", out);
        std::vfprintf(out, fmt, ap);
        std::fputc('\n', out);
    }
    va_end(ap);
}

void Console::pause() {
    if (hold_pauses) {
        pause_held = true;
        return;
    }
    std::fputs("Press any key to continue . . . ", out);
    std::fflush(out);
#ifdef _WIN32
    // A console reads the key itself, unechoed, as the command interpreter's
    // own pause does; redirected input gives one byte.
    if (in == stdin && _isatty(_fileno(in))) {
        const int c = _getch();
        // Function and arrow keys arrive as two codes: take the second too.
        if (c == 0 || c == 0xE0) (void)_getch();
    } else {
        (void)std::fgetc(in);
    }
#else
    int fd = fileno(in);
    termios saved{};
    bool raw = isatty(fd) && tcgetattr(fd, &saved) == 0;
    if (raw) {
        termios t = saved;
        t.c_lflag &= ~tcflag_t(ICANON | ECHO);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &t);
    }
    unsigned char c;
    ssize_t got = read(fd, &c, 1);
    (void)got;
    if (raw) tcsetattr(fd, TCSANOW, &saved);
#endif
    std::fputc('\n', out);
}
