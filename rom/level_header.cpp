/*
 * Converts level headers between ROM bytes, LevelHeader and map files, finds them through the map
 * pointers, and decodes level names. Header lookups go through the level data base the program
 * plays, except in largest_original_grid, which stays with the game's own tables. The ROM lookups
 * read through a RomReader, so an overrun yields zeros instead of stopping, and callers learn of
 * it from past_end.
 */
#include "rom/level_header.h"

#include "formats/map_resize.h"
#include "rom/cartridge.h"

// The resize refuses what the import refuses: one limit of screens.
static_assert(int(import_max_screens) == map_screens_max, "the editor's and the import's screen limits agree");

const char* theme_name(uint8_t theme) { return theme < 11 ? theme_names[theme] : ""; }


// The caller must supply 28 readable bytes, as nothing here checks the length.
LevelHeader parse_level_header(const uint8_t* b) {
    LevelHeader h;
    h.width = b[0];
    // Byte 1 is shared: 0x43 gives a height of 3 and extra_rows 1.
    h.height = b[1] & 0x3F;
    h.extra_rows = uint8_t(b[1] >> 6);
    h.attributes[0] = b[2];
    h.attributes[1] = b[3];
    h.start_x = load_be16(b + 4);
    h.start_y = load_be16(b + 6);
    h.end_x = load_be16(b + 8);
    h.end_y = load_be16(b + 10);
    h.tile_layout = load_be32(b + 12);
    h.block_layout = load_be32(b + 16);
    h.background_layout = load_be32(b + 20);
    h.enemy_layout = load_be32(b + 24);
    // The cast keeps the low 16 bits: 234 screens give 65520, but 235 give 65800, stored as 264.
    h.grid_size = uint16_t(h.grid_squares());
    return h;
}

// The four layout offsets and the map number are dropped, since they mean something only inside
// one ROM.
MapFile map_file_from_level_header(const LevelHeader& h) {
    MapFile m;
    m.width = h.width;
    m.height_byte = h.height_byte();
    m.attr1 = h.attributes[0];
    m.attr2 = h.attributes[1];
    m.start_x = h.start_x;
    m.start_y = h.start_y;
    m.end_x = h.end_x;
    m.end_y = h.end_y;
    return m;
}

LevelHeader level_header_from_map_file(const MapFile& m) {
    LevelHeader h;
    h.width = m.width;
    h.height = m.height();
    h.extra_rows = m.extra_height();
    h.attributes[0] = m.attr1;
    h.attributes[1] = m.attr2;
    h.start_x = m.start_x;
    h.start_y = m.start_y;
    h.end_x = m.end_x;
    h.end_y = m.end_y;
    h.grid_size = uint16_t(h.grid_squares());
    return h;
}

// The inverse of parse_level_header. The map number and grid_size have no place in the 28 bytes
// and are not written.
std::array<uint8_t, level_header_size> level_header_bytes(const LevelHeader& h) {
    std::array<uint8_t, level_header_size> b{};
    b[0] = h.width;
    b[1] = h.height_byte();
    b[2] = h.attributes[0];
    b[3] = h.attributes[1];
    store_be16(&b[4], h.start_x);
    store_be16(&b[6], h.start_y);
    store_be16(&b[8], h.end_x);
    store_be16(&b[10], h.end_y);
    store_be32(&b[12], h.tile_layout);
    store_be32(&b[16], h.block_layout);
    store_be32(&b[20], h.background_layout);
    store_be32(&b[24], h.enemy_layout);
    return b;
}

uint32_t level_header_offset(RomReader& rom, uint8_t map) {
    const uint32_t base = played_level_data_base(rom.rom);
    // Pointer words are unsigned offsets from the base, two bytes per map: map 5 has its word at
    // base + 18.
    return base + rom.word(base + 8 + 2u * map);
}

bool map_has_level_header(RomReader& rom, uint8_t map) {
    const uint32_t base = played_level_data_base(rom.rom);
    // The import gives a map without a map file the pointer 0: whatever lies
    // at the base then is no level header. The game's own tables have no
    // such rule.
    return base == level_data_base || rom.word(base + 8 + 2u * map) != 0;
}

