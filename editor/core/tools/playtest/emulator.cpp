/*
 * Finds an emulator and starts it with a ROM. The environment is first gathered into an
 * EmulatorSearch, and find_emulator decides from that record and from the files it finds on disk.
 * A variable that is not empty settles the matter alone: if its program cannot run, the usual
 * search is not tried. An EmulatorChoice holds either a program or a message saying why there is
 * none, and start_emulator passes on that message or the outcome of the watched start.
 */
#include "editor/core/tools/playtest/emulator.h"

#include <cstdlib>
#include <filesystem>

#include "editor/core/base/message_line.h"
#include "editor/platform/spawn.h"
#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* emulator_names[] = {"blastem", "mednafen"};
// How to name one, in the font's alphabet (which has no underscore).
constexpr const char* no_emulator = "NO EMULATOR, SET TESSRIN EMULATOR";

std::string name_of(const std::string& path) { return to_font_alphabet(fs::path(path).filename().string()); }

// A regular file the system may start (on POSIX: executable by us).
bool runnable(const fs::path& p, bool windows) {
    // With an error code given, a missing or unreadable path makes the test return false instead
    // of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
#ifdef _WIN32
    (void)windows;  // every file may be started there
#else
    // With windows set on a POSIX system, the execute permission is not asked for and being a
    // regular file is enough.
    if (!windows) return ::access(p.c_str(), X_OK) == 0;
#endif
    return true;
}

std::vector<std::string> path_folders(const std::string& path, bool windows) {
    std::vector<std::string> out;
    const char separator = windows ? ';' : ':';
    size_t at = 0;
    // "/usr/bin::/opt/x:" gives "/usr/bin" and "/opt/x". at may equal the size after a final
    // separator; that pass adds nothing and moves at past the end, which stops the loop.
    while (at <= path.size()) {
        size_t end = path.find(separator, at);
        if (end == std::string::npos) end = path.size();
        // An empty entry is no folder to search: the current one is not
        // where an emulator is installed.
        if (end > at) out.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool batch_file(const std::string& program) {
    std::string ext = fs::path(program).extension().string();
    // Lowers ASCII letters only, so that ".BAT" and ".Cmd" match too.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext == ".bat" || ext == ".cmd";
}

EmulatorChoice named_by_variable(const EmulatorSearch& s) {
    const std::string& v = s.variable;
    if (s.windows && batch_file(v))
        return {"", name_of(v) + " REFUSED, NAME A PROGRAM"};
    // "blastem" is bare and, outside Windows, is looked up in the PATH folders in order;
    // "./blastem" and "/opt/blastem" are not, and are tested as they stand.
    const bool bare = fs::path(v).filename().string() == v;
    if (bare && !s.windows) {
        for (const std::string& folder : path_folders(s.path, false))
            if (runnable(fs::path(folder) / v, false)) return {(fs::path(folder) / v).string(), ""};
    } else if (runnable(v, s.windows)) {
        return {v, ""};
    }
    return {"", "EMULATOR " + name_of(v) + " CANNOT RUN"};
}

}  // namespace

EmulatorSearch emulator_search_here(const std::string& program_folder) {
    EmulatorSearch s;
    // getenv returns null for an unset variable, and a std::string must not be built from null. A
    // variable set to nothing counts as unset in find_emulator.
    if (const char* v = std::getenv(EMULATOR_VARIABLE)) s.variable = v;
    if (const char* p = std::getenv("PATH")) s.path = p;
    s.program_folder = program_folder;
#ifdef _WIN32
    s.windows = true;
#else
    s.more_folders = {"/usr/games"};
#endif
    return s;
}

// Outside Windows the name loop encloses the folder loop, so blastem in the last PATH folder wins
// over mednafen in the first.
EmulatorChoice find_emulator(const EmulatorSearch& s) {
    if (!s.variable.empty()) return named_by_variable(s);
    if (s.windows) {
        // On Windows only this one place is tried, not the PATH. An empty program folder stands
        // for the current one.
        const fs::path beside = fs::path(s.program_folder.empty() ? "." : s.program_folder) / "blastem.exe";
        if (runnable(beside, true)) return {beside.string(), ""};
        return {"", no_emulator};
    }
    // blastem before mednafen on the PATH; only then the other folders.
    for (const std::vector<std::string>& folders : {path_folders(s.path, false), s.more_folders})
        for (const char* name : emulator_names)
            for (const std::string& folder : folders)
                if (runnable(fs::path(folder) / name, false)) return {(fs::path(folder) / name).string(), ""};
    return {"", no_emulator};
}

EmulatorStart start_emulator(const std::string& rom_path, const std::string& program_folder, int window_ms) {
    const EmulatorChoice choice = find_emulator(emulator_search_here(program_folder));
    EmulatorStart result;
    if (choice.program.empty()) {
        result.message = choice.message;
        return result;
    }
    ProgramStart start = start_watched(choice.program, rom_path, window_ms);
    const std::string name = name_of(choice.program);
    // The message uses the font's alphabet and the bare file name, while the detail keeps the full
    // path and the unconverted text. A successful start sets neither.
    switch (start.outcome) {
    case ProgramStart::started:
        result.started = true;
        result.program = start.program;
        break;
    case ProgramStart::not_started:
        result.message = name + " DID NOT START. " + to_font_alphabet(start.why);
        result.detail = choice.program + " did not start: " + start.why;
        break;
    case ProgramStart::exited:
        result.message = name + " " + to_font_alphabet(start.text());
        result.detail = choice.program + " " + start.text();
        break;
    }
    return result;
}
