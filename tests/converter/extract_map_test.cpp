// Map extraction: the map files written from a ROM the test builds, compared
// byte for byte with files written out by hand here; the block filter; the
// absent map; an output file that cannot be created.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "rom/block_codec.h"
#include "tests/converter/captured_console.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

Bytes8 tile_layout(size_t squares) {
    Bytes8 t(squares);
    // The values climb by one or two per square (0, 1, 2, 4, 5, 7) and wrap to 0 at square 183, so
    // a shifted or dropped tile shows up in the comparison.
    for (size_t i = 0; i < squares; ++i) t[i] = uint8_t((i * 7) / 5);
    return t;
}

// Rock at 0, prize 0x11 at 1, hidden prize 0x07 at 2, telepad at 4 of a
// 1 x 1 screen map.
const std::string block_stream_bits =
    "000000 00000 0000 0000 0 11111"
    "000001 00001 0000 0000 0 10001 11111"
    "100001 00010 0000 0000 0 00111 11111"
    "000100 00100 0000 00010010 00110100 1 01010110 11111"
    "111111";

// Two header bytes, then the packed entries. In the telepad's entry the single bit stands before
// the last data byte 0x56, while the map file puts it after, as the fourth data byte.
Bytes8 block_stream() {
    Bytes8 s = {0x40, 0x54};
    Bytes8 b = bits(block_stream_bits);
    s.insert(s.end(), b.begin(), b.end());
    return s;
}

// A present block takes five bytes: 0x80 plus its code, then four data bytes. A byte below 0x80
// stands for that many empty squares plus one. The end run is 128 + 128 + 19 = 275 squares, which
// with squares 0 to 4 makes the 280 of one screen.
const Bytes8 block_section_all = {0x80, 0, 0, 0, 0, 0x81, 0x11, 0, 0, 0, 0xA1, 0x07, 0, 0, 0,
                                  0x00, 0x84, 0x12, 0x34, 0x56, 0x01, 0x7F, 0x7F, 0x12};
// With the rock and the telepad filtered out, their squares count as empty: one before the first
// prize, and 128 + 128 + 21 = 277 after square 2.
const Bytes8 block_section_prizes = {0x00, 0x81, 0x11, 0, 0, 0, 0xA1, 0x07, 0, 0, 0, 0x7F, 0x7F, 0x14};
// The list of map 05 with the two offsets of its ROM header taken off: 0x0180 less 0x0100 is
// 0x0080, and 0x0030 less 0x0020 is 0x0010.
const Bytes8 background_section = {0x00, 0x07, 0x00, 0x80, 0x00, 0x10, 0xFF, 0xFF};
// The six bytes from the enemy header, then the enemy data without its start marker. The pointer,
// the four bytes after it and the end mark are not in the file, and the ROM's 0x14 becomes 0x02.
const Bytes8 enemy_section = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01,
                              0x05, 0x09, 0x00, 0x02, 0x01, 0x40, 0x00, 0xA0};

// The block begins with an absolute pointer to its own second part, 16 bytes on, so at must be the
// address where the block will really lie. The end mark is the fourth word after the eight leading
// bytes; 0x7D00 is the value extraction accepts.
Bytes8 enemy_layout(uint32_t at, uint16_t end_mark, uint8_t start_marker = 0x00) {
    uint32_t data = at + 16;
    return {uint8_t(data >> 24), uint8_t(data >> 16), uint8_t(data >> 8), uint8_t(data),
            0xDE, 0xAD, 0xBE, 0xEF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, uint8_t(end_mark >> 8), uint8_t(end_mark),
            start_marker, 0x01, 0x05, 0x09, 0x00, 0x14, 0x01, 0x40, 0x00, 0xA0};
}

// Every type code the game stores, hidden or not, spaced out so that no two
// blocks touch (a telepad's partner square stays empty), with data in every
// byte. Type 8 is in the ROM stream but has no square in a map file.
const uint8_t every_code[] = {0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,
                              16,   0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x29, 0x2A, 0x2B, 0x2C};

