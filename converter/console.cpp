#include "converter/console.h"

#include <cstdarg>
#include <termios.h>
#include <unistd.h>

void Console::print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(out, fmt, ap);
    va_end(ap);
}

void Console::error(const char* fmt, ...) {
    ++errors;
    std::fputs("ERROR: ", out);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(out, fmt, ap);
    va_end(ap);
    std::fputc('\n', out);
}

void Console::pause() {
    std::fputs("Press any key to continue . . . ", out);
    std::fflush(out);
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
    std::fputc('\n', out);
}
