#pragma once
// The -map action.
#include <cstdint>

#include "converter/report.h"
#include "converter/run.h"

// What one extraction left on disk, for -all's report.
struct MapExtraction {
    enum File { not_written, written, unchanged, kept };
    File file = not_written;
    // The enemy header could not be read: the file has no enemies.
    bool without_enemies = false;
    // The map theme of its level header (read whether or not a file was
    // written), which picks the theme file -all writes for it.
    uint8_t map_theme = 0;
};

// Writes "mapXX.zvm" for one map, keeping only the filtered block type
// (0xFF keeps every type). With keep_edits (-all) an existing file is never
// replaced: one that differs from the map is kept, an equal one left as it is.
// What it has to say goes into the report.
MapExtraction extract_map(const Run& run, uint8_t map, uint8_t block_filter, bool keep_edits, ActionReport& report);
// The same, its report printed at once (the -map action).
MapExtraction extract_map(Run& run, uint8_t map, uint8_t block_filter, bool keep_edits = false);