// Builds the five-byte-per-square grid in two forms: the full one that goes into the encoder, and,
// with as_extracted, the one that should come back, with the bits the stream does not keep cleared
// and the type 8 squares left empty.
Bytes8 every_block_type(bool as_extracted = false) {
    Bytes8 g(280 * 5, 0);
    for (size_t i = 0; i < sizeof every_code; ++i) {
        uint8_t code = every_code[i];
        // Block i sits on square 3 * i, so the 26 codes end at square 75 of 280.
        uint8_t* sq = &g[i * 3 * 5];
        uint8_t d[5] = {uint8_t(0x80 | code), uint8_t(0xFF - i), uint8_t(i * 5), uint8_t(0xF0 | i), uint8_t(0x0F ^ i)};
        if (as_extracted) {
            // Dropping bit 0x20 lets a hidden block share the row of its open type: 0x21 uses row
            // 1. The table ends at type 16, so a code with a higher type needs more rows.
            uint8_t type = code & 0x1F;
            // The bits of d1 to d4 each block type keeps in the ROM stream.
            const uint8_t kept[17][4] = {
                {0, 0, 0, 0},          {0x1F, 0, 0, 0}, {0, 0, 0, 0},    {0xFF, 0xFF, 7, 0xFF},  // 0-3
                {0xFF, 0xFF, 0xFF, 1}, {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},           // 4-7
                {0, 0, 0, 0},          {0, 0, 0, 0},    {0x0F, 0, 0, 0}, {0, 0, 0, 0},           // 8-11
                {0x0F, 0, 0, 0},       {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},           // 12-15
                {7, 0, 0, 0}};                                                                    // 16
            if (type == 8) continue;
            // For type 3, i is 3 and the data FC 0F F3 0C becomes FC 0F 03 0C, since only three
            // bits of the third byte are kept.
            for (int k = 1; k < 5; ++k) d[k] = uint8_t(d[k] & kept[type][k - 1]);
        }
        std::copy(d, d + 5, sq);
    }
    return g;
}

// Map 05: 1 x 1 screens plus 2 extra rows, isle theme with chase and weather,
// every layout filled. Map 0a: 2 x 1 screens, theme 0, no blocks, a damaged
// enemy header. Map 0b: forest theme with its 232-byte background block.
RomImage build_rom() {
    RomImage rom;
    LevelHeader h = make_level_header(1, 1, 4);
    h.extra_rows = 1;
    h.attributes[0] = 0x84;
    h.attributes[1] = 0x24;
    h.start_x = 0x0123, h.start_y = 0x0045, h.end_x = 0x0267, h.end_y = 0x0089;
    h.tile_layout = rom.append_stream(tile_layout(280));
    h.block_layout = rom.append_data(block_stream());
    uint32_t list = rom.append_data({0x00, 0x07, 0x01, 0x80, 0x00, 0x30, 0xFF, 0xFF});
    // This form starts with 0x8000, then holds two offsets and a pointer to the list, so the list
    // has to be appended first to have an address.
    h.background_layout = rom.append_data({0x80, 0x00, 0x01, 0x00, 0x00, 0x20, uint8_t(list >> 24),
                                           uint8_t(list >> 16), uint8_t(list >> 8), uint8_t(list)});
    // The address is read before the append, because the block's inner pointer is worked out from
    // the same cursor value.
    h.enemy_layout = rom.data_cursor;
    rom.append_data(enemy_layout(rom.data_cursor, 0x7D00));
    rom.set_map(0x05, h);

    LevelHeader z = make_level_header(2, 1, 0);
    z.tile_layout = rom.append_stream(tile_layout(560));
    // 0xFC is the end code 111111 filled up with two zero bits: a layout with no blocks.
    z.block_layout = rom.append_data({0x40, 0x64, 0xFC});
    // A well-formed list, there to show that theme 0 gets no background section even when the ROM
    // holds one.
    z.background_layout = rom.append_data({0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF});
    z.enemy_layout = rom.data_cursor;
    rom.append_data(enemy_layout(rom.data_cursor, 0x7C00));
    rom.set_map(0x0A, z);

    LevelHeader f = make_level_header(1, 1, 9);
    f.tile_layout = rom.append_stream(tile_layout(280));
    f.block_layout = rom.append_data({0x40, 0x54, 0xFC});
    Bytes8 block(232);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xFF - i);
    f.background_layout = rom.append_data(block);
    f.enemy_layout = rom.data_cursor;
    // The start marker is 0x80 here and 0x00 in map 05; the expected enemy sections are the same,
    // so the marker must not reach the file.
    rom.append_data(enemy_layout(rom.data_cursor, 0x7D00, 0x80));
    rom.set_map(0x0B, f);

    LevelHeader e = make_level_header(1, 1, 2);
    e.tile_layout = rom.append_stream(tile_layout(280));
    // The full data goes in, so it is the encoder that drops the bits; the test then compares with
    // the masked grid.
    Result<Bytes> blocks = encode_block_layout(every_block_type(), 1, 1);
    e.block_layout = rom.append_data(blocks.value());
    e.background_layout = rom.append_data({0xFF, 0xFF});
    e.enemy_layout = rom.data_cursor;
    rom.append_data(enemy_layout(rom.data_cursor, 0x7D00, 0x80));
    rom.set_map(0x10, e);
    return rom;
}

