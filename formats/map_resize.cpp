/*
 * Changes the size of a level held in memory and reports what that did to its contents. The work
 * runs through resize_map: it checks the size first, then sets the header fields, rebuilds the two
 * grids if needed, clamps the start and end objects, filters the enemies and measures the
 * resulting file. All of this happens on a working copy, which reaches the caller only if the file
 * length passes as well.
 */
#include "formats/map_resize.h"

#include <algorithm>

namespace {

constexpr int square_pixels = 16;

size_t columns_of(const MapSize& s) { return size_t(s.width) * squares_per_screen_row; }
size_t rows_of(const MapSize& s) { return size_t(s.height) * rows_per_screen; }

// A wide level has more pixels than 16 bits hold: 255 screens give 255 x 20 x 16 - 1 = 81599,
// which becomes 65535 instead of wrapping.
uint16_t capped(size_t pixels) { return uint16_t(std::min<size_t>(pixels, 0xFFFF)); }

// Both limits are inclusive. The record must hold at least 8 bytes: x is read at byte 4 and y at
// byte 6.
bool inside(const Bytes& record, uint16_t last_x, uint16_t last_y) {
    return load_be16(record.data() + 4) <= last_x && load_be16(record.data() + 6) <= last_y;
}

// Copies the rows and columns both grids share, entry by entry (entry bytes
// per square); the rest of the new grid stays as filled.
Bytes regrid(const Bytes& old, size_t old_columns, size_t old_rows, size_t columns, size_t rows, size_t entry) {
    Bytes out(columns * rows * entry, 0);
    const size_t keep_columns = std::min(old_columns, columns), keep_rows = std::min(old_rows, rows);
    // Rows are copied one at a time because their length differs between the grids: going from 20
    // to 40 columns, row 1 moves from square 20 to square 40.
    for (size_t y = 0; y < keep_rows; ++y)
        std::copy_n(old.begin() + long((y * old_columns) * entry), keep_columns * entry,
                    out.begin() + long((y * columns) * entry));
    return out;
}

// The enemy section with the records outside the level left out (or all
// kept), and the number outside.
Bytes enemies_inside(const Bytes& section, uint16_t last_x, uint16_t last_y, OutsideEnemies outside,
                     size_t& outside_count, size_t& removed) {
    outside_count = removed = 0;
    if (section.size() < enemy_header_size) return section;  // no enemies (a failed extraction)
    const size_t n = enemy_count(section);
    Bytes out(section.begin(), section.begin() + long(enemy_header_size));
    for (size_t i = 0; i < n; ++i) {
        const size_t at = enemy_header_size + i * enemy_record_size;
        if (at + enemy_record_size > section.size()) break;  // the writer refuses such a section
        const Bytes record(section.begin() + long(at), section.begin() + long(at + enemy_record_size));
        const bool in = inside(record, last_x, last_y);
        if (!in) ++outside_count;
        if (!in && outside == OutsideEnemies::remove) {
            ++removed;
            continue;
        }
        out.insert(out.end(), record.begin(), record.end());
    }
    // The count drops by the removed records only: 5 records with 2 removed leave 3. Outside
    // records that are kept still count.
    out[enemy_count_at] = uint8_t(n - removed);
    return out;
}

}  // namespace

MapSize map_size(const MapFile& map) {
    return MapSize{map.width, map.height(), 2 * int(map.extra_height())};
}

uint16_t level_last_x(const MapSize& size) { return capped(columns_of(size) * square_pixels - 1); }

uint16_t level_last_y(const MapSize& size) {
    return capped((rows_of(size) + size_t(size.extra_rows)) * square_pixels - 1);
}

