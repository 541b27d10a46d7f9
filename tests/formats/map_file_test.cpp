// Map file: both header forms read, the current form written with either
// header length, and each check that protects the readers.
#include <gtest/gtest.h>

#include <string>

#include "formats/map_file.h"
#include "tests/support/old_form_map.h"
#include "tests/support/take_result.h"

namespace {

// A 1 x 1-screen map with extra rows, a list-form background, two enemies
// and blocks at the first, a middle and the last square.
MapFile sample_map() {
    MapFile m;
    m.width = 1;
    m.height_byte = 0x41;  // 1 screen, extra rows 1
    m.attr1 = 0x81;        // chase, theme 1
    m.attr2 = 0x21;        // weather 2, theme 1 (list form)
    m.start_x = 0x0123;
    m.start_y = 0x0040;
    m.end_x = 0x0260;
    m.end_y = 0x00A0;
    // The grid size comes from width and height_byte, so both must be set first; here it is 280
    // squares.
    size_t grid = m.grid_size();
    m.tiles.resize(grid);
    // The step of 7 makes neighbouring tiles differ, and the byte pattern repeats only after 256
    // squares, so a shifted tile layout does not compare equal.
    for (size_t i = 0; i < grid; ++i) m.tiles[i] = uint8_t(i * 7);
    m.blocks.assign(grid * block_entry_size, 0);
    // Blocks on the first and last squares leave no empty run at either end, while square 100
    // splits the rest into runs of 99 and 178, one below and one above the 128 that a run byte can
    // hold.
    const size_t at[] = {0, 100, grid - 1};
    for (size_t s : at) {
        uint8_t* e = &m.blocks[s * block_entry_size];
        // Square 100 also gets the hidden flag, so its type byte is 0xA3 where the other two have
        // 0x83.
        e[0] = uint8_t(0x80 | block_ghost | (s == 100 ? block_hidden : 0));
        e[1] = 0x11;
        e[2] = uint8_t(s);
        e[3] = 0x03;
        e[4] = 0x44;
    }
    // Theme 1 uses the list form: one six-byte entry, then the FF FF that ends the list, 8 bytes
    // in all.
    m.background = {0x00, 0x05, 0x01, 0x00, 0x00, 0x20, 0xFF, 0xFF};
    // The seventh byte is the enemy count and each record takes 8 bytes, so the section is 7 + 2 *
    // 8 = 23 bytes long. Tests that change the count edit index 6.
    m.enemies = {0, 1, 0, 2, 0, 3, 2,                      // art_load, count 2
                 4, 0, 0x00, 0x02, 0x01, 0x00, 0x00, 0x40,  // record 1
                 7, 9, 0x00, 0x01, 0x02, 0x00, 0x00, 0x80}; // record 2
    return m;
}

Bytes written(const MapFile& m, int header_size) {
    // A refused write fails the running test with the writer's message, and the caller then gets
    // an empty vector.
    Result<Bytes> out = write_map_file(m, header_size);
    EXPECT_TRUE(out) << out.message();
    return out ? out.value() : Bytes();
}

// The file with n bytes (0xA0, 0xA1, ...) put between the grid's tiles and
// the block section, every later offset moved on by n. first_word is where
// the header's offsets begin (16 in the old form).
Bytes with_overshoot(Bytes f, size_t n, size_t first_word = 18) {
    // Both offsets are read before anything moves, because the loop below rewrites the block
    // offset.
    const size_t tile_at = get_le16(f, first_word), block_at = get_le16(f, first_word + 2);
    Bytes extra(n);
    for (size_t i = 0; i < n; ++i) extra[i] = uint8_t(0xA0 + i);
    // Inserting at the old block offset puts the bytes behind the last tile, where a tile layout
    // that runs long would have them.
    f.insert(f.begin() + long(block_at), extra.begin(), extra.end());
    // The tiles do not move, so the loop starts at the word after their offset. It ends at tile_at
    // because the tiles directly follow the header: with 28 bytes it updates words 20 to 26, and
    // with 30 bytes also the repeated length at 28.
    for (size_t word = first_word + 2; word < tile_at; word += 2) put_le16(f, word, uint16_t(get_le16(f, word) + n));
    return f;
}

// Compares only what a map holds. The form, tile offset, file end and sixth word are left out
// because they differ between header forms of the same map. EXPECT rather than ASSERT lets one run
// list every field that differs.
void expect_same_content(const MapFile& got, const MapFile& want) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height_byte, want.height_byte);
    EXPECT_EQ(got.attr1, want.attr1);
    EXPECT_EQ(got.attr2, want.attr2);
    EXPECT_EQ(got.start_x, want.start_x);
    EXPECT_EQ(got.start_y, want.start_y);
    EXPECT_EQ(got.end_x, want.end_x);
    EXPECT_EQ(got.end_y, want.end_y);
    EXPECT_EQ(got.tiles, want.tiles);
    EXPECT_EQ(got.tile_overshoot, want.tile_overshoot);
    EXPECT_EQ(got.blocks, want.blocks);
    EXPECT_EQ(got.background, want.background);
    EXPECT_EQ(got.enemies, want.enemies);
}

