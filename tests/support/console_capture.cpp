/*
 * Collects what a Console prints in a growing memory buffer that tests read back as a string.
 */
#include "tests/support/console_capture.h"

#include <cstdlib>

ConsoleCapture::ConsoleCapture(Console& con) {
    stream = open_memstream(&text, &length);
    empty_input = std::fopen("/dev/null", "rb");
    con.out = stream;
    if (empty_input) con.in = empty_input;
}

ConsoleCapture::~ConsoleCapture() {
    if (stream) std::fclose(stream);
    if (empty_input) std::fclose(empty_input);
    std::free(text);
}

std::string ConsoleCapture::str() {
    // The flush brings text and length up to date.
    std::fflush(stream);
    return std::string(text ? text : "", length);
}
