// Lays the sample cartridge out: the cartridge header, the program pointers
// that an import redirects, the themes and the resource graphics (the level
// tables and maps are in sample_levels.cpp, the level viewer and the vectors
// in sample_viewer.cpp), each at the fixed offsets where the converter reads
// them or in free space claimed through SampleImage.
#include "rom/compression.h"
#include "rom/graphics_tables.h"
#include "rom/layout.h"
#include "rom/level_header.h"
#include "tools/sample_rom.h"

namespace {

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
}

// The game program's references to the level data sit where an import
// redirects them; before an import they point at the original tables.
void program_references(SampleImage& img) {
    for (const PointerPatch& p : import_pointer_patches) {
        uint32_t original = level_data_base + (p.value - import_base);
        img.put_pointer(p.offset, original, "program pointer to the level data");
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
        if (!d.patterns_fit) img.problems.push_back(name + " needs more than the theme's 355 patterns");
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
    img.poke_word(rom_checksum_at, cartridge_checksum(img.bytes.data(), img.bytes.size()));
}

}  // namespace

SampleImage build_sample_rom() {
    SampleImage img;
    Zones z;
    cartridge_header(img);
    program_references(img);
    resources(img, z);  // the fixed streams first: they cannot move
    place_level_names(img, z);
    place_maps(img, z);
    themes(img, z);
    place_viewer(img);  // last: it claims room of its own, outside every zone
    finish(img);
    return img;
}
