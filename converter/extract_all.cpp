// -all: a folder ready for editing in one run. Every map the ROM holds, every
// theme those maps are drawn with and the editor's resource file are written
// by the same actions as -map, -theme and -resource; their progress reports
// are summed up as one line per file, while whatever they find wrong is shown
// in full.
#include <cstdio>
#include <cstring>
#include <string>

#include "converter/extract_all.h"
#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_tables.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

// The lines an extraction prints when all goes well. Anything else it prints
// (errors, unknown block types, warnings) is passed on as it is.
constexpr const char* progress_prefixes[] = {
    "Writing map as ", "Writing theme as ", "Writing Tessrin data as ",
    "  COMPRESSED DATA SIZE:", "  DECOMPRESSED DATA SIZE:", "  RATIO:",
};

bool is_progress_line(const std::string& line) {
    if (line.empty()) return true;
    for (const char* p : progress_prefixes)
        if (line.compare(0, std::strlen(p), p) == 0) return true;
    return false;
}

// Runs one extraction with its console output taken into a temporary file,
// then prints one line for the file and, indented under it, whatever the
// extraction printed that is not progress. Returns true when the extraction
// reported no error.
template <typename Extraction>
bool extract_one(Run& run, const std::string& name, Extraction extraction) {
    Console& con = run.con;
    const int errors_before = con.errors;
    std::FILE* shown = con.out;
    std::FILE* taken = std::tmpfile();
    if (taken) con.out = taken;
    extraction();
    const bool ok = con.errors == errors_before;
    if (!taken) {
        con.print(ok ? "wrote %s\n" : "%s not written\n", name.c_str());
        return ok;
    }
    con.out = shown;
    con.print(ok ? "wrote %s\n" : "%s not written\n", name.c_str());
    std::rewind(taken);
    std::string line;
    for (int c = 0; c != EOF;) {
        c = std::fgetc(taken);
        if (c != '\n' && c != EOF) {
            line.push_back(char(c));
            continue;
        }
        if (!is_progress_line(line)) con.print("  %s\n", line.c_str());
        line.clear();
    }
    std::fclose(taken);
    return ok;
}

struct Tally {
    int done = 0;
    int tried = 0;
    void count(bool ok) {
        ++tried;
        if (ok) ++done;
    }
};

}  // namespace

void extract_all(Run& run) {
    Console& con = run.con;
    const bool held = con.hold_pauses;
    con.hold_pauses = true;
    con.pause_held = false;

    con.print("\n");
    Tally maps, themes, resource;
    bool theme_used[11] = {};
    for (int m = 0; m < map_count; ++m) {
        const uint8_t map = uint8_t(m);
        if (!map_exists(run, map)) continue;  // maps the ROM does not hold are no failure
        // (A header past the ROM's end is reported by the map's extraction.)
        RomReader reads(run.rom.bytes);
        const uint8_t theme = load_level_header(reads, map).theme();
        maps.count(extract_one(run, map_file_name(map), [&run, map] { extract_map(run, map, 0xFF); }));
        // Themes 0 and 11 to 15 have no graphics in the game.
        if (theme >= 1 && theme <= 10) theme_used[theme] = true;
    }
    for (uint8_t theme = 1; theme <= 10; ++theme) {
        if (!theme_used[theme]) continue;
        themes.count(extract_one(run, theme_file_name(theme), [&run, theme] { extract_theme(run, theme); }));
    }
    resource.count(extract_one(run, resource_file_name, [&run] { extract_resource(run); }));

    const int failed = (maps.tried - maps.done) + (themes.tried - themes.done) + (resource.tried - resource.done);
    con.print("\n%d of %d map files, %d of %d theme files and %d of 1 resource file written", maps.done, maps.tried,
              themes.done, themes.tried, resource.done);
    if (failed) con.print("; %d failed", failed);
    con.print("\n");

    // Pauses asked for on the way (an unknown block type asks for one) are
    // dropped: one pause, after the summary, and only when a file failed.
    con.hold_pauses = held;
    con.pause_held = false;
    if (failed) con.pause();
}
