/*
 * Builds problems and words them as one line, leaving out the parts that are not set.
 */
#include "formats/result.h"

std::string problem_line(const Problem& p) {
    std::string line;
    if (!p.file.empty()) line += "\"" + p.file + "\": ";
    if (!p.section.empty()) line += p.section;
    // Offset 0 is a real place and is shown; only negative offsets are left out. Without a section
    // the line reads "at byte 0: ...".
    if (p.offset >= 0) line += std::string(p.section.empty() ? "" : " ") + "at byte " + std::to_string(p.offset);
    if (!p.section.empty() || p.offset >= 0) line += ": ";
    return line + p.what;
}

Problem file_problem(std::string file, std::string what, FileTrouble trouble) {
    Problem p;
    p.file = std::move(file);
    p.what = std::move(what);
    p.trouble = trouble;
    return p;
}

Problem section_problem(std::string section, long offset, std::string what) {
    Problem p;
    p.section = std::move(section);
    p.offset = offset;
    p.what = std::move(what);
    return p;
}