SizeRefusal check_map_size(const MapSize& s) {
    // The fields are tested first, so the products below work on small positive numbers. A
    // negative value is reported as 0.
    if (s.width < 1 || s.width > map_width_max)
        return {SizeLimit::width, size_t(std::max(s.width, 0)), size_t(map_width_max)};
    if (s.height < 1 || s.height > map_height_max)
        return {SizeLimit::height, size_t(std::max(s.height, 0)), size_t(map_height_max)};
    if (s.extra_rows < 0 || s.extra_rows > map_extra_rows_max || s.extra_rows % 2 != 0)
        return {SizeLimit::extra_rows, size_t(std::max(s.extra_rows, 0)), size_t(map_extra_rows_max)};
    const size_t screens = size_t(s.width) * size_t(s.height);
    // At 280 squares a screen, 235 screens (65800 squares) or more stop here; 47 to 234 screens
    // are refused by the next test.
    if (screens * squares_per_screen > map_grid_max_squares)
        return {SizeLimit::squares, screens * squares_per_screen, map_grid_max_squares};
    if (screens > size_t(map_screens_max)) return {SizeLimit::screens, screens, size_t(map_screens_max)};
    return {};
}

size_t map_file_size(const MapFile& map, int header_size) {
    // A section with a full header is measured by its record count, so bytes behind the last
    // counted record add nothing.
    size_t enemy_bytes = map.enemies.size();
    if (enemy_bytes >= enemy_header_size)
        enemy_bytes = enemy_header_size + enemy_record_size * enemy_count(map.enemies);
    return size_t(header_size) + map.tiles.size() + map.tile_overshoot.size() +
           compress_block_layout(map.blocks).size() + map.background.size() + enemy_bytes;
}

MapResize resize_map(const MapFile& map, const MapSize& size, OutsideEnemies outside) {
    MapResize r;
    r.map = map;
    r.refusal = check_map_size(size);
    if (!r.ok()) return r;

    const MapSize old = map_size(map);
    MapFile m = map;
    m.width = uint8_t(size.width);
    // The size check makes this packing lossless: height 3 with 4 extra rows gives 0x03 | (2 << 6)
    // = 0x83.
    m.height_byte = uint8_t((size.height & 0x3F) | ((size.extra_rows / 2) << 6));
    const size_t columns = columns_of(size), rows = rows_of(size);
    // Extra rows are not part of the grids, so changing them alone leaves tiles, blocks and
    // overshoot untouched.
    if (old.width != size.width || old.height != size.height) {
        const size_t old_columns = columns_of(old), old_rows = rows_of(old);
        // A grid that does not match its own size (a map built by hand) is
        // read as far as it goes.
        Bytes tiles = map.tiles, blocks = map.blocks;
        tiles.resize(old_columns * old_rows, 0);
        blocks.resize(old_columns * old_rows * block_entry_size, 0);
        m.tiles = regrid(tiles, old_columns, old_rows, columns, rows, 1);
        m.blocks = regrid(blocks, old_columns, old_rows, columns, rows, block_entry_size);
        // Bytes a last copy carried past the old grid belong to no square.
        m.tile_overshoot.clear();
    }

    const uint16_t last_x = level_last_x(size), last_y = level_last_y(size);
    auto clamp = [](uint16_t& v, uint16_t last) {
        if (v <= last) return false;
        v = last;
        return true;
    };
    // Each clamp runs in its own statement part: joined directly by ||, a moved x would skip the
    // clamp of y.
    const bool start_x_moved = clamp(m.start_x, last_x), start_y_moved = clamp(m.start_y, last_y);
    const bool end_x_moved = clamp(m.end_x, last_x), end_y_moved = clamp(m.end_y, last_y);
    r.start_moved = start_x_moved || start_y_moved;
    r.end_moved = end_x_moved || end_y_moved;
    m.enemies = enemies_inside(map.enemies, last_x, last_y, outside, r.enemies_outside, r.enemies_removed);

    r.file_size = map_file_size(m, map_header_size_six_words);
    const size_t before = map_file_size(map, map_header_size_six_words);
    // Both conditions are needed: a map shrinking from 70000 to 66000 bytes is taken, one growing
    // from 60000 to 66000 is refused. On refusal r.map is still the map as given, though the
    // counts and moved flags describe the attempt.
    if (r.file_size > map_file_max_size && r.file_size > before) {
        r.refusal = {SizeLimit::file_size, r.file_size, map_file_max_size};
        return r;
    }
    r.map = std::move(m);
    return r;
}