LevelHeader load_level_header(RomReader& rom, uint8_t map) {
    uint32_t at = level_header_offset(rom, map);
    uint8_t raw[level_header_size];
    for (uint32_t i = 0; i < level_header_size; ++i) raw[i] = rom.byte(at + i);
    LevelHeader h = parse_level_header(raw);
    // The bytes do not name their map, so the number is set after parsing.
    h.map = map;
    return h;
}

MapPresence find_present_maps(const Bytes& image) {
    // Only present/absent matters to the actions; the per-theme index the
    // game's table holds is not kept.
    MapPresence p;
    RomReader rom(image);
    for (int m = 0; m < map_count; ++m) {
        uint32_t at = level_header_offset(rom, uint8_t(m));
        uint8_t theme_copy = rom.byte(at + 2) & 0x0F;
        uint8_t theme = rom.byte(at + 3) & 0x0F;
        // Past the ROM's end both theme copies read as 0 and agree, so these flags count only
        // together with past_end.
        p.present[size_t(m)] = theme_copy == theme && map_has_level_header(rom, uint8_t(m));
    }
    p.past_end = rom.past_end;
    return p;
}

LargestGrid largest_original_grid(const Bytes& image) {
    LargestGrid largest;
    RomReader rom(image);
    for (int m = 0; m < map_count; ++m) {
        // Uses the fixed base on purpose, not level_header_offset, which would follow an import to
        // its rebuilt tables.
        const uint32_t at = level_data_base + rom.word(map_pointers_offset + 2u * uint32_t(m));
        const uint8_t width = rom.byte(at), height = rom.byte(at + 1) & 0x3F;
        // Present by the map-present rule: the two theme copies agree.
        if ((rom.byte(at + 2) & 0x0F) != (rom.byte(at + 3) & 0x0F) || rom.past_end) {
            // Clearing the mark confines an overrun to this map; otherwise every later map would
            // be skipped too.
            rom.past_end.reset();
            continue;
        }
        const uint32_t squares = uint32_t(width) * height * squares_per_screen;
        // The strict comparison keeps the first map on a tie and never records an empty grid.
        if (squares > largest.squares) largest = {squares, uint8_t(m), width, height};
    }
    return largest;
}

// Turns each code into a character or a whole word, with capitals depending on what the name
// already holds. For example 7C 20 69 63 65 FF with numerals 2 gives "The Ice II".
std::string decode_level_name(RomReader& rom, uint32_t offset, int8_t numerals, bool* ended) {
    std::string name;
    // A word is capitalised only when it opens the name: 0x7C gives "The" there and "the" later,
    // even after a space.
    auto word = [&name](const char* lower, char capital) {
        name += name.empty() ? capital : lower[0];
        name += lower + 1;
    };
    if (ended) *ended = false;
    // Only 0xFF ends a name; a name without one stops after a bounded number
    // of bytes rather than reading on through the whole ROM.
    for (uint32_t i = 0; i < max_level_name_bytes; ++i) {
        uint8_t c = rom.byte(offset + i);
        bool at_start = name.empty();
        bool after_space = !name.empty() && name.back() == ' ';
        if (c == 0xFF) {
            // Numerals are added only at the end mark, so a name cut short has none; zero or
            // negative counts add nothing.
            if (numerals > 0) name += ' ' + std::string(size_t(numerals), 'I');
            if (ended) *ended = true;
            return name;
        }
        // Tested after the read so that past_end records the overrun; the zero read there would
        // otherwise become a space.
        if (offset + i >= rom.rom.size()) break;
        if (c <= 0x5F || c == 0x84) {
            name += ' ';
        } else if (c <= 0x7B) {
            // Subtracting 0x20 makes a capital, 0x69 'i' to 0x49 'I'. The first character shifts
            // only from 0x61 to 0x7A, one after a space over the whole branch.
            if (at_start && c >= 0x61 && c <= 0x7A) c = uint8_t(c - 0x20);
            else if (after_space) c = uint8_t(c - 0x20);
            name += char(c);
        } else if (c == 0x7C || c == 0x7D) {
            word("the", 'T');
        } else if (c == 0x7E) {
            word("of", 'O');
        } else if (c == 0x7F) {
            word("to", 'T');
        } else if (c == 0x83) {
            name += '\'';
        } else {
            // Codes 0x80 to 0x82 and 0x85 to 0xFE pass through unchanged.
            name += char(c);
        }
    }
    return name;
}
