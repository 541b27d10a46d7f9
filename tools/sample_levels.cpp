// The level tables of the sample cartridge: the level order, the map
// pointers and level headers, the maps' four layouts (encoded with the
// converter's own encoders), and the level names with their bonuses.
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/enemy_codec.h"
#include "rom/layout.h"
#include "rom/level_header.h"
#include "tools/sample_rom.h"




namespace {

// Levels below this count have a name entry of their own and bonuses; the
// entries end exactly where the shared entry begins.
constexpr int named_levels = int((shared_level_name_entry_offset - level_name_entries_offset) / level_name_entry_size);

// Both lists need 16 entries, because level_name_text picks from them modulo 16.
const char* const adjectives[] = {"windy", "frozen", "rolling", "sunken", "burning", "hidden", "crooked", "silent",
                                  "misty", "shattered", "golden", "twisted", "lonely", "rusty", "crystal", "drifting"};
const char* const nouns[] = {"heights", "caverns", "meadow", "shore", "dunes", "marsh", "peaks", "depths",
                             "grove", "streets", "bridge", "falls", "ruins", "pass", "gardens", "tower"};

// The game's name encoding: letters as themselves, 0x00 for a space and one
// byte each for "the", "of" and "to"; 0xFF ends the name.
Bytes encode_name(const std::string& name) {
    // Words are cut at spaces and coded one by one. "the windy shore" becomes 0x7C, 0x00, the
    // letters of "windy", 0x00, the letters of "shore", 0xFF.
    Bytes out;
    size_t i = 0;
    while (i < name.size()) {
        size_t end = name.find(' ', i);
        if (end == std::string::npos) end = name.size();
        std::string word = name.substr(i, end - i);
        // "the" has two codes: 0x7C when it opens the name, 0x7D anywhere later.
        if (word == "the")
            out.push_back(out.empty() ? 0x7C : 0x7D);
        else if (word == "of")
            out.push_back(0x7E);
        else if (word == "to")
            out.push_back(0x7F);
        else
            for (char c : word) out.push_back(c == '\'' ? 0x83 : uint8_t(c));
        if (end < name.size()) out.push_back(0x00);
        // Steps over the space; after the last word this passes the end of the name and stops the
        // loop.
        i = end + 1;
    }
    out.push_back(0xFF);
    return out;
}

// The level number alone decides the name, so every build gives the same text. Level 2 takes
// adjective 2 and noun (2 * 5 + 3) % 16 = 13, giving "rolling pass". As 5 and 16 share no factor,
// 16 levels in a row get different values of n.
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

}  // namespace

void place_level_names(SampleImage& img, Zones& z) {
    // The whole table is claimed before any name is placed, so no name can land in it; the entries
    // are then filled in without further claims.
    img.reserve(level_name_entries_offset, shared_level_name_entry_offset + level_name_entry_size - level_name_entries_offset,
                "level name entries");
    // The loop runs one step past the named levels, and that last step fills the shared entry.
    for (int level = 0; level <= named_levels; ++level) {
        bool shared = level == named_levels;
        Bytes name = encode_name(shared ? "secret chamber" : level_name_text(level));
        uint32_t at = img.place(z.misc, name, "level name");
        uint32_t entry = shared ? shared_level_name_entry_offset : level_name_entries_offset + uint32_t(level) * 10;
        img.poke_pointer(entry, at);
        // Bytes 4-8 belong to the game; byte 9 is the count of numerals.
        img.bytes[entry + 4] = uint8_t(level);
        // The first test wins: level 8 meets both conditions and gets 2, while level 15 meets only
        // the second and gets 1.
        img.bytes[entry + 9] = uint8_t(shared ? 0 : (level % 5 == 3 ? 2 : level % 7 == 1 ? 1 : 0));
    }
    img.put_word(named_level_count_offset, uint16_t(named_levels), "named level count");
    Bytes path, speed;
    for (int level = 0; level < named_levels; ++level) {
        // Path bonuses run from 1 to 9 and speed bonuses from 60 to 179, so both fit in a byte.
        path.push_back(uint8_t(1 + level % 9));
        speed.push_back(uint8_t(60 + (level * 7) % 120));
    }
    img.put(path_bonus_offset, path, "path bonuses");
    img.put(speed_bonus_offset, speed, "speed bonuses");
}

