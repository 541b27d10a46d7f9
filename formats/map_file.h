#pragma once
// The map file ("mapXX.zvm", magic "ZMAP"): one level map passed between the
// converter and the editor. The header fields are little-endian; the
// background and enemy sections keep the ROM's big-endian words.
//
// Two header forms exist. The current form has a format flag 0x80 at byte 4
// and a version at byte 5, fields from byte 6; the converter writes it with a
// 28-byte header, the editor with a 30-byte one (the file length repeated at
// 28). The old form has no flag or version: its fields start at byte 4 and
// its header is 26 bytes. Both are read; only the current form is written.
//
// The functions here never print: a problem comes back as a Problem (the
// section and the byte where it was found) for the caller to report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"

constexpr char map_magic[4] = {'Z', 'M', 'A', 'P'};
constexpr uint8_t map_format_flag = 0x80;  // byte 4 of the current form
constexpr uint8_t map_version = 0;         // the only version understood

// The converter writes the five-word header, the editor the six-word one.
constexpr int map_header_size_five_words = 28;  // five offset words
constexpr int map_header_size_six_words = 30;   // six: the file length twice
constexpr int map_header_size_old = 26;

// Offsets of the header fields in the current form; the old form has every
// field 2 bytes earlier (map_old_form_shift).
constexpr size_t map_width_at = 6;
constexpr size_t map_height_at = 7;
constexpr size_t map_attr1_at = 8;
constexpr size_t map_attr2_at = 9;
constexpr size_t map_start_x_at = 10;
constexpr size_t map_start_y_at = 12;
constexpr size_t map_end_x_at = 14;
constexpr size_t map_end_y_at = 16;
constexpr size_t map_tile_offset_at = 18;
constexpr size_t map_block_offset_at = 20;
constexpr size_t map_background_offset_at = 22;
constexpr size_t map_enemy_offset_at = 24;
constexpr size_t map_file_end_at = 26;
constexpr size_t map_sixth_word_at = 28;
constexpr size_t map_old_form_shift = 2;

constexpr size_t map_file_max_size = 65535;  // every offset is 16 bits
// The game's last tile code may be a copy that runs past the grid, at most
// 255 bytes begun before the grid's end; extraction keeps those bytes in the
// tile section, so it may hold up to 254 bytes more than the grid.
constexpr size_t map_tile_overshoot_max = 254;
constexpr size_t map_grid_max_squares = 65535;
constexpr size_t squares_per_screen = 280;   // 20 x 14
constexpr size_t squares_per_screen_row = 20;
constexpr size_t rows_per_screen = 14;

// Block entries: 5 bytes per square, the type byte then d1 to d4.
constexpr size_t block_entry_size = 5;
constexpr size_t old_form_block_record_size = 6;  // 5 bytes + one skipped
constexpr uint8_t block_type_flag = 0x80;   // set in every non-empty type byte
constexpr uint8_t block_hidden = 0x20;      // HIDDEN
constexpr uint8_t block_type_mask = 0x1F;   // bits 4-0: the block type
constexpr uint8_t empty_run_max = 0x7F;     // one run byte: up to 128 squares

enum BlockType : uint8_t {
    block_rock = 0,
    block_prize = 1,
    block_ice = 2,
    block_ghost = 3,
    block_telepad = 4,
    block_iron = 5,
    block_rubber = 6,
    block_shifting = 7,
    block_unnamed_8 = 8,
    block_mushroom = 9,
    block_vanishing = 10,
    block_lift = 11,
    block_drill = 12,
    block_unnamed_13 = 13,
    block_unnamed_14 = 14,
    block_unnamed_15 = 15,
    block_collision = 16,
};
constexpr int block_type_count = 17;  // types 0 to 16

// The names the editor shows, by block type; "" for the unnamed types.
constexpr const char* block_type_names[block_type_count] = {
    "ROCK BLOCK",      "PRIZE BLOCK",   "ICE BLOCK",   "GHOST BLOCK",    "TELEPAD",
    "IRON BLOCK",      "RUBBER BLOCK",  "SHIFTING BLOCK", "",            "MUSHROOM BLOCK",
    "VANISHING BLOCK", "LIFT",          "DRILL BLOCK", "",               "",
    "",                "COLLISION BLOCK"};


// Background section forms, chosen by the map theme.
enum class BackgroundForm { none, list, block };
constexpr size_t background_block_form_size = 232;
constexpr size_t background_piece_size = 6;  // piece word, X, Y (big-endian)
constexpr uint16_t background_list_end = 0xFFFF;
// Themes 1, 2, 4, 6, 8, 10 use the list form; 3, 5, 7, 9 the block form;
// 0 and 11 to 15 have no background.
BackgroundForm background_form(uint8_t theme);

// Enemy section: three art_load words, a count byte, 8-byte records.
constexpr size_t enemy_header_size = 7;
constexpr size_t enemy_count_at = 6;
constexpr size_t enemy_record_size = 8;

// The attribute bits the level header gives the game beside the theme.
constexpr uint8_t map_chase_bit = 0x80;     // first attribute byte
constexpr uint8_t map_weather_mask = 0x30;  // second attribute byte, bits 5-4
constexpr uint8_t map_weather_shift = 4;
// The weather field's values; the names are the level report's words.
enum MapWeather : uint8_t {
    weather_none = 0,
    weather_lava = 1,
    weather_weather = 2,
    weather_and_hail = 3,
};
constexpr const char* map_weather_names[4] = {"none", "lava", "weather", "weather + hail"};

struct MapFile {
    // As read; the writer always writes the current form with version 0.
    bool old_form = false;
    uint8_t version = 0;

