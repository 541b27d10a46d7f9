/*
 * Carries out enemy edits by parsing the map's enemy section into a list, changing that list and
 * writing it back as bytes. The section is the stored form, so a parsed list lasts for one call.
 * Map::enemy_ids runs parallel to it by index, and cut and paste restore that match before they
 * use the ids. Both also note the section in the history before they store the new one.
 */
#include "editor/core/model/map_enemies.h"

#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"

PixelBounds map_bounds(const Map& map) { return pixel_bounds(map.file.width, map.file.height_byte); }

bool read_enemies(const Map& map, EnemyList& list) {
    Result<EnemyList> parsed = parse_enemy_section(map.file.enemies);
    if (!parsed) {
        list = EnemyList();
        return false;
    }
    list = std::move(parsed.value());
    return true;
}

size_t saved_map_size(const Map& map) { return measure_saved_map(map.file).file_bytes; }

// Compares only the counts. On a mismatch all ids are replaced, and since next_enemy_id runs on
// instead of restarting, a selection holding an old id finds no enemy rather than a wrong one.
void keep_enemy_ids(Map& map) {
    const size_t n = enemy_count(map.file.enemies);
    if (map.enemy_ids.size() == n) return;
    map.enemy_ids.clear();
    for (size_t i = 0; i < n; ++i) map.enemy_ids.push_back(new_enemy_id(map));
}

int enemy_index(const Map& map, uint32_t id) {
    if (id == 0 || map.enemy_ids.size() != enemy_count(map.file.enemies)) return -1;
    for (size_t i = 0; i < map.enemy_ids.size(); ++i)
        if (map.enemy_ids[i] == id) return int(i);
    return -1;
}

uint32_t enemy_id_at(const Map& map, int index) {
    if (index < 0 || size_t(index) >= map.enemy_ids.size()) return 0;
    return map.enemy_ids[size_t(index)];
}

void store_enemy_list(Map& map, const EnemyList& list, std::vector<uint32_t> ids) {
    map.file.enemies = write_enemy_section(list);
    map.enemy_ids = std::move(ids);
    keep_enemy_ids(map);
}

uint32_t new_enemy_id(Map& map) {
    // After 4294967295 the counter wraps to 0, and this restarts it at 1.
    if (map.next_enemy_id == 0) map.next_enemy_id = 1;  // 0 names no enemy
    return map.next_enemy_id++;
}

void copy_region_enemies(const Map& map, const SquareArea& area, RegionClipboard& clipboard) {
    EnemyList list;
    read_enemies(map, list);
    clipboard.enemies = copy_area_enemies(list, area);
}

void cut_region_enemies(Map& map, History& history, const SquareArea& area) {
    EnemyList list;
    keep_enemy_ids(map);
    if (!read_enemies(map, list)) return;
    std::vector<uint32_t> kept;
    // Pairs ids with enemies by index, so it must run before cut_area_enemies takes enemies out of
    // the list.
    for (size_t i = 0; i < list.enemies.size(); ++i)
        if (!enemy_in_area(list.enemies[i], area)) kept.push_back(map.enemy_ids[i]);
    if (cut_area_enemies(list, area) == 0) return;
    note_enemy_section(map, history);
    store_enemy_list(map, list, std::move(kept));
}

const char* paste_enemies_refusal(const Map& map, const View& view, const RegionClipboard& clipboard) {
    if (clipboard.columns == 0 || clipboard.enemies.empty()) return nullptr;
    EnemyList list;
    if (!read_enemies(map, list)) return no_enemy_header_message;
    // Room is asked only for the enemies that land within the map bounds, not for all that the
    // clipboard carries.
    const size_t landing =
        place_carried_enemies(clipboard.enemies, view.cursor_x, view.cursor_y, map_bounds(map)).size();
    if (landing == 0) return nullptr;
    return enemy_room_refusal(list, landing, saved_map_size(map));
}

void paste_region_enemies(Map& map, History& history, int square_x, int square_y, const RegionClipboard& clipboard) {
    if (clipboard.enemies.empty()) return;
    EnemyList list;
    if (!read_enemies(map, list)) return;
    const PixelBounds bounds = map_bounds(map);
    if (place_carried_enemies(clipboard.enemies, square_x, square_y, bounds).empty()) return;
    keep_enemy_ids(map);
    note_enemy_section(map, history);
    const size_t before = list.enemies.size();
    if (paste_carried_enemies(list, clipboard.enemies, square_x, square_y, bounds, saved_map_size(map))) return;
    std::vector<uint32_t> ids = map.enemy_ids;
    // Enemies already there keep their ids: with 3 before and 2 pasted, indexes 3 and 4 get new
    // ones.
    for (size_t i = before; i < list.enemies.size(); ++i) ids.push_back(new_enemy_id(map));
    store_enemy_list(map, list, std::move(ids));
}
