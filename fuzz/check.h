#pragma once
// A fuzz target's own findings: a broken promise between two functions (a
// round trip that does not come back, a size out of its bounds) stops the run
// with a message, so libFuzzer keeps the input like any sanitizer report.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                 \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
