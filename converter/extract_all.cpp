// -all: a folder ready for editing in one run. Every map the ROM holds, every
// theme those maps are drawn with and the editor's resource file are written
// by the same actions as -map, -theme and -resource; their reports are printed
// without the progress, under one line per file.
#include <string>
#include <vector>

#include "converter/extract_all.h"
#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_report.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "rom/rom_record.h"

namespace {

// Runs one extraction into a report of its own, then prints the line that
// says what it left on disk and, indented under it, what it found (its
// progress reports are left out). Returns what the extraction returned.
template <typename Extraction, typename Line>
auto extract_one(Run& run, Extraction extraction, Line line) {
    ActionReport report;
    const auto outcome = extraction(report);
    run.con.print("%s\n", line(outcome).c_str());
    present_indented(run.con, report);
    return outcome;
}

// A theme or the resource file: written, or not.
template <typename Extraction>
bool extract_file(Run& run, const std::string& name, Extraction extraction) {
    return extract_one(run, extraction, [&name](bool ok) { return ok ? "wrote " + name : name + " not written"; });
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

// The kept map files by name, after the summary, so that a long run still
// says at its end which files hold the user's edits and why they stayed.
void print_kept(Console& con, const std::vector<std::string>& kept) {
    if (kept.empty()) return;
    std::string names;
    for (const std::string& name : kept) names += (names.empty() ? "" : ", ") + name;
    con.print("kept as they were, because they differ from the ROM's map (your edits): %s\n", names.c_str());
}

}  // namespace

bool extract_all(Run& run) {
    Console& con = run.con;
    con.print("\n");
    Tally maps, themes, resource;
    int unchanged = 0, without_enemies_count = 0, failed_maps = 0;
    std::vector<std::string> kept;
    bool theme_used[11] = {};
    for (int m = 0; m < map_count; ++m) {
        const uint8_t map = uint8_t(m);
        if (!map_exists(run, map)) continue;  // maps the ROM does not hold are no failure
        const std::string name = map_file_name(map);
        const MapExtraction e = extract_one(
            run, [&run, map](ActionReport& report) { return extract_map(run, map, 0xFF, true, report); },
            [&name](const MapExtraction& x) { return map_line(name, x); });
        // Each map file counts once: written whole, or else in the state that tells what is on disk.
        ++maps.tried;
        if (e.file == MapExtraction::kept) kept.push_back(name);
        else if (e.file == MapExtraction::not_written) ++failed_maps;
        else if (e.without_enemies) ++without_enemies_count;
        else if (e.file == MapExtraction::unchanged) ++unchanged;
        else ++maps.done;
        // Themes 0 and 11 to 15 have no graphics in the game.
        if (e.map_theme >= 1 && e.map_theme <= 10) theme_used[e.map_theme] = true;
    }
    for (uint8_t theme = 1; theme <= 10; ++theme) {
        if (!theme_used[theme]) continue;
        themes.count(extract_file(run, theme_file_name(theme),
                                  [&run, theme](ActionReport& report) { return extract_theme(run, theme, report); }));
    }
    resource.count(
        extract_file(run, resource_file_name, [&run](ActionReport& report) { return extract_resource(run, report); }));

    // The folder remembers which ROM it came from, for the editor's play-test.
    const Status recorded = write_rom_record("", rom_record_of(run.rom.path, run.rom.bytes));
    if (!recorded) con.error("%s", recorded.message().c_str());
    const int failed = failed_maps + (themes.tried - themes.done) + (resource.tried - resource.done) + (recorded ? 0 : 1);
    con.print("\n%d of %d map files, %d of %d theme files and %d of 1 resource file written", maps.done, maps.tried,
              themes.done, themes.tried, resource.done);
    print_count(con, unchanged, "unchanged");
    print_count(con, without_enemies_count, "without enemies");
    print_count(con, int(kept.size()), "kept");
    if (failed) con.print("; %d failed", failed);
    con.print("\n");
    print_kept(con, kept);

    // Pauses asked for on the way (an unknown block type asks for one) are
    // left out with the reports: one pause, after the summary, and only when
    // a file could not be written whole. Kept edits are the normal road of a
    // folder being worked in, not a failure.
    const bool all_done = failed == 0 && without_enemies_count == 0;
    if (!all_done) con.pause();
    return all_done;
}
