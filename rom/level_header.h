#pragma once
// The game's 28-byte level headers: the codec, where each map's header lies
// (through the level data the game's program plays), the map-present rule,
// the conversion to and from a map file's header fields, and the level name
// decoder. Nothing here prints.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/map_file.h"
#include "rom/layout.h"
#include "rom/rom_reader.h"

// Theme names by map theme 0 to 10; themes 11 to 15 have none.
constexpr const char* theme_names[11] = {"dummy", "sky",   "ice",   "hill",   "isle", "desert",
                                         "swamp", "mtn",   "under", "forest", "urban"};
// The name of a map theme, "" for 11 to 15.
const char* theme_name(uint8_t theme);

// One map's 28-byte level header, split into its fields. The attribute bytes
// stay as the ROM holds them; the accessors pick out their bit fields.
struct LevelHeader {
    uint8_t map = 0;
    uint8_t width = 0;       // screens of 320 px
    uint8_t height = 0;      // bits 0-5 of byte 1: screens of 224 px
    uint8_t extra_rows = 0;  // bits 6-7 of byte 1: units of two rows
    uint8_t attributes[2] = {0, 0};  // bytes 2 and 3
    uint16_t start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    uint32_t tile_layout = 0;
    uint32_t block_layout = 0;
    uint32_t background_layout = 0;
    uint32_t enemy_layout = 0;
    uint16_t grid_size = 0;  // width x height x 280, 16 bits (wraps above 46 screens)

    // The grid's square count without the 16-bit wrap.
    uint32_t grid_squares() const { return uint32_t(width) * height * 280u; }

    // The map theme: bits 3-0 of the second attribute byte (header byte 3),
    // which picks the background form and the theme the game draws with.
    uint8_t map_theme() const { return attributes[1] & 0x0F; }
    uint8_t weather() const { return uint8_t((attributes[1] >> 4) & 3); }
    bool chase() const { return (attributes[0] & 0x80) != 0; }
    uint8_t height_byte() const { return uint8_t((height & 0x3F) | (extra_rows << 6)); }
};

// Splits 28 big-endian header bytes into a header (map number left 0).
LevelHeader parse_level_header(const uint8_t* bytes);
// The 28 big-endian bytes of a header, as the ROM stores them.
std::array<uint8_t, level_header_size> level_header_bytes(const LevelHeader& h);

// The map file header fields a level header carries (size, attributes,
// start and end), on an otherwise empty map file.
MapFile map_file_from_level_header(const LevelHeader& h);
// The level header fields a map file carries; the layout offsets stay 0.
LevelHeader level_header_from_map_file(const MapFile& m);

// The level tables are read where the game's program finds them: at
// level_data_base, or at the import's base once every reference of the
// program points there. Level names and bonuses stay where they are.
//
// ROM offset of map m's level header: the level data base + map pointer word m.
uint32_t level_header_offset(RomReader& rom, uint8_t map);
// False for a map whose pointer in an imported area is 0 (the import had no
// map file for it).
bool map_has_level_header(RomReader& rom, uint8_t map);
// Reads map m's level header through the map pointers.
LevelHeader load_level_header(RomReader& rom, uint8_t map);

// Which maps the ROM holds: a map is there when the theme copies in bytes 2
// and 3 of its header agree (and, in an imported area, its pointer is not 0).
struct MapPresence {
    std::array<bool, map_count> present{};
    std::optional<uint32_t> past_end;  // the first offset read past the ROM's end
};
MapPresence find_present_maps(const Bytes& rom);

// The largest grid among the game's own maps: those of the level tables at
// level_data_base, which an import leaves in place, so an imported ROM still
// tells what the game itself was made to hold. squares 0 when the tables
// hold no map.
struct LargestGrid {
    uint32_t squares = 0;
    uint8_t map = 0;  // the first map with that grid
    uint8_t width = 0, height = 0;
};
LargestGrid largest_original_grid(const Bytes& rom);

// Decodes a level name from its encoded bytes at the offset; numerals is the
// count of capital I's appended (when positive). *ended (when given) tells
// whether the 0xFF end mark was found within max_level_name_bytes.
constexpr uint32_t max_level_name_bytes = 256;
std::string decode_level_name(RomReader& rom, uint32_t offset, int8_t numerals, bool* ended = nullptr);
