/*
 * Measures a map as it would be saved, compares two such measures against the format's limits and
 * words the refusal. An edit is judged by measuring before and after it.
 */
#include "editor/core/model/map_limits.h"

#include "editor/core/model/enemy_list.h"
#include "formats/map_file.h"

MapMeasure measure_saved_map(const MapFile& file) {
    MapMeasure m;
    m.grid_squares = file.grid_size();
    m.enemies = enemy_count(file.enemies);
    // The writer keeps the enemy section as far as its count reaches, and a
    // section shorter than its header as it is.
    size_t enemy_bytes = file.enemies.size();
    // Bytes behind the last counted enemy are left out, so the size follows the count and not the
    // length of the section held in memory.
    if (enemy_bytes >= enemy_header_size) enemy_bytes = enemy_header_size + enemy_record_size * m.enemies;
    m.file_bytes = size_t(map_header_size_six_words) + file.tiles.size() + file.tile_overshoot.size() +
                   compress_block_layout(file.blocks).size() + file.background.size() + enemy_bytes;
    return m;
}

LimitKind limit_broken(const MapMeasure& before, const MapMeasure& after) {
    // Being over the limit is not enough, the value must also have grown. With a limit of 65535
    // bytes, 66000 to 65900 passes, 66000 to 66001 does not. When several limits break, the first
    // one tested below is reported.
    auto worse = [](size_t was, size_t now, size_t limit) { return now > limit && now > was; };
    if (worse(before.grid_squares, after.grid_squares, map_grid_max_squares)) return LimitKind::grid_squares;
    if (worse(before.enemies, after.enemies, enemy_limit)) return LimitKind::enemies;
    if (worse(before.file_bytes, after.file_bytes, map_file_max_size)) return LimitKind::file_size;
    return LimitKind::none;
}

std::string limit_message(LimitKind kind, const MapMeasure& after) {
    switch (kind) {
    case LimitKind::none: return "";
    case LimitKind::file_size:
        return "NOT DONE, THE MAP FILE WOULD BE " + std::to_string(after.file_bytes) + " BYTES, " +
               std::to_string(map_file_max_size) + " IS ALL IT CAN HOLD.";
    case LimitKind::grid_squares:
        return "NOT DONE, THE MAP WOULD HAVE " + std::to_string(after.grid_squares) + " SQUARES, " +
               std::to_string(map_grid_max_squares) + " IS ALL IT CAN HOLD.";
    case LimitKind::enemies: return enemy_count_full_message;
    }
    return "";
}
