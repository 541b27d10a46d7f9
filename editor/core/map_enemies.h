#pragma once
// The map's enemy list as the editor reads it from the map file's enemy
// section, and the enemies a region carries: copied into the region
// clipboard, removed by a cut and added by a paste, inside the undo step the
// region edit has begun.
#include <cstddef>

#include "editor/core/document.h"
#include "editor/core/enemy_list.h"
#include "editor/core/enemy_region.h"

// The map's enemy list; false (and a list with no header) when the section
// does not parse.
bool read_enemies(const Map& map, EnemyList& list);
// The map file's size as the save would write it.
size_t saved_map_size(const Map& map);
// Where an enemy may stand: the map's last pixel column and row.
PixelBounds map_bounds(const Map& map);

void copy_region_enemies(const Map& map, const SquareArea& area, RegionClipboard& clipboard);
void cut_region_enemies(Map& map, History& history, const SquareArea& area);
// nullptr when the clipboard's enemies fit at the cursor, else why not.
const char* paste_enemies_refusal(const Map& map, const View& view, const RegionClipboard& clipboard);
void paste_region_enemies(Map& map, History& history, int square_x, int square_y, const RegionClipboard& clipboard);
