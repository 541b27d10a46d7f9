/*
 * Splits 28-byte level headers into fields and joins them again, works out which maps the ROM
 * holds, and turns encoded level names into text for the -info report. Header lookups start at the
 * base that played_level_data_base picks, so an imported ROM is read through its imported
 * pointers, while names and bonuses come from fixed offsets. build_map_present_table must run
 * before map_exists can answer; report_level applies the same test itself and does not need the
 * table.
 */
#include "converter/level_tables.h"

#include "converter/output.h"
#include "converter/cartridge.h"

const char* theme_name(uint8_t theme) { return theme < 11 ? theme_names[theme] : ""; }


// Byte 1 carries two values: 0x83 gives height 3 and extra_rows 2.
LevelHeader parse_level_header(const uint8_t* b) {
    LevelHeader h;
    h.width = b[0];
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
    // Computed from width and height, so it must follow them. The cast keeps the low 16 bits: 235
    // screens make 65800 squares, kept as 264.
    h.grid_size = uint16_t(h.grid_squares());
    return h;
}

// map and grid_size have no place in the 28 bytes; parsing the result again gives map 0 and a
// newly computed grid size.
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

// Entries are two bytes wide and count from the base, not from the ROM's start: map 5 has its
// entry at base + 18. The map number is not checked here.
uint32_t level_header_offset(RomReader& rom, uint8_t map) {
    const uint32_t base = played_level_data_base(rom.rom);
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
    h.map = map;
    return h;
}

std::optional<uint32_t> build_map_present_table(Run& run) {
    // Only present/absent matters to the actions; the per-theme index the
    // game's table holds is not kept.
    RomReader rom(run.rom.bytes);
    for (int m = 0; m < map_count; ++m) {
        uint32_t at = level_header_offset(rom, uint8_t(m));
        // Only the low four bits are compared, since the high bits hold flags such as chase and
        // weather: 0x83 and 0x13 agree on theme 3, 0x83 and 0x14 do not.
        uint8_t theme_copy = rom.byte(at + 2) & 0x0F;
        uint8_t theme = rom.byte(at + 3) & 0x0F;
        run.map_present[m] = theme_copy == theme && map_has_level_header(rom, uint8_t(m));
    }
    return rom.past_end;
}

// The range test comes first because a uint8_t can exceed last_map, and the table is filled for
// map_count entries only.
bool map_exists(const Run& run, uint8_t map) { return map < map_count && run.map_present[map]; }

// Codes become lower-case text, with a capital at the start and after a space; some codes stand
// for a whole word. With numerals 2, the bytes 7C 20 69 63 65 FF give "The Ice II".
std::string decode_level_name(RomReader& rom, uint32_t offset, int8_t numerals, bool* ended) {
    std::string name;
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
            if (numerals > 0) name += ' ' + std::string(size_t(numerals), 'I');
            if (ended) *ended = true;
            return name;
        }
        // Checked after the read, so the reader has already noted the offset past the end. The
        // text so far is returned without numerals, and *ended stays false.
        if (offset + i >= rom.rom.size()) break;
        if (c <= 0x5F || c == 0x84) {
            name += ' ';
        } else if (c <= 0x7B) {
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
            name += char(c);
        }
    }
    return name;
}

void report_level(Run& run, uint8_t level) {
    RomReader rom(run.rom.bytes);
    Console& con = run.con;
    int16_t named = int16_t(rom.word(named_level_count_offset));
    bool has_name = level < named;
    // Levels from the named count upwards share one entry. Level 3, when named, uses 0x1A842 + 30
    // = 0x1A860: the name's pointer comes first, the numeral count at byte 9.
    uint32_t entry = has_name ? level_name_entries_offset + level_name_entry_size * level : shared_level_name_entry_offset;
    uint32_t name_at = rom.pointer(entry);
    int8_t numerals = int8_t(rom.byte(entry + 9));
    bool name_ended = false;
    run.level_name = decode_level_name(rom, name_at, numerals, &name_ended);
    int path_bonus = rom.byte(path_bonus_offset + level);
    int speed_bonus = rom.byte(speed_bonus_offset + level);
    // The order table holds one byte per level, the map that level plays; several levels may
    // therefore name the same map.
    uint32_t order = rom.pointer(played_level_data_base(rom.rom) + 4);
    uint8_t map = rom.byte(order + level);
    LevelHeader h = load_level_header(rom, map);

    con.print("\n");
    con.print("LEVEL:         0x%02X\n", level);
    con.print("NAME:          %s\n", run.level_name.c_str());
    if (has_name) {
        con.print("\n");
        con.print("PATH BONUS:    %i points\n", path_bonus * 1000);
        con.print("SPEED BONUS:   %i seconds\n", speed_bonus);
    }
    con.print("\n");
    con.print("MAP:           0x%02X\n", map);
    con.print("LEVEL X:       %i screens (0x%04X px)\n", h.width, h.width * 320u);
    // One unit of extra_rows is two rows of 16 px: height 3 with extra_rows 1 is 3 * 224 + 32 =
    // 704 px, printed as 0x02C0.
    if (h.extra_rows != 0)
        con.print("LEVEL Y:       %i screens + %i rows (0x%04X px)\n", h.height, 2 * h.extra_rows,
                  h.height * 224u + h.extra_rows * 32u);
    else
        con.print("LEVEL Y:       %i screens (0x%04X px)\n", h.height, h.height * 224u);
    con.print("MAP THEME:     %s (0x%X)\n", theme_name(h.theme()), h.theme());
    con.print("ATTRIBUTES:    ");
    if (h.chase()) con.print("chase");
    if (h.weather() != 0) {
        static constexpr const char* weather_names[4] = {"", "lava", "weather", "weather + hail"};
        if (h.chase()) con.print("; ");
        con.print("%s", weather_names[h.weather()]);
    }
    con.print("\n");
    con.print("START X:       0x%04X px\n", h.start_x);
    con.print("START Y:       0x%04X px\n", h.start_y);
    con.print("END X:         0x%04X px\n", h.end_x);
    con.print("END Y:         0x%04X px\n", h.end_y);
    con.print("\n");
    con.print("TOTAL SCREENS: %i\n", h.width * h.height);
    // The true square count: the 16-bit grid size would wrap above 46 screens.
    con.print("GRID SIZE:     %u squares\n", h.grid_squares());
    con.print("\n\n");
    // The same rule as the map-present table: a report of a map the ROM does
    // not hold shows whatever bytes lie where its header would be.
    if (map >= map_count || (h.attributes[0] & 0x0F) != (h.attributes[1] & 0x0F) || !map_has_level_header(rom, map))
        con.print("WARNING: map 0x%02X does not exist in this ROM; the values above are not a level header\n", map);
    if (!name_ended) con.error("the name of level %02X at 0x%X has no end mark", level, name_at);
    // Kept last because all reads above, the pointer check included, go through the same reader.
    report_read_past_end(con, rom.past_end, "by the level report");
}
