#pragma once
// The map's enemy list as the editor reads it from the map file's enemy
// section, and the enemies a region carries: copied into the region
// clipboard, removed by a cut and added by a paste, inside the undo step the
// region edit has begun.
#include <cstddef>

#include "editor/core/model/parts.h"
#include "editor/core/model/enemy_list.h"
#include "editor/core/model/enemy_region.h"

// The map's enemy list; false (and a list with no header) when the section
// does not parse.
bool read_enemies(const Map& map, EnemyList& list);
// The map file's size as the save would write it, also when it is over the
// format's limit.
size_t saved_map_size(const Map& map);

// The enemies' identities (Map::enemy_ids). keep_enemy_ids gives every enemy
// of a section whose list does not match it a fresh identity.
void keep_enemy_ids(Map& map);
// The index of the enemy with this identity, or -1 when it is gone (0 is no
// enemy's).
int enemy_index(const Map& map, uint32_t id);
// The identity of the enemy at the index (0 for none).
uint32_t enemy_id_at(const Map& map, int index);
// Writes the list back as the enemy section with the identities given (one
// per enemy, in list order).
void store_enemy_list(Map& map, const EnemyList& list, std::vector<uint32_t> ids);
// A new identity for an enemy being added.
uint32_t new_enemy_id(Map& map);
// Where an enemy may stand: the map's last pixel column and row.
PixelBounds map_bounds(const Map& map);

void copy_region_enemies(const Map& map, const SquareArea& area, RegionClipboard& clipboard);
void cut_region_enemies(Map& map, History& history, const SquareArea& area);
// nullptr when the clipboard's enemies fit at the cursor, else why not.
const char* paste_enemies_refusal(const Map& map, const View& view, const RegionClipboard& clipboard);
void paste_region_enemies(Map& map, History& history, int square_x, int square_y, const RegionClipboard& clipboard);
