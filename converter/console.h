#pragma once
// Console output of the converter. Everything the converter prints goes
// through here, so tests can capture it and the driver knows whether any
// "ERROR: " line was printed (which decides the exit status). Progress
// reports are printed through progress(), apart from what an action finds,
// so that a run of many actions (-all) can leave them out.
#include <cstdio>
#include <string>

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
    // While set, a pause is only noted in pause_held (an action that runs
    // many extractions pauses once, at its end).
    bool hold_pauses = false;
    bool pause_held = false;
    // While set, progress reports are dropped and everything else is
    // appended here instead of being printed, for the caller to show.
    std::string* findings = nullptr;

    void print(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    // A progress report ("Writing map as ...", a size report).
    void progress(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    // Prints "ERROR: " + the message + a newline and counts it.
    void error(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    // "Press any key to continue . . ." and one key: a raw key press when
    // standard input is a terminal, otherwise one byte (end of input ends it).
    void pause();
};
