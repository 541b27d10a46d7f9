/*
 * The enemy section stays as raw bytes in the map, so each operation here parses it into a
 * temporary list first. Cut and paste change that list, note the section in the history and only
 * then store the rewritten bytes. Both return before the note when the section does not parse or
 * no enemy would be touched. The paste returns no message, so the refusal function is where a
 * caller learns why enemies do not fit.
 */
#include "editor/core/map_enemies.h"

#include "editor/core/save.h"
#include "editor/core/undo.h"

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

size_t saved_map_size(const Map& map) {
    Bytes out;
    build_saved_map(map, out);
    return out.size();
}

void copy_region_enemies(const Map& map, const SquareArea& area, RegionClipboard& clipboard) {
    EnemyList list;
    // The result can be ignored: a failed parse leaves the list empty, so the clipboard's earlier
    // enemies are replaced by none.
    read_enemies(map, list);
    clipboard.enemies = copy_area_enemies(list, area);
}

void cut_region_enemies(Map& map, History& history, const SquareArea& area) {
    EnemyList list;
    if (!read_enemies(map, list) || cut_area_enemies(list, area) == 0) return;
    note_enemy_section(map, history);
    map.file.enemies = write_enemy_section(list);
}

const char* paste_enemies_refusal(const Map& map, const View& view, const RegionClipboard& clipboard) {
    if (clipboard.columns == 0 || clipboard.enemies.empty()) return nullptr;
    EnemyList list;
    if (!read_enemies(map, list)) return no_enemy_header_message;
    // Only enemies landing inside the map count towards the room needed.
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
    note_enemy_section(map, history);
    if (paste_carried_enemies(list, clipboard.enemies, square_x, square_y, bounds, saved_map_size(map))) return;
    map.file.enemies = write_enemy_section(list);
}
