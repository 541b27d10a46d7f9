#pragma once
// What an action has to say, kept as data until one presenter prints it: a
// run of one action prints it all as it stands, -all leaves out the progress
// and shows the rest under the line of the file it concerns.
#include <string>
#include <vector>

#include "converter/console.h"

struct ReportLine {
    enum Kind {
        progress,  // "Writing map as ...", a size report
        finding,   // what the action found or did, printed as it stands
        error,     // printed after "ERROR: " and followed by a newline
        key_pause,  // the action asks for a key press here
    };
    Kind kind;
    std::string text;
};

struct ActionReport {
    std::vector<ReportLine> lines;
    int errors = 0;

    void print(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    void progress(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    void error(const char* fmt, ...) CONSOLE_FORMAT(2, 3);
    void pause();
};

// Prints a report as a run of its action alone prints it, pauses included.
void present(Console& con, const ActionReport& report);
// Prints a report under a file's line of -all: no progress, every other line
// indented by two spaces, and no pause (-all pauses once, at its end). The
// errors count towards the run's exit status.
void present_indented(Console& con, const ActionReport& report);