TEST(MapFile, ConverterHeaderBytes) {
    MapFile m = sample_map();
    Bytes f = written(m, map_header_size_five_words);
    // Multi-byte fields are little-endian: start_x 0x0123 is stored as 23 01. The last word shown,
    // at byte 18, is the tile offset, which equals the header length of 28.
    const Bytes head = {'Z', 'M', 'A', 'P', 0x80, 0x00, 0x01, 0x41, 0x81, 0x21,
                        0x23, 0x01, 0x40, 0x00, 0x60, 0x02, 0xA0, 0x00, 28, 0};
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 20), head);
    size_t block_at = 28 + 280;
    EXPECT_EQ(get_le16(f, 20), block_at);
    // Block section: entry, run of 99, entry, run of 178, entry.
    EXPECT_EQ(f[block_at], 0x83);
    // Squares 1 to 99 are empty, a run of 99 stored as 98.
    EXPECT_EQ(f[block_at + 5], 98);
    EXPECT_EQ(f[block_at + 6], 0xA3);
    // Squares 101 to 278 are 178 empty ones: 0x7F covers 128 and the next byte holds the other 50
    // as 49.
    EXPECT_EQ(f[block_at + 11], 0x7F);
    EXPECT_EQ(f[block_at + 12], 178 - 128 - 1);
    EXPECT_EQ(f[block_at + 13], 0x83);
    // The block section takes 5 + 1 + 5 + 2 + 5 = 18 bytes, which puts the background at byte 326.
    size_t bg_at = block_at + 18;
    EXPECT_EQ(get_le16(f, 22), bg_at);
    EXPECT_EQ(get_le16(f, 24), bg_at + 8);
    // The fifth word is the file length, which is also where the enemy section ends: 326 + 8 + 23
    // = 357.
    EXPECT_EQ(get_le16(f, 26), f.size());
    EXPECT_EQ(f.size(), bg_at + 8 + 23);
}

TEST(MapFile, EditorHeaderRepeatsTheFileLength) {
    MapFile m = sample_map();
    Bytes f28 = written(m, map_header_size_five_words);
    Bytes f30 = written(m, map_header_size_six_words);
    // The longer header adds one word and nothing else, so each section moves on by two bytes and
    // the tile offset becomes 30.
    EXPECT_EQ(f30.size(), f28.size() + 2);
    EXPECT_EQ(get_le16(f30, 18), 30);
    EXPECT_EQ(f30[28], f30[26]);
    EXPECT_EQ(f30[29], f30[27]);
    // The sections themselves are the same bytes.
    EXPECT_EQ(Bytes(f30.begin() + 30, f30.end()), Bytes(f28.begin() + 28, f28.end()));
}

