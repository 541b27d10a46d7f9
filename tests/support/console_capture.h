#pragma once
// Captures what a Console prints, for tests that call converter actions directly.
#include <cstdio>
#include <string>

#include "converter/console.h"

struct ConsoleCapture {
    char* text = nullptr;
    size_t length = 0;
    std::FILE* stream = nullptr;

    // Points con's output at the capture and its input at an empty stream.
    explicit ConsoleCapture(Console& con);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    // Everything printed so far.
    std::string str();

private:
    std::FILE* empty_input = nullptr;
};
