// Lays the sample cartridge out: the cartridge header, the program pointers
// that an import redirects, the level tables, the maps' layouts, the themes
// and the resource graphics, each at the fixed offsets where the converter
// reads them or in free space claimed through SampleImage.
#include "converter/background_codec.h"
#include "converter/block_codec.h"
#include "converter/compression.h"
#include "converter/enemy_codec.h"
#include "converter/graphics_tables.h"
#include "converter/level_tables.h"
#include "tools/sample_rom.h"

const std::array<uint8_t, 106> sample_level_order = {
    0x4A, 0x4B, 0x2D, 0x2E, 0x01, 0x00, 0x02, 0x0E, 0x54, 0x56, 0x18, 0x1D, 0x3D, 0x37, 0x2C, 0x2B, 0x13, 0x4C,
    0x49, 0x14, 0x16, 0x0B, 0x0C, 0x3F, 0x40, 0x34, 0x1C, 0x27, 0x21, 0x0D, 0x6C, 0x4F, 0x4D, 0x19, 0x0A, 0x5C,
    0x25, 0x26, 0x35, 0x3E, 0x2F, 0x31, 0x74, 0x3B, 0x5A, 0x33, 0x3A, 0x57, 0x10, 0x59, 0x38, 0x05, 0x30, 0x55,
    0x32, 0x0F, 0x48, 0x47, 0x03, 0x53, 0x04, 0x36, 0x15, 0x12, 0x22, 0x41, 0x17, 0x4E, 0x58, 0x11, 0x39, 0x42,
    0x3C, 0x61, 0x5E, 0x5F, 0x60, 0x5D, 0x62, 0x64, 0x67, 0x6E, 0x75, 0x66, 0x68, 0x6D, 0x6F, 0x70, 0x77, 0x78,
    0x63, 0x65, 0x69, 0x6A, 0x6B, 0x71, 0x08, 0x7C, 0x7D, 0x7A, 0x7B, 0x79, 0x72, 0x73, 0x76, 0x09};

