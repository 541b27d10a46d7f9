#pragma once
// Console output of the converter. Everything the converter prints goes
// through here, so tests can capture it and the driver knows whether any
// "ERROR: " line was printed (which decides the exit status).
#include <cstdio>

struct Console {
    std::FILE* out = stdout;
    std::FILE* in = stdin;
    int errors = 0;

    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Prints "ERROR: " + the message + a newline and counts it.
    void error(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // "Press any key to continue . . ." and one key: a raw key press when
    // standard input is a terminal, otherwise one byte (end of input ends it).
    void pause();
};