namespace {

// Builds the input for encode_enemy_layout: the art words, a count byte, then the records. The
// count is one byte, so a plan may hold at most 255 records.
Bytes enemy_section(const EnemyPlan& e) {
    Bytes s;
    for (uint16_t w : e.art_load) append_be16(s, w);
    s.push_back(uint8_t(e.records.size()));
    for (const auto& r : e.records) s.insert(s.end(), r.begin(), r.end());
    return s;
}

// Returns the address of the enemy header for the level header, or 0 if the encoder refuses the
// layout.
uint32_t place_enemies(SampleImage& img, Zones& z, const MapPlan& m) {
    const EnemyPlan& e = m.enemies;
    std::string what = "enemy layout of map " + std::to_string(m.map);
    // The encoder's single block serves only when data follows the header directly and starts with
    // 0x80; other plans are put together by hand below.
    if (!e.data_apart && e.start_marker == 0x80) {
        Result<Bytes> block = encode_enemy_layout(enemy_section(e));
        if (!block.ok()) {
            img.problems.push_back(what + ": " + block.problem().what);
            return 0;
        }
        uint32_t at = img.place(z.layouts, block.value(), what);
        // The data pointer depends on where the block landed, so it can be set only after placing.
        // It points just past the header.
        img.poke_pointer(at, at + enemy_rom_header_size);
        img.poke_pointer(at + 4, e.spare);
        return at;
    }
    // The enemy data may lie away from its header and start with marker 0x00.
    Bytes data{e.start_marker, uint8_t(e.records.size())};
    for (const auto& r : e.records) data.insert(data.end(), r.begin(), r.end());
    // The data goes first because the header must hold its address.
    uint32_t data_at = img.place(z.layouts, data, what + " (data)");
    // The filler takes up the space right after the data, so the header placed next cannot
    // directly follow it.
    if (e.data_apart) img.place(z.layouts, Bytes(6, 0x4E), "filler between enemy data and header");
    Bytes header;
    append_be32(header, data_at);
    append_be32(header, e.spare);
    for (uint16_t w : e.art_load) append_be16(header, w);
    append_be16(header, enemy_header_end);
    return img.place(z.layouts, header, what + " (header)");
}

// Returns the address that goes into the level header, with 0 meaning the map has no background
// layout.
uint32_t place_background(SampleImage& img, Zones& z, const MapPlan& m) {
    const BackgroundPlan& b = m.background;
    std::string what = "background layout of map " + std::to_string(m.map);
    switch (b.form) {
    case BackgroundPlan::none: return 0;
    case BackgroundPlan::plain_list:
    case BackgroundPlan::block: {
        Result<Bytes> bytes = encode_background_layout(b.map_section, m.theme);
        // A failed encoding is recorded and an empty block placed instead, so the remaining maps
        // are still built and checked.
        if (!bytes.ok()) img.problems.push_back(what + ": " + bytes.problem().what);
        return img.place(z.layouts, bytes ? bytes.value() : Bytes(), what);
    }
    case BackgroundPlan::list_with_origin: {
        // The ROM keeps positions relative to the origin in the list header.
        Bytes list = b.map_section;
        // Entries are six bytes: the first word is left alone, the next two are x and y. The walk
        // stops at a 0xFFFF word or when fewer than six bytes remain. With origin_x 0x0010, an x
        // of 0x00F8 is stored as 0x0108; sums wrap at 16 bits.
        for (size_t at = 0; at + 6 <= list.size() && !(list[at] == 0xFF && list[at + 1] == 0xFF); at += 6) {
            uint16_t x = uint16_t(((list[at + 2] << 8) | list[at + 3]) + b.origin_x);
            uint16_t y = uint16_t(((list[at + 4] << 8) | list[at + 5]) + b.origin_y);
            list[at + 2] = uint8_t(x >> 8);
            list[at + 3] = uint8_t(x);
            list[at + 4] = uint8_t(y >> 8);
            list[at + 5] = uint8_t(y);
        }
        // The pieces come before their header, which ends with a pointer to them.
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

}  // namespace

// Claims the fixed tables, points every map at the absent header, then lays out each planned map
// and redirects its pointer.
void place_maps(SampleImage& img, Zones& z) {
    std::vector<MapPlan> plans = make_maps();

    // The same level order an import writes, so imported and original tables agree.
    Bytes order(std::begin(import_level_order), std::end(import_level_order));
    uint32_t order_at = img.place(z.levels, order, "level order");
    // A level number rather than an address; put_pointer is used because the field is four bytes
    // wide.
    img.put_pointer(level_data_base, 0, "starting level");
    img.put_pointer(level_order_pointer_offset, order_at, "pointer to level order");
    img.reserve(map_pointers_offset, map_count * 2, "map pointers");

    // Absent maps share a header whose two theme copies disagree.
    Bytes absent(level_header_size, 0);
    absent[3] = 0x0F;
    uint32_t absent_at = img.place(z.levels, absent, "header shared by the absent maps");
    // Map pointers are 16-bit offsets from level_data_base, so every header must lie less than
    // 0x10000 bytes above it. Filling the whole table first means that maps without a plan need no
    // further handling.
    for (int m = 0; m < map_count; ++m) img.poke_word(map_pointers_offset + uint32_t(m) * 2, uint16_t(absent_at - level_data_base));

    for (const MapPlan& m : plans) {
        std::string name = "map " + std::to_string(m.map);
        LevelHeader h;
        h.width = m.width;
        h.height = m.height;
        h.extra_rows = m.extra_rows;
        // Both bytes carry the theme in their low half, which must therefore stay below 16. Theme
        // 3 with chase set and weather 2 gives 0x83 and 0x23.
        h.attributes[0] = uint8_t((m.chase ? 0x80 : 0) | m.theme);
        h.attributes[1] = uint8_t((m.weather << 4) | m.theme);
        h.start_x = m.start_x;
        h.start_y = m.start_y;
        h.end_x = m.end_x;
        h.end_y = m.end_y;
        // The four layouts are placed before the header, since the header stores their addresses.
        h.tile_layout = img.place(z.layouts, compress(m.tiles), "tile layout of " + name);
        Result<Bytes> blocks = encode_block_layout(m.blocks, m.width, m.height);
        if (!blocks.ok()) img.problems.push_back("block layout of " + name + ": " + blocks.problem().what);
        h.block_layout = img.place(z.layouts, blocks ? blocks.value() : Bytes(), "block layout of " + name);
        h.background_layout = place_background(img, z, m);
        h.enemy_layout = place_enemies(img, z, m);
        auto bytes = level_header_bytes(h);
        uint32_t at = img.place(z.levels, Bytes(bytes.begin(), bytes.end()), "level header of " + name);
        // Replaces the absent header's offset written above with this map's own.
        img.poke_word(map_pointers_offset + uint32_t(m.map) * 2, uint16_t(at - level_data_base));
    }
}
