#pragma once
// A level's size changed on a map file in memory: the width and height in
// screens and the extra rows below the last screen. Pure: the map comes in,
// the resized map (or the limit that refuses the size) comes out, nothing is
// printed or written.
//
// What stays: every square that still fits keeps its tile and block at the
// same column and row; new squares get tile 0 and no block. The start and end
// objects are kept inside the level's pixels (clamped). The background
// section is kept byte for byte. Enemies that would lie outside are counted,
// and removed only when the caller asks.
#include <cstddef>
#include <cstdint>

#include "formats/map_file.h"

// The size fields of the header. Plain ints, so that a value the fields
// cannot hold (a width of 256, a height of 64, 3 extra rows) can be asked for
// and is refused by name.
struct MapSize {
    int width = 0;       // screens of 20 columns, 1 to 255 (one byte)
    int height = 0;      // screens of 14 rows, 1 to 63 (bits 5-0 of the height byte)
    int extra_rows = 0;  // rows below the last screen: 0, 2, 4 or 6 (bits 7-6, in units of two rows)

    bool operator==(const MapSize& o) const {
        return width == o.width && height == o.height && extra_rows == o.extra_rows;
    }
    bool operator!=(const MapSize& o) const { return !(*this == o); }
};

constexpr int map_width_max = 255;
constexpr int map_height_max = 63;
constexpr int map_extra_rows_max = 6;
// The game keeps its block grid of 5-byte squares in 16 bits: the import
// cannot encode a level of more screens than this (width x height).
constexpr int map_screens_max = 46;

MapSize map_size(const MapFile& map);

// Why a size is refused; none when it is taken.
enum class SizeLimit {
    none,
    width,       // the width field: 1 to 255 screens
    height,      // the height field: 1 to 63 screens
    extra_rows,  // the extra rows field: 0, 2, 4 or 6
    squares,     // a grid of more than 65535 squares (width x height x 280)
    screens,     // more than 46 screens: the game's 16-bit grid of 5-byte squares
    file_size,   // the map file would grow past 65535 bytes
};

// A refusal with the numbers that word it: the value asked for (width,
// height, extra rows, screens, squares or file bytes) and the most allowed
// (for extra_rows: 6, and the value must be even).
struct SizeRefusal {
    SizeLimit limit = SizeLimit::none;
    size_t value = 0;
    size_t most = 0;
};

// The first field or limit the size breaks, in the order of SizeLimit; none
// when the format holds it. Checks the fields and the grid only: the file's
// length needs the map, see resize_map.
SizeRefusal check_map_size(const MapSize& size);

// What to do with enemies outside the new size.
enum class OutsideEnemies { keep, remove };

struct MapResize {
    SizeRefusal refusal;  // limit none: the resize is taken and map holds it
    MapFile map;          // the resized map; the map as given when refused
    // Enemies whose position lies outside the new level (column or row past
    // its last pixel), whether they were kept or removed.
    size_t enemies_outside = 0;
    size_t enemies_removed = 0;
    bool start_moved = false;  // the start object was clamped inside
    bool end_moved = false;
    // The length of the resized map file with the editor's 30-byte header.
    size_t file_size = 0;

    bool ok() const { return refusal.limit == SizeLimit::none; }
};

// Resizes map to size. Refused (the map handed back unchanged): a size
// check_map_size refuses, or a map file that would pass 65535 bytes and be
// longer than it is now (a map already over the limit may still shrink).
// The tile bytes past the old grid (tile_overshoot) are dropped when the
// grid's columns or rows change; the old form flag and the section offsets
// read stay as they were (the writer computes its own).
MapResize resize_map(const MapFile& map, const MapSize& size, OutsideEnemies outside = OutsideEnemies::keep);

// The last pixel column and row of a level of that size (the extra rows
// count), capped at 65535: what the start and end objects are clamped to and
// what an enemy must not pass to be inside.
uint16_t level_last_x(const MapSize& size);
uint16_t level_last_y(const MapSize& size);

// The length of the map file that write_map_file would build for map with a
// header of header_size bytes (the sections as they are; the enemy section
// counted as the writer counts it).
size_t map_file_size(const MapFile& map, int header_size);
