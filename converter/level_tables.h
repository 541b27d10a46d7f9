#pragma once
// The game's level tables: the level data base with its level order and map
// pointers, the 28-byte level headers, the map-present table and the -info
// report. The fixed ROM offsets live here, in one place, for every part of
// the converter (and the test and sample-cartridge builders) to share.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "converter/rom.h"
#include "converter/run.h"

constexpr uint32_t level_data_base = 0x4033A;
constexpr uint32_t level_order_pointer_offset = level_data_base + 4;  // 0x4033E
constexpr uint32_t map_pointers_offset = level_data_base + 8;         // 0x40342
constexpr uint32_t named_level_count_offset = 0x1AB4C;
constexpr uint32_t level_name_entries_offset = 0x1A842;  // 10 bytes per level
constexpr uint32_t shared_level_name_entry_offset = 0x1AB1C;
constexpr uint32_t path_bonus_offset = 0xD8E8;
constexpr uint32_t speed_bonus_offset = 0xD934;

constexpr int map_count = 126;    // maps 0x00 to 0x7D
constexpr int level_count = 106;  // levels 0x00 to 0x69
constexpr uint8_t last_level = 0x69;
constexpr uint8_t last_map = 0x7D;
constexpr uint32_t level_header_size = 28;
constexpr uint32_t level_name_entry_size = 10;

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

    uint8_t theme() const { return attributes[1] & 0x0F; }
    uint8_t weather() const { return uint8_t((attributes[1] >> 4) & 3); }
    bool chase() const { return (attributes[0] & 0x80) != 0; }
    uint8_t height_byte() const { return uint8_t((height & 0x3F) | (extra_rows << 6)); }
};

// Splits 28 big-endian header bytes into a header (map number left 0).
LevelHeader parse_level_header(const uint8_t* bytes);
// The 28 big-endian bytes of a header, as the ROM stores them.
std::array<uint8_t, level_header_size> level_header_bytes(const LevelHeader& h);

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

// Fills run.map_present: for each map, whether the theme copies in bytes 2 and
// 3 of its header agree. Returns the first offset read past the ROM's end.
std::optional<uint32_t> build_map_present_table(Run& run);
bool map_exists(const Run& run, uint8_t map);

// Decodes a level name from its encoded bytes at the offset; numerals is the
// count of capital I's appended (when positive). *ended (when given) tells
// whether the 0xFF end mark was found within max_level_name_bytes.
constexpr uint32_t max_level_name_bytes = 256;
std::string decode_level_name(RomReader& rom, uint32_t offset, int8_t numerals, bool* ended = nullptr);

// The -info action: prints level L's name, bonuses and header.
void report_level(Run& run, uint8_t level);