    uint8_t width = 0;        // screens of 320 pixels
    uint8_t height_byte = 0;  // bits 5-0 height in screens, 7-6 extra rows
    uint8_t attr1 = 0;        // bit 7 chase; bits 3-0 a copy of the theme
    uint8_t attr2 = 0;        // bits 3-0 map theme; bits 5-4 weather
    uint16_t start_x = 0, start_y = 0, end_x = 0, end_y = 0;

    // Section offsets as read from the header (0 for a word the header does
    // not hold). The writer computes its own and ignores these.
    uint16_t tile_offset = 0;
    uint16_t block_offset = 0;
    uint16_t background_offset = 0;
    uint16_t enemy_offset = 0;
    uint16_t file_end = 0;
    uint16_t sixth_word = 0;

    Bytes tiles;       // grid size bytes, one metatile number per square
    // Tile section bytes past the grid (at most 254): written back after the
    // tiles when set, used by no program. The editor's save leaves it empty.
    Bytes tile_overshoot;
    Bytes blocks;      // grid size x 5 bytes, expanded block entries
    Bytes background;  // the background section byte for byte
    Bytes enemies;     // the enemy section byte for byte (may be < 7 bytes)

    uint8_t height() const { return height_byte & 0x3F; }
    uint8_t extra_height() const { return uint8_t(height_byte >> 6); }
    // The level attributes: chase in bit 7 of the first attribute byte, the
    // weather field (MapWeather) in bits 5-4 of the second. The setters leave
    // every other bit, the theme copies among them, as it is.
    bool chase() const { return (attr1 & map_chase_bit) != 0; }
    uint8_t weather() const { return uint8_t((attr2 & map_weather_mask) >> map_weather_shift); }
    void set_chase(bool on) { attr1 = uint8_t(on ? attr1 | map_chase_bit : attr1 & ~map_chase_bit); }
    // Only the two low bits of w are kept.
    void set_weather(uint8_t w) {
        attr2 = uint8_t((attr2 & ~map_weather_mask) | ((w << map_weather_shift) & map_weather_mask));
    }
    // The theme that picks the theme file: bits 3-0 of the first attribute
    // byte (header byte 2 of the level header; LevelHeader::map_theme()
    // reads the second).
    uint8_t theme() const { return attr1 & 0x0F; }
    // The theme that picks the background form (second attribute byte).
    uint8_t background_theme() const { return attr2 & 0x0F; }
    size_t grid_size() const;
};

// width x (height_byte & 0x3F) x 280, without wrapping.
size_t map_grid_size(uint8_t width, uint8_t height_byte);

// "map" + two lower-case hex digits + ".zvm".
std::string map_file_name(uint8_t map);

// The section names problems carry.
constexpr const char* map_header_section = "header";
constexpr const char* tile_section = "tile layout";
constexpr const char* block_section = "block layout";
constexpr const char* background_section = "background layout";
constexpr const char* enemy_section = "enemy layout";

// Reads a whole map file image: the one set of rules every program applies.
// Refused: a file above 65535 bytes, a header cut short, no "ZMAP" magic, a
// version other than 0, the two copies of the map theme (bits 3-0 of both
// attribute bytes) disagreeing, offsets out of order or past the end, a grid
// of 0 or above 65535 squares, and sections that disagree with their own
// lengths: a tile section shorter than the grid or more than 254 bytes
// longer (the bytes past the grid go to tile_overshoot), a block section
// that does not fill the grid, a list-form background without its FF FF end,
// a block-form background other than 232 bytes, an enemy section other than
// 7 + 8 n bytes (an empty one, which an extraction leaves when it could not
// read the enemies, is accepted as no enemies). The problem carries `name`
// as its file.
Result<MapFile> parse_map_file(const Bytes& image, const std::string& name = "");
// The header of the current form as the writer starts it: every field, the
// tile layout offset (= header_size) and the later offsets still 0. A
// decoder that reads back into the file being built sees these bytes.
Bytes map_header_bytes(const MapFile& map, int header_size);
// Builds the current form with a 28-byte (converter) or 30-byte (editor)
// header; tile_overshoot follows the tiles in the tile section. Refuses a
// grid above 65535 squares, arrays that do not match the grid, an overshoot
// above 254 bytes, a file above 65535 bytes, or any file that parse_map_file would
// refuse (e.g. a list-form background without its FF FF end), so what is
// written always reads back.
Result<Bytes> write_map_file(const MapFile& map, int header_size);
// The same with the block section given: compress_block_layout(map.blocks),
// for a caller that has already built it.
Result<Bytes> write_map_file(const MapFile& map, int header_size, const Bytes& block_section);

// Number of enemies of an enemy section: 0 when it is shorter than its
// 7-byte header (what a failed extraction leaves).
size_t enemy_count(const Bytes& enemies);

// Block section codec (current form).
// Appends the run bytes for k >= 1 empty squares: 0x7F per 128 squares
// after the first, then (k - 1) mod 128.
void append_empty_run(Bytes& out, size_t k);
// Compresses an expanded grid (5 bytes per square) into the block section.
// A square whose type byte is 0 is empty whatever its data bytes hold.
Bytes compress_block_layout(const Bytes& grid);

struct ExpandedBlocks {
    Bytes grid;       // squares x 5 bytes
    size_t used = 0;  // bytes of the section consumed
};
// Expands the block section found in src[begin, end) into squares x 5
// bytes; refuses a section that ends before the grid is full or a run that
// passes the last square.
Result<ExpandedBlocks> expand_block_layout(const Bytes& src, size_t begin, size_t end, size_t squares);
// Old form: one 6-byte record per square, the first 5 bytes its entry.
Result<ExpandedBlocks> expand_old_form_block_layout(const Bytes& src, size_t begin, size_t end, size_t squares);