namespace {

// The game program's references to the level data, which an import points
// at its rebuilt copy: the value each holds and where.
struct ProgramPointer {
    uint32_t value;
    uint32_t offsets[11];
    int count;
};
constexpr ProgramPointer program_pointers[] = {
    {level_data_base, {0x690, 0x6B8, 0x11A50, 0x19AF8}, 4},
    {level_order_pointer_offset,
     {0x236C, 0xBCD2, 0x11A38, 0x11AC8, 0x11D6E, 0x11DE0, 0x14C3C, 0x19AE0, 0x3051A, 0x3075C, 0x307E4},
     11},
    {map_pointers_offset, {0x11A44, 0x19AEC}, 2},
};

// Levels below this count have a name entry of their own and bonuses; the
// entries end exactly where the shared entry begins.
constexpr int named_levels = int((shared_level_name_entry_offset - level_name_entries_offset) / level_name_entry_size);

struct Zones {
    Zone levels{0x40440, 0x50000};     // level order and headers: within 64 KiB of the base
    Zone layouts{0x50000, 0x7B000};    // the maps' four layouts
    Zone colours{0x7B040, 0x7C000};    // colour pointers, reachable as 0x7B018 + a 16-bit word
    Zone graphics{0x7C000, 0x99000};   // theme graphics
    Zone more_graphics{0xA1000, sample_rom_size};
    Zone misc{0xE000, 0x11A00};        // names, resource pieces reached through pointers
};

uint32_t place_graphics(SampleImage& img, Zones& z, const Bytes& data, const std::string& what) {
    if (z.graphics.next + data.size() + 2 <= z.graphics.end) return img.place(z.graphics, data, what);
    return img.place(z.more_graphics, data, what);
}

Bytes text(const char* s, size_t length) {
    Bytes b(length, ' ');
    for (size_t i = 0; s[i] && i < length; ++i) b[i] = uint8_t(s[i]);
    return b;
}

void cartridge_header(SampleImage& img) {
    Bytes vectors;
    append_be32(vectors, 0x00FFFE00);  // initial stack
    append_be32(vectors, 0x00000200);  // entry point
    vectors.resize(0x100, 0);
    img.put(0, vectors, "68000 vectors");
    Bytes h;
    auto add = [&h](const Bytes& b) { h.insert(h.end(), b.begin(), b.end()); };
    add(text("SEGA MEGA DRIVE ", 16));
    add(text("(C)ZTPR 2026.DEC", 16));
    add(text("ZORVAN SAMPLE CARTRIDGE - SYNTHETIC TEST DATA", 48));
    add(text("ZORVAN SAMPLE CARTRIDGE - SYNTHETIC TEST DATA", 48));
    add(text("GM 00000000-00", 14));
    append_be16(h, 0);  // checksum, filled in last
    add(text("J", 16));
    append_be32(h, 0);
    append_be32(h, sample_rom_size - 1);
    append_be32(h, 0x00FF0000);
    append_be32(h, 0x00FFFFFF);
    add(text("", 12));
    add(text("", 12));
    add(text("", 40));
    add(text("JUE", 16));
    img.put(0x100, h, "cartridge header");
    img.put(0x200, {0x4E, 0x71, 0x60, 0xFE}, "program entry");  // nop; bra.s to itself
}

void program_references(SampleImage& img) {
    for (const ProgramPointer& p : program_pointers)
        for (int i = 0; i < p.count; ++i) img.put_pointer(p.offsets[i], p.value, "program pointer to the level data");
}

// ---- level names ----

const char* const adjectives[] = {"windy", "frozen", "rolling", "sunken", "burning", "hidden", "crooked", "silent",
                                  "misty", "shattered", "golden", "twisted", "lonely", "rusty", "crystal", "drifting"};
const char* const nouns[] = {"heights", "caverns", "meadow", "shore", "dunes", "marsh", "peaks", "depths",
                             "grove", "streets", "bridge", "falls", "ruins", "pass", "gardens", "tower"};

// The game's name encoding: letters as themselves, 0x00 for a space and one
// byte each for "the", "of" and "to"; 0xFF ends the name.
Bytes encode_name(const std::string& name) {
    Bytes out;
    size_t i = 0;
    while (i < name.size()) {
        size_t end = name.find(' ', i);
        if (end == std::string::npos) end = name.size();
        std::string word = name.substr(i, end - i);
        if (word == "the")
            out.push_back(out.empty() ? 0x7C : 0x7D);
        else if (word == "of")
            out.push_back(0x7E);
        else if (word == "to")
            out.push_back(0x7F);
        else
            for (char c : word) out.push_back(c == '\'' ? 0x83 : uint8_t(c));
        if (end < name.size()) out.push_back(0x00);
        i = end + 1;
    }
    out.push_back(0xFF);
    return out;
}

std::string level_name_text(int level) {
    const char* a = adjectives[level % 16];
    const char* n = nouns[(level * 5 + 3) % 16];
    switch (level % 4) {
    case 0: return std::string("the ") + a + " " + n;
    case 1: return std::string(n) + " of the " + a + " " + nouns[(level + 7) % 16];
    case 2: return std::string(a) + " " + n;
    default: return std::string("road to the ") + n;
    }
}

void level_names(SampleImage& img, Zones& z) {
    img.reserve(level_name_entries_offset, shared_level_name_entry_offset + level_name_entry_size - level_name_entries_offset,
                "level name entries");
    for (int level = 0; level <= named_levels; ++level) {
        bool shared = level == named_levels;
        Bytes name = encode_name(shared ? "secret chamber" : level_name_text(level));
        uint32_t at = img.place(z.misc, name, "level name");
        uint32_t entry = shared ? shared_level_name_entry_offset : level_name_entries_offset + uint32_t(level) * 10;
        img.poke_pointer(entry, at);
        // Bytes 4-8 belong to the game; byte 9 is the count of numerals.
        img.bytes[entry + 4] = uint8_t(level);
        img.bytes[entry + 9] = uint8_t(shared ? 0 : (level % 5 == 3 ? 2 : level % 7 == 1 ? 1 : 0));
    }
    img.put_word(named_level_count_offset, uint16_t(named_levels), "named level count");
    Bytes path, speed;
    for (int level = 0; level < named_levels; ++level) {
        path.push_back(uint8_t(1 + level % 9));
        speed.push_back(uint8_t(60 + (level * 7) % 120));
    }
    img.put(path_bonus_offset, path, "path bonuses");
    img.put(speed_bonus_offset, speed, "speed bonuses");
}

// ---- maps ----

Bytes enemy_section(const EnemyPlan& e) {
    Bytes s;
    for (uint16_t w : e.art_load) append_be16(s, w);
    s.push_back(uint8_t(e.records.size()));
    for (const auto& r : e.records) s.insert(s.end(), r.begin(), r.end());
    return s;
}

uint32_t place_enemies(SampleImage& img, Zones& z, const MapPlan& m) {
    const EnemyPlan& e = m.enemies;
    std::string what = "enemy layout of map " + std::to_string(m.map);
    if (!e.data_apart && e.start_marker == 0x80) {
        EncodedLayout block = encode_enemy_layout(enemy_section(e));
        if (!block.ok()) {
            img.problems.push_back(what + ": " + block.problem);
            return 0;
        }
        uint32_t at = img.place(z.layouts, block.bytes, what);
        img.poke_pointer(at, at + enemy_rom_header_size);
        img.poke_pointer(at + 4, e.spare);
        return at;
    }
    // The enemy data may lie away from its header and start with marker 0x00.
    Bytes data{e.start_marker, uint8_t(e.records.size())};
    for (const auto& r : e.records) data.insert(data.end(), r.begin(), r.end());
    uint32_t data_at = img.place(z.layouts, data, what + " (data)");
    if (e.data_apart) img.place(z.layouts, Bytes(6, 0x4E), "filler between enemy data and header");
    Bytes header;
    append_be32(header, data_at);
    append_be32(header, e.spare);
    for (uint16_t w : e.art_load) append_be16(header, w);
    append_be16(header, enemy_header_end);
    return img.place(z.layouts, header, what + " (header)");
}

uint32_t place_background(SampleImage& img, Zones& z, const MapPlan& m) {
    const BackgroundPlan& b = m.background;
    std::string what = "background layout of map " + std::to_string(m.map);
    switch (b.form) {
    case BackgroundPlan::none: return 0;
    case BackgroundPlan::plain_list:
    case BackgroundPlan::block: {
        EncodedLayout bytes = encode_background_layout(b.map_section, m.theme);
        if (!bytes.ok()) img.problems.push_back(what + ": " + bytes.problem);
        return img.place(z.layouts, bytes.bytes, what);
    }
    case BackgroundPlan::list_with_origin: {
        // The ROM keeps positions relative to the origin in the list header.
        Bytes list = b.map_section;
        for (size_t at = 0; at + 6 <= list.size() && !(list[at] == 0xFF && list[at + 1] == 0xFF); at += 6) {
            uint16_t x = uint16_t(((list[at + 2] << 8) | list[at + 3]) + b.origin_x);
            uint16_t y = uint16_t(((list[at + 4] << 8) | list[at + 5]) + b.origin_y);
            list[at + 2] = uint8_t(x >> 8);
            list[at + 3] = uint8_t(x);
            list[at + 4] = uint8_t(y >> 8);
            list[at + 5] = uint8_t(y);
        }
        uint32_t list_at = img.place(z.layouts, list, what + " (pieces)");
        Bytes header;
        append_be16(header, background_list_header);
        append_be16(header, b.origin_x);
        append_be16(header, b.origin_y);
        append_be32(header, list_at);
        return img.place(z.layouts, header, what + " (list header)");
    }
    }
    return 0;
}

void maps(SampleImage& img, Zones& z) {
    std::vector<MapPlan> plans = make_maps();

    Bytes order(sample_level_order.begin(), sample_level_order.end());
    order.push_back(0xFF);
    order.push_back(0xFF);
    uint32_t order_at = img.place(z.levels, order, "level order");
    img.put_pointer(level_data_base, 0, "starting level");
    img.put_pointer(level_order_pointer_offset, order_at, "pointer to level order");
    img.reserve(map_pointers_offset, map_count * 2, "map pointers");

    // Absent maps share a header whose two theme copies disagree.
    Bytes absent(level_header_size, 0);
    absent[3] = 0x0F;
    uint32_t absent_at = img.place(z.levels, absent, "header shared by the absent maps");
    for (int m = 0; m < map_count; ++m) img.poke_word(map_pointers_offset + uint32_t(m) * 2, uint16_t(absent_at - level_data_base));

    for (const MapPlan& m : plans) {
        std::string name = "map " + std::to_string(m.map);
        LevelHeader h;
        h.width = m.width;
        h.height = m.height;
        h.extra_rows = m.extra_rows;
        h.attributes[0] = uint8_t((m.chase ? 0x80 : 0) | m.theme);
        h.attributes[1] = uint8_t((m.weather << 4) | m.theme);
        h.start_x = m.start_x;
        h.start_y = m.start_y;
        h.end_x = m.end_x;
        h.end_y = m.end_y;
        h.tile_layout = img.place(z.layouts, compress(m.tiles), "tile layout of " + name);
        EncodedLayout blocks = encode_block_layout(m.blocks, m.width, m.height);
        if (!blocks.ok()) img.problems.push_back("block layout of " + name + ": " + blocks.problem);
        h.block_layout = img.place(z.layouts, blocks.bytes, "block layout of " + name);
        h.background_layout = place_background(img, z, m);
        h.enemy_layout = place_enemies(img, z, m);
        auto bytes = level_header_bytes(h);
        uint32_t at = img.place(z.levels, Bytes(bytes.begin(), bytes.end()), "level header of " + name);
        img.poke_word(map_pointers_offset + uint32_t(m.map) * 2, uint16_t(at - level_data_base));
    }
}

// ---- themes ----

struct ThemeTables {
    uint32_t patterns, second, metatiles, attributes, colours1, colours2;
};

void themes(SampleImage& img, Zones& z) {
    ThemeTables t;
    Bytes four_byte_table(11 * 4, 0), two_byte_table(11 * 2, 0);
    t.patterns = img.place(z.colours, four_byte_table, "theme pattern pointers");
    t.second = img.place(z.colours, four_byte_table, "theme second block pointers");
    t.metatiles = img.place(z.colours, four_byte_table, "theme metatile pointers");
    t.attributes = img.place(z.colours, four_byte_table, "theme attribute pointers");
    t.colours1 = img.place(z.colours, two_byte_table, "theme first colour words");
    t.colours2 = img.place(z.colours, two_byte_table, "theme second colour words");
    img.put_pointer(theme_patterns_table, t.patterns, "theme table");
    img.put_pointer(theme_second_block_table, t.second, "theme table");
    img.put_pointer(theme_metatiles_table, t.metatiles, "theme table");
    img.put_pointer(theme_metatiles_table + 4, 0, "theme table (unused)");
    img.put_pointer(theme_colours1_table, t.colours1, "theme table");
    img.put_pointer(theme_colours2_table, t.colours2, "theme table");
    img.put_pointer(theme_attributes_table, t.attributes, "theme table");

    for (uint8_t theme = 1; theme <= 10; ++theme) {
        ThemeData d = make_theme(theme);
        std::string name = std::string("theme ") + theme_names[theme];
        Bytes c1, c2, words;
        for (uint16_t c : d.colours1) append_be16(c1, c);
        for (uint16_t c : d.colours2) append_be16(c2, c);
        for (uint16_t w : d.metatiles) append_be16(words, w);
        uint32_t c1_at = img.place(z.colours, c1, name + " colours");
        uint32_t c2_at = img.place(z.colours, c2, name + " colours");
        Bytes slot(4);
        uint32_t slot1 = img.place(z.colours, slot, name + " colour pointer");
        uint32_t slot2 = img.place(z.colours, slot, name + " colour pointer");
        img.poke_pointer(slot1, c1_at);
        img.poke_pointer(slot2, c2_at);
        img.poke_word(t.colours1 + 2u * theme, uint16_t(slot1 - theme_colour_pointer_base));
        img.poke_word(t.colours2 + 2u * theme, uint16_t(slot2 - theme_colour_pointer_base));
        img.poke_pointer(t.patterns + 4u * theme, place_graphics(img, z, compress(d.patterns), name + " patterns"));
        img.poke_pointer(t.second + 4u * theme, place_graphics(img, z, compress(d.second_block), name + " second block"));
        img.poke_pointer(t.metatiles + 4u * theme, place_graphics(img, z, words, name + " metatiles"));
        img.poke_pointer(t.attributes + 4u * theme,
                         place_graphics(img, z, Bytes(d.attributes.begin(), d.attributes.end()), name + " attributes"));
    }
}

// ---- resource graphics ----

void resources(SampleImage& img, Zones& z) {
    ResourceData r = make_resources();
    Bytes p1, p2;
    for (uint16_t c : r.palette1) append_be16(p1, c);
    for (uint16_t c : r.palette2) append_be16(p2, c);
    const Bytes* sources[10] = {&p1, &p2, &r.patterns_small, &r.patterns_large, &r.spare1,
                                &r.spare2, &r.font, &r.end_art1, &r.end_art2, &r.start_art};
    for (int i = 0; i < 10; ++i) {
        const ResourcePiece& piece = resource_pieces[i];
        std::string what = "resource piece " + std::to_string(i + 1);
        switch (piece.source) {
        case ResourceSource::raw: img.put(piece.rom_offset, *sources[i], what); break;
        case ResourceSource::compressed: img.put(piece.rom_offset, compress(*sources[i]), what); break;
        case ResourceSource::raw_via_pointer: {
            // The game's record in front of the start object is not part of the file.
            Bytes block(piece.skip, 0x11);
            block.insert(block.end(), sources[i]->begin(), sources[i]->end());
            img.put_pointer(piece.rom_offset, img.place(z.misc, block, what), what + " pointer");
            break;
        }
        }
    }
}

void finish(SampleImage& img) {
    uint16_t sum = 0;
    for (size_t at = 0x200; at + 1 < img.bytes.size(); at += 2) sum = uint16_t(sum + ((img.bytes[at] << 8) | img.bytes[at + 1]));
    img.poke_word(0x18E, sum);
}

}  // namespace

SampleImage build_sample_rom() {
    SampleImage img;
    Zones z;
    cartridge_header(img);
    program_references(img);
    resources(img, z);  // the fixed streams first: they cannot move
    level_names(img, z);
    maps(img, z);
    themes(img, z);
    finish(img);
    return img;
}