// A map file with a 28-byte header, written out field by field.
Bytes8 map_file(const Bytes8& fields, const Bytes8& tiles, const Bytes8& blocks, const Bytes8& background,
                const Bytes8& enemies) {
    // Six fixed bytes, twelve bytes of fields and five 16-bit offsets make the 28 bytes at which
    // the tiles start.
    Bytes8 f = {'Z', 'M', 'A', 'P', 0x80, 0x00};
    f.insert(f.end(), fields.begin(), fields.end());
    size_t offsets[5];
    offsets[0] = 28;
    offsets[1] = offsets[0] + tiles.size();
    offsets[2] = offsets[1] + blocks.size();
    offsets[3] = offsets[2] + background.size();
    // The fifth offset is the end of the enemies, which is the file size. Two equal neighbours
    // mean an empty section.
    offsets[4] = offsets[3] + enemies.size();
    for (size_t o : offsets) append_le16(f, uint16_t(o));
    for (const Bytes8* s : {&tiles, &blocks, &background, &enemies}) f.insert(f.end(), s->begin(), s->end());
    return f;
}

// Width, height, the two attribute bytes, then start and end positions in little-endian order. The
// 0x40 in the second byte comes from extra_rows = 1; maps without extra rows have plain 0x01
// there.
const Bytes8 map05_fields = {0x01, 0x41, 0x84, 0x24, 0x23, 0x01, 0x45, 0x00, 0x67, 0x02, 0x89, 0x00};

Bytes8 read_whole(const std::string& path) {
    Bytes8 b;
    // The result is not checked here: a file that could not be read is left to show up as a
    // difference in the caller's comparison.
    read_file(path.c_str(), b);
    return b;
}

// Runs actions directly inside a temporary current directory.
class ExtractMap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        old_cwd = std::filesystem::current_path();
        // extract_map writes to the current directory, so the fixture moves there; TearDown moves
        // back before dir is destroyed.
        std::filesystem::current_path(dir.path);
        cr.run.rom.bytes = build_rom().bytes;
        // The table is made from the ROM bytes, so it has to come after they are set.
        build_map_present_table(cr.run);
    }
    void TearDown() override { std::filesystem::current_path(old_cwd); }

    TempDir dir;
    std::filesystem::path old_cwd;
    CapturedRun cr;
};

