#pragma once
// Console output of the converter. Everything the converter prints goes
// through here, so tests can capture it and the driver knows whether any
// "ERROR: " line was printed (which decides the exit status). The actions
// say what they have to say in a report (converter/report.h) that is printed
// through here.
#include <cstdio>

// MinGW's C++ library prints through its own C99 printf, whose formats the
// compiler knows as gnu_printf (plain printf there means Microsoft's).
#ifdef _WIN32
#define CONSOLE_FORMAT(fmt_at, args_at) __attribute__((format(gnu_printf, fmt_at, args_at)))
#else
#define CONSOLE_FORMAT(fmt_at, args_at) __attribute__((format(printf, fmt_at, args_at)))
#endif

struct Console {
    std::FILE* out = stdout;
    std::FILE* in = stdin;
    int errors = 0;

    void print(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    // Prints "ERROR: " + the message + a newline and counts it.
    void error(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    // "Press any key to continue . . ." and one key: a raw key press when
    // standard input is a terminal, otherwise one byte (end of input ends it).
    void pause();
};
