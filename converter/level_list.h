#pragma once
// The -levels action: one line per level, 00 to 69, with its name, the map it
// plays, that map's size in screens and its theme (and its chase and weather
// where set), or "no map" where the ROM does not hold the map.
#include <string>

#include "converter/report.h"
#include "converter/run.h"
#include "rom/level_entry.h"

// One level's line, its name padded to name_width and its size to size_width.
// A level with chase or weather set ends with them after its theme, padded to
// theme_width; the others end with the theme.
std::string level_list_line(const LevelEntry& e, size_t name_width, size_t size_width, size_t theme_width = 0);
// Chase and weather as the level report words them ("chase", "lava",
// "chase; weather + hail"); "" when neither is set.
std::string level_attributes_text(const LevelHeader& h);
// The size column of a level whose map is there: "3 x 2 screens", with
// "+ N rows" when the height has rows past its whole screens.
std::string level_size_text(const LevelHeader& h);

void list_levels(const Run& run, ActionReport& report);
// The same, its report printed at once.
void list_levels(Run& run);
