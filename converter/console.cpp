#include "converter/console.h"

#include <cstdarg>
#ifdef _WIN32
#include <conio.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

void Console::print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(out, fmt, ap);
    va_end(ap);
}

void Console::error(const char* fmt, ...) {
    ++errors;
    va_list ap;
    va_start(ap, fmt);
    std::fputs("ERROR: ", out);
    std::vfprintf(out, fmt, ap);
    std::fputc('\n', out);
    va_end(ap);
}

void Console::pause() {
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