TEST(MapFile, AllHeaderFormsReadBack) {
    const MapFile m = sample_map();
    struct Case { const char* name; Bytes file; bool old_form; uint16_t tile_at; bool sixth; };
    const Case cases[] = {
        {"converter, 28-byte header", written(m, 28), false, 28, false},
        {"editor, 30-byte header", written(m, 30), false, 30, true},
        {"old form, 26-byte header", old_form_map_file(m), true, 26, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapFile got;
        // take gives back the problem text, empty on success, and leaves the parsed map in got;
        // ASSERT stops here because the checks below need that map.
        ASSERT_EQ(take(parse_map_file(c.file), got), "");
        expect_same_content(got, m);
        EXPECT_EQ(got.old_form, c.old_form);
        EXPECT_EQ(got.tile_offset, c.tile_at);
        EXPECT_EQ(got.file_end, c.file.size());
        // Only the 30-byte header has a sixth word, a copy of the file length; for the other two
        // forms the field must read 0.
        EXPECT_EQ(got.sixth_word, c.sixth ? c.file.size() : 0u);
        // Saving converts every form to the editor's current form.
        MapFile again;
        // Writing what was read from the old form and parsing it again shows that nothing of the
        // map is lost in the conversion, and that the old_form mark does not carry over.
        ASSERT_EQ(take(parse_map_file(written(got, 30)), again), "");
        expect_same_content(again, m);
        EXPECT_FALSE(again.old_form);
    }
}

TEST(MapFile, OldFormVersionIsNotChecked) {
    // Byte 5 of the old form is the height byte, never a version.
    MapFile m = sample_map();
    // The height byte sits where the current form keeps its version, and a version other than 0 is
    // refused there. A height of 2 would therefore fail if the old form went through the same
    // check.
    m.height_byte = 0x02;
    // Two screens double the grid to 560 squares, so tiles and blocks must grow with it; resize
    // keeps the first 280 and fills the rest with zeros.
    m.tiles.resize(m.grid_size());
    m.blocks.resize(m.grid_size() * block_entry_size);
    MapFile got;
    EXPECT_EQ(take(parse_map_file(old_form_map_file(m)), got), "");
    EXPECT_EQ(got.height(), 2);
}

TEST(MapFile, UnusualButSoundFilesAreAccepted) {
    struct Case { const char* name; void (*change)(MapFile&); };
    // Each change keeps the map consistent: a new theme is set in both attribute bytes, and the
    // background is replaced to suit it, 232 bytes for the block form of theme 3 and none for
    // theme 0.
    const Case cases[] = {
        {"theme 0 has an empty background", [](MapFile& m) { m.attr1 = m.attr2 = 0; m.background.clear(); }},
        {"no enemies", [](MapFile& m) { m.enemies = {1, 2, 3, 4, 5, 6, 0}; }},
        {"enemy section left empty by a failed extraction", [](MapFile& m) { m.enemies.clear(); }},
        {"block-form background", [](MapFile& m) { m.attr1 = 0x83; m.attr2 = 0x03; m.background.assign(232, 0x5C); }},
        {"no blocks at all", [](MapFile& m) { std::fill(m.blocks.begin(), m.blocks.end(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapFile m = sample_map();
        c.change(m);
        MapFile got;
        ASSERT_EQ(take(parse_map_file(written(m, 28)), got), "");
        expect_same_content(got, m);
        EXPECT_EQ(enemy_count(got.enemies), enemy_count(m.enemies));
    }
    // A 1 x 1 map without blocks stores the three run bytes 7F 7F 17.
    MapFile m = sample_map();
    std::fill(m.blocks.begin(), m.blocks.end(), 0);
    Bytes f = written(m, 28);
    // The difference between the background and block offsets is the length of the block section.
    EXPECT_EQ(get_le16(f, 22) - get_le16(f, 20), 3);
    EXPECT_EQ(Bytes(f.begin() + get_le16(f, 20), f.begin() + get_le16(f, 22)), (Bytes{0x7F, 0x7F, 0x17}));
}

TEST(MapFile, BytesPastTheFileLengthAreIgnored) {
    MapFile m = sample_map();
    Bytes f = written(m, 28);
    // The file length word still says 357 while the file now has 358 bytes; the reader goes by the
    // word and must not count the extra byte as part of the enemy section.
    f.push_back(0x99);
    MapFile got;
    ASSERT_EQ(take(parse_map_file(f), got), "");
    expect_same_content(got, m);
}

TEST(MapFile, DamagedFilesAreRefused) {
    const Bytes good = written(sample_map(), 28);
    // The offsets are handed to each change as arguments, since a lambda that is stored in a plain
    // function pointer cannot capture them.
    const size_t bg_at = get_le16(good, 22);
    const size_t enemy_at = get_le16(good, 24);
    struct Case {
        const char* name;
        void (*change)(Bytes& f, size_t bg_at, size_t enemy_at);
        const char* section;
        long offset;
        const char* what;
    };
    // The numbers follow from the sample's layout: tiles at 28, blocks at 308, background at 326,
    // enemies at 334, end at 357. For the overlong run, byte 320 becomes 0x40, or 65 squares; that
    // run starts at square 101 + 128 = 229 and would reach 294 of 280. A width of 0xFF gives 255 *
    // 280 = 71400 squares.
    const Case cases[] = {
        {"wrong magic", [](Bytes& f, size_t, size_t) { f[3] = 'X'; }, "header", 0, "missing \"ZMAP\" magic"},
        {"version 1", [](Bytes& f, size_t, size_t) { f[5] = 1; }, "header", 5, "map version 1 not supported"},
        {"cut inside the header", [](Bytes& f, size_t, size_t) { f.resize(12); }, "header", 0,
         "file of 12 bytes is too short for a map header"},
        {"header without the section offsets", [](Bytes& f, size_t, size_t) { put_le16(f, 18, 26); }, "header", 18,
         "header of 26 bytes is too short to hold the section offsets"},
        {"tile offset past the end", [](Bytes& f, size_t, size_t) { put_le16(f, 18, 0x7000); }, "header", 18,
         "tile layout offset 28672 lies past the end of the file (357 bytes)"},
        {"width 0", [](Bytes& f, size_t, size_t) { f[6] = 0; }, "header", 6, "map has no squares (width or height is 0)"},
        {"height 0 with extra rows", [](Bytes& f, size_t, size_t) { f[7] = 0xC0; }, "header", 6,
         "map has no squares (width or height is 0)"},
        {"grid above 65535 squares", [](Bytes& f, size_t, size_t) { f[6] = 0xFF; }, "header", 6,
         "grid of 71400 squares is above 65535"},
        {"file length past the end", [](Bytes& f, size_t, size_t) { f.pop_back(); }, "header", 26,
         "file length word 357 lies past the end of the file (356 bytes)"},
        {"tile section shorter than the grid", [](Bytes& f, size_t, size_t) { put_le16(f, 20, 28 + 279); },
         "tile layout", 28, "279 bytes, the grid has 280 squares"},
        {"tile section 255 bytes longer than the grid", [](Bytes& f, size_t, size_t) { f = with_overshoot(f, 255); },
         "tile layout", 28, "535 bytes, the grid has 280 squares"},
        {"theme copies disagree", [](Bytes& f, size_t, size_t) { f[9] = 0x25; }, "header", 8,
         "the two copies of the map theme disagree: 1 in the first attribute byte, 5 in the second"},
        {"theme copies disagree in the high theme", [](Bytes& f, size_t, size_t) { f[8] = 0x8A; }, "header", 8,
         "the two copies of the map theme disagree: 10 in the first attribute byte, 1 in the second"},
        {"block offset before the tiles", [](Bytes& f, size_t, size_t) { put_le16(f, 20, 2); }, "header", 20,
         "block layout offset 2 lies before the tile layout"},
        {"background before blocks", [](Bytes& f, size_t, size_t) { put_le16(f, 22, 300); }, "header", 22,
         "background layout offset 300 lies before the block layout"},
        {"enemies before background", [](Bytes& f, size_t bg, size_t) { put_le16(f, 24, uint16_t(bg - 1)); },
         "header", 24, "enemy layout offset 325 lies before the background layout"},
        {"file length before enemies", [](Bytes& f, size_t, size_t en) { put_le16(f, 26, uint16_t(en - 1)); },
         "header", 26, "file length word 333 lies before the enemy layout"},
        {"block section does not fill the grid", [](Bytes& f, size_t bg, size_t) { put_le16(f, 22, uint16_t(bg - 1)); },
         "block layout", 321, "ends inside the entry of square 279"},
        {"block run passes the last square", [](Bytes& f, size_t, size_t) { f[308 + 12] = 0x40; }, "block layout", 320,
         "empty run at square 229 passes the last square 279"},
        {"background list without its end", [](Bytes& f, size_t bg, size_t) { f[bg + 6] = 0x12; },
         "background layout", 326, "list has no FF FF end inside its section"},
        {"only an X of FFFF, no end word",
         [](Bytes& f, size_t bg, size_t) { f[bg + 2] = 0xFF; f[bg + 3] = 0xFF; f[bg + 6] = 0x12; },
         "background layout", 326, "list has no FF FF end inside its section"},
        {"end word past the section", [](Bytes& f, size_t, size_t en) { put_le16(f, 24, uint16_t(en - 1)); },
         "background layout", 326, "list has no FF FF end inside its section"},
        {"block-form background too short", [](Bytes& f, size_t, size_t) { f[8] = 0x85; f[9] = 0x25; },
         "background layout", 326,
         "8 bytes, the block form is 232"},
        {"more enemies counted than stored", [](Bytes& f, size_t, size_t en) { f[en + 6] = 3; }, "enemy layout", 334,
         "23 bytes, too short for its 3 enemies"},
        {"fewer enemies counted than stored", [](Bytes& f, size_t, size_t en) { f[en + 6] = 1; }, "enemy layout", 334,
         "23 bytes, longer than the 15 of its 1 enemies"},
        {"enemy section cut inside its header",
         [](Bytes& f, size_t, size_t en) { f.resize(en + 3); put_le16(f, 26, uint16_t(en + 3)); }, "enemy layout", 334,
         "3 bytes, too short for its 7-byte header"},
    };
    // The table spells out these positions as plain numbers, so a change to the sample map must
    // stop the test here rather than fail case after case.
    ASSERT_EQ(bg_at, 326u);
    ASSERT_EQ(enemy_at, 334u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so one change cannot hide or cause the next one's
        // problem.
        Bytes f = good;
        c.change(f, bg_at, enemy_at);
        Result<MapFile> got = parse_map_file(f, "map05.zvm");
        ASSERT_FALSE(got);
        EXPECT_EQ(got.problem().file, "map05.zvm");
        EXPECT_EQ(got.problem().section, c.section);
        // A bad header field is reported at that field and a bad section at its start, except in
        // the block layout, where the offset is that of the offending run or entry.
        EXPECT_EQ(got.problem().offset, c.offset);
        EXPECT_EQ(got.problem().what, c.what);
    }
}

// A final copy of the compressed tile layout may run up to 254 bytes past the
// grid, and extraction keeps them: such a file reads as its grid, keeps the
// bytes to write them back as they were, and one byte more is refused.
TEST(MapFile, TileSectionMayRunUpTo254BytesPastTheGrid) {
    const MapFile m = sample_map();
    for (int header : {28, 30}) {
        const Bytes plain = written(m, header);
        // 254 is the greatest excess the reader takes; the smaller sizes show that the bytes are
        // kept whatever their number.
        for (size_t n : {size_t(1), size_t(9), size_t(254)}) {
            SCOPED_TRACE(std::to_string(header) + "-byte header, " + std::to_string(n) + " bytes past the grid");
            const Bytes f = with_overshoot(plain, n);
            ASSERT_EQ(f.size(), plain.size() + n);
            MapFile got;
            ASSERT_EQ(take(parse_map_file(f), got), "");
            EXPECT_EQ(got.tiles, m.tiles);
            ASSERT_EQ(got.tile_overshoot.size(), n);
            EXPECT_EQ(got.tile_overshoot.front(), 0xA0);
            // The filler counts up from 0xA0 and wraps at 256, so with 254 bytes the last one is
            // 0x9D; checking both ends shows that the excess was cut at the right places.
            EXPECT_EQ(got.tile_overshoot.back(), uint8_t(0xA0 + n - 1));
            EXPECT_EQ(got.blocks, m.blocks);
            EXPECT_EQ(got.background, m.background);
            EXPECT_EQ(got.enemies, m.enemies);
            // Written back as read, or without the bytes past the grid.
            EXPECT_EQ(written(got, header), f);
            // Without the excess the writer must produce the plain file again, with the later
            // offsets moved back to where they were.
            got.tile_overshoot.clear();
            EXPECT_EQ(written(got, header), plain);
        }
        EXPECT_EQ(parse_map_file(with_overshoot(plain, 255)).message(),
                  "tile layout at byte " + std::to_string(header) + ": 535 bytes, the grid has 280 squares");
    }
    // The old form has the same rule.
    const Bytes old = old_form_map_file(m);
    MapFile got;
    // The old form's offsets begin at byte 16, two bytes earlier than in the current header, so
    // the helper is told where to find them.
    ASSERT_EQ(take(parse_map_file(with_overshoot(old, 254, 16)), got), "");
    EXPECT_EQ(got.tiles, m.tiles);
    EXPECT_EQ(got.tile_overshoot.size(), 254u);
    EXPECT_EQ(parse_map_file(with_overshoot(old, 255, 16)).message(),
              "tile layout at byte 26: 535 bytes, the grid has 280 squares");
}

// Both readers' themes come from one of the two copies; a file whose copies
// differ is refused in either form, naming both values.
TEST(MapFile, ThemeCopiesMustAgree) {
    MapFile m = sample_map();
    // Only attr1 changes, so the copies hold 3 and 1. The problem is placed at byte 6, because the
    // old form keeps its attribute bytes two places before the current form's byte 8.
    m.attr1 = 0x03;  // theme 3 in the first copy, 1 in the second
    EXPECT_EQ(parse_map_file(old_form_map_file(m), "map1b.zvm").message(),
              "\"map1b.zvm\": header at byte 6: the two copies of the map theme disagree: 3 in the first attribute "
              "byte, 1 in the second");
    // Bits other than the theme's may differ between the two bytes.
    m = sample_map();
    // The theme is the low four bits: 0xF1 and 0x01 both give theme 1, so the differing high bits
    // must be accepted and kept as read.
    m.attr1 = 0xF1;
    m.attr2 = 0x01;
    MapFile got;
    ASSERT_EQ(take(parse_map_file(written(m, 28)), got), "");
    EXPECT_EQ(got.attr1, 0xF1);
}

TEST(MapFile, ProblemLineNamesFileSectionAndByte) {
    Bytes f = written(sample_map(), 28);
    // Three enemies would need 7 + 3 * 8 = 31 bytes, and the section has 23.
    f[get_le16(f, 24) + 6] = 3;
    EXPECT_EQ(parse_map_file(f, "map05.zvm").message(),
              "\"map05.zvm\": enemy layout at byte 334: 23 bytes, too short for its 3 enemies");
    // Without a file name the message starts directly at the section, with no empty quotes in
    // front.
    EXPECT_EQ(parse_map_file(f).message(), "enemy layout at byte 334: 23 bytes, too short for its 3 enemies");
}

TEST(MapFile, BlockFormBackgroundLongerThan232IsRefused) {
    MapFile m = sample_map();
    // Both attribute bytes get theme 3, a block-form theme; changing just one would be refused for
    // differing copies before the length is looked at.
    m.attr1 = 0x83;
    m.attr2 = 0x03;
    m.background.assign(232, 0x5C);
    Bytes f = written(m, 28);
    // Move the enemy section one byte on: the background holds 233 bytes.
    const size_t enemy_at = get_le16(f, 24);
    // The byte goes in at the enemy section's old start, which makes it the last byte of the
    // background once that offset is moved.
    f.insert(f.begin() + long(enemy_at), 0x00);
    put_le16(f, 24, uint16_t(enemy_at + 1));
    // The length word must follow as well, or the enemy section would come out one byte short and
    // the file would have two problems.
    put_le16(f, 26, uint16_t(f.size()));
    Result<MapFile> got = parse_map_file(f);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.problem().section, "background layout");
    EXPECT_EQ(got.problem().what, "233 bytes, the block form is 232");
}

TEST(MapFile, OldFormBlockSectionTooShortIsRefused) {
    MapFile m = sample_map();
    Bytes f = old_form_map_file(m);
    // In the old form word 20 is the background offset, so lowering it shortens the block section
    // before it. That section starts at 26 + 280 = 306 and needs 280 * 6 = 1680 bytes.
    put_le16(f, 20, uint16_t(get_le16(f, 20) - 1));  // background one byte earlier
    EXPECT_EQ(parse_map_file(f).message(), "block layout at byte 306: old-form block layout section is 1679 bytes, the grid needs 1680");
}

TEST(MapFile, FilesAbove65535BytesAreRefused) {
    Bytes f = written(sample_map(), 28);
    // One byte above what a 16-bit offset can express. The length word still says 357, so the
    // limit applies to the whole file, including bytes that would otherwise be ignored.
    f.resize(65536, 0);
    EXPECT_EQ(parse_map_file(f, "big.zvm").message(), "\"big.zvm\": 65536 bytes, above the limit of 65535");
}

TEST(MapFile, WriterRefusesWhatTheFormatCannotHold) {
    struct Case { const char* name; int header; void (*change)(MapFile&); const char* problem; };
    // Problems found in the fields are worded by the writer, while those in the background, enemy
    // and theme rules carry a section and byte like the reader's. Those positions depend on the
    // header asked for: the background is at 326 with 28 bytes and at 328 with 30.
    const Case cases[] = {
        {"header of 29 bytes", 29, [](MapFile&) {}, "header size 29 is neither 28 nor 30"},
        {"grid above 65535 squares", 28, [](MapFile& m) { m.width = 255; }, "grid of 71400 squares is above 65535"},
        {"no squares", 28, [](MapFile& m) { m.height_byte = 0x40; }, "map has no squares (width or height is 0)"},
        {"tile layout of the wrong size", 28, [](MapFile& m) { m.tiles.pop_back(); },
         "tile layout holds 279 squares, the grid has 280"},
        {"block grid of the wrong size", 28, [](MapFile& m) { m.blocks.pop_back(); },
         "block grid holds 1399 bytes, the grid needs 1400"},
        {"enemy count beyond the records", 30, [](MapFile& m) { m.enemies[6] = 5; },
         "enemy layout is 23 bytes, too short for its 5 enemies"},
        {"file above 65535 bytes", 30,
         [](MapFile& m) {
             // 10 by 5 screens make 14000 squares, well under the grid limit, so only the file
             // size can be what is refused.
             m.width = 10;
             m.height_byte = 5;
             m.tiles.assign(m.grid_size(), 0);
             // A non-zero type byte in each square leaves no empty runs to shorten, so the blocks
             // take 70000 bytes and the file 30 + 14000 + 70000 + 8 + 23 = 84061.
             m.blocks.assign(m.grid_size() * block_entry_size, 0x81);
         },
         "map file would be 84061 bytes, above the format's 65535"},
        {"background that does not fit the theme's form", 28, [](MapFile& m) { m.background.pop_back(); },
         "background layout at byte 326: list has no FF FF end inside its section"},
        {"theme changed to a block-form one", 30, [](MapFile& m) { m.attr1 = 0x85; m.attr2 = 0x25; },
         "background layout at byte 328: 8 bytes, the block form is 232"},
        {"theme copies that disagree", 30, [](MapFile& m) { m.attr2 = 0x25; },
         "header at byte 8: the two copies of the map theme disagree: 1 in the first attribute byte, 5 in the second"},
        {"tile layout 255 bytes past the grid", 28, [](MapFile& m) { m.tile_overshoot.assign(255, 0x11); },
         "tile layout runs 255 bytes past the grid, at most 254"},
    };
    for (const Case& c : cases) {
        // A new sample for each case keeps the changes from adding up.
        MapFile m = sample_map();
        c.change(m);
        EXPECT_EQ(write_map_file(m, c.header).message(), c.problem) << c.name;
    }
}

TEST(MapFile, WriterKeepsOnlyCountedEnemyRecords) {
    MapFile m = sample_map();
    Bytes extra = m.enemies;
    // The count of 2 covers 23 bytes and this is the 24th. The reader refuses a section longer
    // than its count, so the writer has to drop the byte for the file to read back.
    extra.push_back(0x77);  // stray byte after the last record
    m.enemies = extra;
    MapFile got;
    ASSERT_EQ(take(parse_map_file(written(m, 30)), got), "");
    EXPECT_EQ(got.enemies, Bytes(extra.begin(), extra.end() - 1));

    // An empty section (a failed extraction) is written back empty; one cut
    // inside its header would not read back, so it is not written.
    m.enemies = {};
    ASSERT_EQ(take(parse_map_file(written(m, 30)), got), "");
    EXPECT_EQ(got.enemies, Bytes{});
    EXPECT_EQ(enemy_count(got.enemies), 0u);
    // Three bytes cannot reach the count in the seventh. The reported position is 30 + 280 + 18 +
    // 8 = 336, the start of the enemy section in the file that would have been written.
    m.enemies = {0, 1, 2};
    EXPECT_EQ(write_map_file(m, 30).message(), "enemy layout at byte 336: 3 bytes, too short for its 7-byte header");
}

TEST(MapFile, Names) {
    // The number is written as two lowercase hex digits with a leading zero, so 0x0A gives 0a and
    // not a or 0A.
    EXPECT_EQ(map_file_name(0x0A), "map0a.zvm");
    EXPECT_EQ(map_file_name(0x7D), "map7d.zvm");
    EXPECT_EQ(map_file_name(0x00), "map00.zvm");
}

TEST(MapFile, BackgroundFormByTheme) {
    // The index is the theme. The other tests rely on this table: theme 1 is a list, 3 and 5 are
    // blocks, and 0 has no background.
    const BackgroundForm expect[16] = {
        BackgroundForm::none,  BackgroundForm::list, BackgroundForm::list,  BackgroundForm::block,
        BackgroundForm::list,  BackgroundForm::block, BackgroundForm::list, BackgroundForm::block,
        BackgroundForm::list,  BackgroundForm::block, BackgroundForm::list, BackgroundForm::none,
        BackgroundForm::none,  BackgroundForm::none, BackgroundForm::none,  BackgroundForm::none};
    // The theme is a four-bit value, so 0 to 15 covers each one that an attribute byte can hold.
    for (uint8_t t = 0; t < 16; ++t) EXPECT_EQ(background_form(t), expect[t]) << "theme " << int(t);
}

}  // namespace
