/*
 * Collects an action's messages as typed lines in call order, then prints them through a Console,
 * either as they stand or indented without progress and pauses.
 */
#include "converter/report.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Formats twice: once to measure, once to write. The first pass uses up its va_list, hence the
// copy. A 4-character result grows the string by 5 for the terminator, then drops that byte; an
// empty or failed result adds nothing.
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

void ActionReport::print(const char* fmt, ...) {
    lines.push_back({ReportLine::finding, ""});
    va_list ap;
    va_start(ap, fmt);
    append_formatted(lines.back().text, fmt, ap);
    va_end(ap);
}

void ActionReport::progress(const char* fmt, ...) {
    lines.push_back({ReportLine::progress, ""});
    va_list ap;
    va_start(ap, fmt);
    append_formatted(lines.back().text, fmt, ap);
    va_end(ap);
}

void ActionReport::error(const char* fmt, ...) {
    ++errors;
    lines.push_back({ReportLine::error, ""});
    va_list ap;
    va_start(ap, fmt);
    append_formatted(lines.back().text, fmt, ap);
    va_end(ap);
}

void ActionReport::pause() { lines.push_back({ReportLine::key_pause, ""}); }

void present(Console& con, const ActionReport& report) {
    for (const ReportLine& line : report.lines) {
        switch (line.kind) {
        case ReportLine::progress:
        // Passed through "%s" because the text is already formatted and may contain percent signs.
        case ReportLine::finding: con.print("%s", line.text.c_str()); break;
        case ReportLine::error: con.error("%s", line.text.c_str()); break;
        case ReportLine::key_pause: con.pause(); break;
        }
    }
}

// Joins the texts before splitting them, since one finding may hold several lines or part of one.
// Empty lines are dropped: "a\n\nb" prints two lines.
void present_indented(Console& con, const ActionReport& report) {
    std::string found;
    for (const ReportLine& line : report.lines) {
        if (line.kind == ReportLine::finding) found += line.text;
        if (line.kind == ReportLine::error) found += "ERROR: " + line.text + "\n";
    }
    size_t at = 0;
    while (at < found.size()) {
        size_t end = found.find('\n', at);
        if (end == std::string::npos) end = found.size();
        if (end > at) con.print("  %s\n", found.substr(at, end - at).c_str());
        at = end + 1;
    }
    // The error lines went out through print, so their count is added here.
    con.errors += report.errors;
}