TEST_F(ExtractMap, WritesEveryLayoutOfTheMap) {
    extract_map(cr.run, 0x05, 0xFF);
    const Bytes8 expected =
        map_file(map05_fields, tile_layout(280), block_section_all, background_section, enemy_section);
    EXPECT_EQ(read_whole(dir.file("map05.zvm")), expected);
    EXPECT_EQ(expected[20] | expected[21] << 8, 308);  // the hand-built file's own offsets
    // 28 + 280 + 24 + 8 + 15 = 355 bytes.
    EXPECT_EQ(expected[26] | expected[27] << 8, int(expected.size()));

    std::string out = cr.output();
    const std::string lead = "\nWriting map as \"map05.zvm\"...\n\n  COMPRESSED DATA SIZE:   ";
    EXPECT_EQ(out.substr(0, lead.size()), lead) << out;
    EXPECT_NE(out.find("  DECOMPRESSED DATA SIZE: 280 bytes\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_EQ(cr.run.con.errors, 0);
}

TEST_F(ExtractMap, BlockFilterChangesOnlyTheBlockSection) {
    // Filter 0x01 keeps type 1, both the open prize and the hidden one, and drops types 0 and 4.
    extract_map(cr.run, 0x05, 0x01);
    EXPECT_EQ(read_whole(dir.file("map05.zvm")),
              map_file(map05_fields, tile_layout(280), block_section_prizes, background_section, enemy_section));
}

TEST_F(ExtractMap, ThemeZeroAndADamagedEnemyHeader) {
    extract_map(cr.run, 0x0A, 0xFF);
    // Four runs of 128 and one of 48 cover the 560 squares of two screens.
    const Bytes8 no_blocks = {0x7F, 0x7F, 0x7F, 0x7F, 0x2F};
    const Bytes8 expected = map_file({0x02, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, tile_layout(560), no_blocks,
                                     {}, {});
    Bytes8 written = read_whole(dir.file("map0a.zvm"));
    EXPECT_EQ(written, expected);
    ASSERT_GE(written.size(), 28u);
    EXPECT_EQ(get_le16(written, 22), get_le16(written, 24));  // no background
    EXPECT_EQ(get_le16(written, 24), get_le16(written, 26));  // no enemies
    EXPECT_NE(cr.output().find("ERROR: End of enemy header not found. (art_load[3] = 0x7C00)\n"), std::string::npos);
}

TEST_F(ExtractMap, BackgroundBlockForm) {
    extract_map(cr.run, 0x0B, 0xFF);
    Bytes8 block(232);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xFF - i);
    const Bytes8 enemies = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01, 0x05, 0x09, 0x00, 0x02, 0x01, 0x40, 0x00, 0xA0};
    EXPECT_EQ(read_whole(dir.file("map0b.zvm")),
              map_file({0x01, 0x01, 0x09, 0x09, 0, 0, 0, 0, 0, 0, 0, 0}, tile_layout(280), {0x7F, 0x7F, 0x17}, block,
                       enemies));
}

// The block section of map 10 as extraction must write it: the entries of
// every_block_type(true) at squares 0, 3, 6, ... with a run byte 01 (two empty
// squares) between them, 04 where the type 8 square is missing (squares 22 to
// 26), and 204 empty squares after the last entry at square 75.
Bytes8 every_block_type_section() {
    const Bytes8 grid = every_block_type(true);
    Bytes8 s;
    for (size_t i = 0; i < sizeof every_code; ++i) {
        if ((every_code[i] & 0x1F) == 8) continue;
        if (i > 0) s.push_back(i == 9 ? 0x04 : 0x01);
        s.insert(s.end(), grid.begin() + long(i * 3 * 5), grid.begin() + long(i * 3 * 5 + 5));
    }
    // 128 + 76 = 204 empty squares, from 76 to 279.
    s.push_back(0x7F);
    s.push_back(0x4B);
    return s;
}

TEST_F(ExtractMap, EveryBlockTypeAndHiddenBlocks) {
    extract_map(cr.run, 0x10, 0xFF);
    EXPECT_EQ(read_whole(dir.file("map10.zvm")),
              map_file({0x01, 0x01, 0x02, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, tile_layout(280),
                       every_block_type_section(), {0xFF, 0xFF}, enemy_section));
    // The type 8 entry is reported, with a pause, and the file written all the same.
    std::string out = cr.output();
    EXPECT_NE(out.find("\nFound block-type 0x08 at 0x"), std::string::npos) << out;
    EXPECT_NE(out.find("Press any key to continue . . . "), std::string::npos) << out;
}

TEST_F(ExtractMap, AbsentMapTouchesNoFile) {
    // Map 06 has an old file and map 07 has none, so both overwriting and creating would be
    // noticed.
    write_file_atomic(dir.file("map06.zvm").c_str(), {'o', 'l', 'd'});
    extract_map(cr.run, 0x06, 0xFF);
    extract_map(cr.run, 0x07, 0xFF);
    EXPECT_EQ(cr.output(), "ERROR: this map doesn't exist\nPress any key to continue . . . \n"
                           "ERROR: this map doesn't exist\nPress any key to continue . . . \n");
    EXPECT_EQ(read_whole(dir.file("map06.zvm")), (Bytes8{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("map07.zvm")));
}

TEST_F(ExtractMap, ExistingFileIsReplaced) {
    // The old file is longer than the 355 bytes of the new one, so leftover bytes at the end would
    // fail the comparison.
    write_file_atomic(dir.file("map05.zvm").c_str(), Bytes8(1000, 0xEE));
    extract_map(cr.run, 0x05, 0xFF);
    EXPECT_EQ(read_whole(dir.file("map05.zvm")),
              map_file(map05_fields, tile_layout(280), block_section_all, background_section, enemy_section));
}

TEST_F(ExtractMap, OutputThatCannotBeCreatedIsReportedByName) {
    std::filesystem::create_directory(dir.file("map05.zvm"));
    extract_map(cr.run, 0x05, 0xFF);
    // This is the whole output: neither the "Writing map" line nor a size report comes before the
    // error.
    EXPECT_EQ(cr.output(), "ERROR: cannot create file \"map05.zvm\"\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("map05.zvm")));
}

TEST_F(ExtractMap, MapTooLargeForAMapFileIsRefused) {
    RomImage rom = build_rom();
    // The tiles alone would take 67200 bytes, more than a 16-bit offset can express.
    LevelHeader big = make_level_header(20, 12, 1);  // 67200 squares
    big.tile_layout = rom.append_stream({});
    rom.set_map(0x20, big);
    cr.run.rom.bytes = rom.bytes;
    // The table from SetUp describes the earlier ROM, in which map 20 is absent; without this call
    // the test would not get as far as the size.
    build_map_present_table(cr.run);
    extract_map(cr.run, 0x20, 0xFF);
    EXPECT_NE(cr.output().find("ERROR: "), std::string::npos);
    EXPECT_NE(cr.output().find("map20.zvm"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("map20.zvm")));
}

// The whole program, as a user runs it.
TEST(RomsmithMap, WritesTheMapFileWithAndWithoutBlockFilter) {
    TempDir dir;
    ASSERT_TRUE(build_rom().save(dir.file("rom.bin")));
    struct Case {
        std::vector<std::string> args;
        Bytes8 blocks;
    };
    const Case cases[] = {
        {{"rom.bin", "-map", "05"}, block_section_all},
        {{"rom.bin", "-map", "05", "-block", "01"}, block_section_prizes},
        {{"rom.bin", "-block", "1", "-map", "5"}, block_section_prizes},
        {{"rom.bin", "-map", "05", "-block", "FF"}, block_section_all},
    };
    for (const auto& c : cases) {
        // Removed before each run, so that a run that writes nothing cannot pass on the file of
        // the case before.
        std::filesystem::remove(dir.file("map05.zvm"));
        ProgramResult r = run_program(romsmith_path(), c.args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("\nWriting map as \"map05.zvm\"...\n\n"), std::string::npos) << r.out;
        EXPECT_EQ(read_whole(dir.file("map05.zvm")),
                  map_file(map05_fields, tile_layout(280), c.blocks, background_section, enemy_section))
            << c.args.back();
    }
}

}  // namespace
