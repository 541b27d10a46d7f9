// -all: a folder ready for editing in one run. Every map the ROM holds, every
// theme those maps are drawn with and the editor's resource file are written
// by the same actions as -map, -theme and -resource; their progress reports
// are left out for one line per file, while whatever they find wrong is shown
// in full under it.
#include <string>

#include "converter/extract_all.h"
#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_report.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "rom/rom_record.h"

namespace {

// Runs one extraction with its findings (errors, unknown block types,
// warnings) held back and its progress reports dropped, then prints the line
// that says what it left on disk and, indented under it, each line of what
// it found. Returns what the extraction returned.
template <typename Extraction, typename Line>
auto extract_one(Run& run, Extraction extraction, Line line) {
    Console& con = run.con;
    std::string found;
    con.findings = &found;
    const auto outcome = extraction();
    con.findings = nullptr;
    con.print("%s\n", line(outcome).c_str());
    size_t at = 0;
    while (at < found.size()) {
        size_t end = found.find('\n', at);
        if (end == std::string::npos) end = found.size();
        if (end > at) con.print("  %s\n", found.substr(at, end - at).c_str());
        at = end + 1;
    }
    return outcome;
}

// A theme or the resource file: written, or not.
bool extract_file(Run& run, const std::string& name, void (*extraction)(Run&, uint8_t), uint8_t which) {
    const int errors_before = run.con.errors;
    return extract_one(
        run, [&] { extraction(run, which); return run.con.errors == errors_before; },
        [&name](bool ok) { return ok ? "wrote " + name : name + " not written"; });
}

const char* const without_enemies =
    " without its enemies (the enemy header could not be read); the import refuses it until its enemy layout "
    "is mended";

std::string map_line(const std::string& name, const MapExtraction& e) {
    switch (e.file) {
    case MapExtraction::written: return "wrote " + name + (e.without_enemies ? without_enemies : "");
    case MapExtraction::unchanged:
        return name + (e.without_enemies ? std::string(" unchanged,") + without_enemies
                                         : " unchanged: it already holds the ROM's map");
    case MapExtraction::kept: return name + " kept: it differs from the ROM's map; move it away to extract it again";
    case MapExtraction::not_written: break;
    }
    return name + " not written";
}

struct Tally {
    int done = 0;
    int tried = 0;
    void count(bool ok) {
        ++tried;
        if (ok) ++done;
    }
};

// The summary's count of map files in one state ("; 2 map files kept").
void print_count(Console& con, int count, const char* what) {
    if (count) con.print("; %d map file%s %s", count, count == 1 ? "" : "s", what);
}

}  // namespace

bool extract_all(Run& run) {
    Console& con = run.con;
    const bool held = con.hold_pauses;
    con.hold_pauses = true;
    con.pause_held = false;

    con.print("\n");
    Tally maps, themes, resource;
    int unchanged = 0, kept = 0, without_enemies_count = 0, failed_maps = 0;
    bool theme_used[11] = {};
    for (int m = 0; m < map_count; ++m) {
        const uint8_t map = uint8_t(m);
        if (!map_exists(run, map)) continue;  // maps the ROM does not hold are no failure
        const std::string name = map_file_name(map);
        const MapExtraction e = extract_one(
            run, [&run, map] { return extract_map(run, map, 0xFF, true); },
            [&name](const MapExtraction& x) { return map_line(name, x); });
        // Each map file counts once: written whole, or else in the state that tells what is on disk.
        ++maps.tried;
        if (e.file == MapExtraction::kept) ++kept;
        else if (e.file == MapExtraction::not_written) ++failed_maps;
        else if (e.without_enemies) ++without_enemies_count;
        else if (e.file == MapExtraction::unchanged) ++unchanged;
        else ++maps.done;
        // Themes 0 and 11 to 15 have no graphics in the game.
        if (e.map_theme >= 1 && e.map_theme <= 10) theme_used[e.map_theme] = true;
    }
    for (uint8_t theme = 1; theme <= 10; ++theme) {
        if (!theme_used[theme]) continue;
        themes.count(extract_file(run, theme_file_name(theme), extract_theme, theme));
    }
    resource.count(extract_file(
        run, resource_file_name, [](Run& r, uint8_t) { extract_resource(r); }, 0));

    // The folder remembers which ROM it came from, for the editor's play-test.
    const Status recorded = write_rom_record("", rom_record_of(run.rom.path, run.rom.bytes));
    if (!recorded) con.error("%s", recorded.message().c_str());
    const int failed = failed_maps + (themes.tried - themes.done) + (resource.tried - resource.done) + (recorded ? 0 : 1);
    con.print("\n%d of %d map files, %d of %d theme files and %d of 1 resource file written", maps.done, maps.tried,
              themes.done, themes.tried, resource.done);
    print_count(con, unchanged, "unchanged");
    print_count(con, without_enemies_count, "without enemies");
    print_count(con, kept, "kept");
    if (failed) con.print("; %d failed", failed);
    con.print("\n");

    // Pauses asked for on the way (an unknown block type asks for one) are
    // dropped: one pause, after the summary, and only when something is not
    // on disk as the ROM has it.
    const bool all_done = failed == 0 && kept == 0 && without_enemies_count == 0;
    con.hold_pauses = held;
    con.pause_held = false;
    if (!all_done) con.pause();
    return all_done;
}
