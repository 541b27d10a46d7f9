// -import: map files back into a test-built ROM, read back with a test-side
// reader of the rebuilt tables; damaged map files leave the ROM untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/import.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "tests/support/console_capture.h"
#include "tests/support/old_form_map.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

namespace {

void put_block(MapFile& mf, size_t square, uint8_t type, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0,
               uint8_t d4 = 0) {
    const uint8_t entry[5] = {type, d1, d2, d3, d4};
    for (size_t i = 0; i < 5; ++i) mf.blocks[square * 5 + i] = entry[i];
}

// A map with tiles, blocks of several kinds, a background of the theme's
// form and two enemies. Theme 3 has the 232-byte background, theme 1 the list.
MapFile test_map(uint8_t width, uint8_t height_byte, uint8_t theme, uint8_t seed) {
    MapFile mf;
    mf.width = width;
    mf.height_byte = height_byte;
    mf.attr1 = uint8_t(0x80 | theme);
    mf.attr2 = uint8_t(0x10 | theme);
    mf.start_x = uint16_t(0x28 + seed);
    mf.start_y = 0xB0;
    mf.end_x = uint16_t(width * 320 - 40);
    mf.end_y = 0x70;
    const size_t g = mf.grid_size();
    const size_t cols = size_t(width) * 20;
    mf.tiles.assign(g, 0);
    for (size_t i = 0; i < g; ++i) {
        size_t y = i / cols, x = i % cols;
        if (y >= size_t(mf.height()) * 14 - 2) mf.tiles[i] = uint8_t(0x10 + x % 3);
        else if (y % 6 == 3 && (x + seed) % 9 < 5) mf.tiles[i] = 0x22;
        else if ((x * 7 + y * 3 + seed) % 23 == 0) mf.tiles[i] = uint8_t(seed + x);
    }
    mf.blocks.assign(g * block_entry_size, 0);
    put_block(mf, 3, 0x80);                   // rock
    for (size_t s = 30; s < 34; ++s) put_block(mf, s, 0x82);  // a run of ice
    put_block(mf, cols + 5, 0x81, 0x13);      // prize, disguised
    put_block(mf, cols + 9, 0x83, 0x10, 0x20, 0x03, 0x40);  // ghost
    put_block(mf, 2 * cols + 1, 0x84, 0x05, 0x60, 0x01, 0x01);  // telepad
    put_block(mf, 3 * cols + 7, 0x8A, 0x05);  // vanishing with cannons
    put_block(mf, 4 * cols + 2, 0xA0);        // hidden rock
    if (theme == 3) {
        mf.background.assign(background_block_form_size, 0);
        for (size_t i = 0; i < mf.background.size(); ++i) mf.background[i] = uint8_t(i * 3 + seed);
    } else {
        mf.background = {0x00, 0x07, 0x00, 0x40, 0x00, 0x20, 0x00, 0x08, 0x01, 0x00, 0x00, 0x30, 0xFF, 0xFF};
    }
    mf.enemies = {0x12, 0x34, 0x56, 0x78, 0x9A, seed, 0x02,
                  0x03, 0x00, 0x00, 0x14, 0x01, 0x00, 0x00, 0x80,
                  0x05, 0x01, 0x00, 0x02, 0x02, 0x40, 0x00, 0x60};
    return mf;
}

Bytes map_file_bytes(const MapFile& mf, int header_size = map_header_size_five_words) {
    Result<Bytes> out = write_map_file(mf, header_size);
    EXPECT_TRUE(out) << out.message();
    return out ? out.value() : Bytes();
}

void write_map(const TempDir& dir, uint8_t map, const Bytes& bytes) {
    ASSERT_TRUE(write_file_atomic(dir.file(map_file_name(map)).c_str(), bytes));
}

// A 1 MiB cartridge image whose program area has recognisable contents.
RomImage test_rom(uint32_t size = 0x100000) {
    RomImage img(size);
    for (uint32_t i = 0x200; i < 0x40000; i += 2) img.put_word(i, uint16_t(i * 7));
    // The program's references to the game's level data, where the import redirects them.
    for (const PointerPatch& p : import_pointer_patches)
        img.put_pointer(p.offset, level_data_base + (p.value - import_base));
    return img;
}

uint16_t word(const Bytes& rom, uint32_t at) { return uint16_t(rom[at] << 8 | rom[at + 1]); }
uint32_t pointer(const Bytes& rom, uint32_t at) { return uint32_t(word(rom, at)) << 16 | word(rom, at + 2); }

// The checksum computed here, apart from the converter's code.
uint16_t independent_checksum(const Bytes& rom) {
    uint32_t sum = 0;
    for (size_t i = 0x200; i < rom.size(); i += 2) sum += uint32_t(rom[i] << 8 | rom[i + 1]);
    return uint16_t(sum & 0xFFFF);
}

// Checks a map's level header and layouts in the rebuilt area against its map file.
void expect_map_imported(const Bytes& rom, uint8_t map, const MapFile& mf) {
    SCOPED_TRACE("map " + std::to_string(map));
    const uint32_t header = import_base + word(rom, import_map_pointers + 2u * map);
    ASSERT_NE(word(rom, import_map_pointers + 2u * map), 0);
    EXPECT_EQ(rom[header], mf.width);
    EXPECT_EQ(rom[header + 1], mf.height_byte);
    EXPECT_EQ(rom[header + 2], mf.attr1);
    EXPECT_EQ(rom[header + 3], mf.attr2);
    EXPECT_EQ(word(rom, header + 4), mf.start_x);
    EXPECT_EQ(word(rom, header + 6), mf.start_y);
    EXPECT_EQ(word(rom, header + 8), mf.end_x);
    EXPECT_EQ(word(rom, header + 10), mf.end_y);
    const uint32_t tiles = pointer(rom, header + 12), blocks = pointer(rom, header + 16);
    const uint32_t background = pointer(rom, header + 20), enemies = pointer(rom, header + 24);
    for (uint32_t at : {tiles, blocks, background, enemies}) EXPECT_EQ(at % 2, 0u);

    ::Run run;
    ConsoleCapture capture(run.con);
    run.rom.bytes = rom;
    EXPECT_EQ(decompress(run.rom.bytes, tiles, uint32_t(mf.grid_size())).bytes, mf.tiles);
    EXPECT_EQ(decode_block_grid(run.rom.bytes, blocks, mf.width, mf.height(), 0xFF).grid, mf.blocks);
    EXPECT_EQ(run.con.errors, 0);

    if (mf.background.size() == background_block_form_size) {
        EXPECT_EQ(Bytes(rom.begin() + background, rom.begin() + background + 232), mf.background);
    } else {
        EXPECT_EQ(Bytes(rom.begin() + background, rom.begin() + background + long(mf.background.size())),
                  mf.background);
    }
    // Enemy header: data pointer, four zero bytes, art_load words, end mark; then the data.
    EXPECT_EQ(pointer(rom, enemies), enemies + 16);
    EXPECT_EQ(pointer(rom, enemies + 4), 0u);
    EXPECT_EQ(Bytes(rom.begin() + enemies + 8, rom.begin() + enemies + 14), Bytes(mf.enemies.begin(), mf.enemies.begin() + 6));
    EXPECT_EQ(word(rom, enemies + 14), 0x7D00);
    EXPECT_EQ(rom[enemies + 16], 0x80);
    EXPECT_EQ(rom[enemies + 17], mf.enemies[6]);
    EXPECT_EQ(Bytes(rom.begin() + enemies + 18, rom.begin() + enemies + 18 + 8 * mf.enemies[6]),
              Bytes(mf.enemies.begin() + 7, mf.enemies.end()));
}

ProgramResult import(const TempDir& dir) { return run_program(romsmith_path(), {"rom.bin", "-import"}, dir.path); }

// The name romsmith gives itself in its texts: the Windows build's has ".exe".
std::string romsmith_name() {
    const std::string path = romsmith_path();
    const bool windows = path.size() >= 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
    return windows ? "romsmith.exe" : "romsmith";
}

Bytes read_rom(const TempDir& dir) {
    Bytes b;
    EXPECT_TRUE(read_file(dir.file("rom.bin").c_str(), b));
    return b;
}

}  // namespace

TEST(Import, OneMapIntoA1MiBRom) {
    TempDir dir;
    RomImage img = test_rom();
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    MapFile mf = test_map(3, 0x42, 3, 1);
    write_map(dir, 0x05, map_file_bytes(mf));

    ProgramResult r = import(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    Bytes rom = read_rom(dir);
    ASSERT_EQ(rom.size(), 0x200000u);

    // The rebuilt tables.
    EXPECT_EQ(pointer(rom, import_base), 0u);
    EXPECT_EQ(pointer(rom, import_base + 4), 0x100104u);
    for (int m = 0; m < map_count; ++m) EXPECT_EQ(word(rom, import_map_pointers + 2u * m), m == 5 ? 0x170 : 0) << m;
    EXPECT_EQ(Bytes(rom.begin() + 0x100104, rom.begin() + 0x100170),
              Bytes(std::begin(import_level_order), std::end(import_level_order)));
    EXPECT_EQ(rom[0x100104 + 0x69], 0x09);
    EXPECT_EQ(word(rom, 0x100104 + 106), 0xFFFF);
    EXPECT_EQ(pointer(rom, 0x100170 + 12), 0x10018Cu);  // the tile layout right behind the one header
    expect_map_imported(rom, 0x05, mf);

    // The program's references, the cartridge header, the padding.
    for (uint32_t at : {0x690u, 0x6B8u, 0x11A50u, 0x19AF8u}) EXPECT_EQ(pointer(rom, at), 0x100000u) << at;
    for (uint32_t at : {0x236Cu, 0xBCD2u, 0x11A38u, 0x11AC8u, 0x11D6Eu, 0x11DE0u, 0x14C3Cu, 0x19AE0u, 0x3051Au,
                        0x3075Cu, 0x307E4u})
        EXPECT_EQ(pointer(rom, at), 0x100004u) << at;
    for (uint32_t at : {0x11A44u, 0x19AECu}) EXPECT_EQ(pointer(rom, at), 0x100008u) << at;
    EXPECT_EQ(pointer(rom, 0x1A4), 0x1FFFFFu);
    EXPECT_EQ(word(rom, 0x18E), independent_checksum(rom));
    EXPECT_EQ(rom[0x1FFFFF], 0xFF);
    EXPECT_EQ(Bytes(rom.begin() + 0x100, rom.begin() + 0x104), (Bytes{'S', 'E', 'G', 'A'}));
    EXPECT_EQ(word(rom, 0x1000), uint16_t(0x1000 * 7));
    // The old level data stays where it was.
    EXPECT_EQ(Bytes(rom.begin() + level_data_base, rom.begin() + 0x41000),
              Bytes(img.bytes.begin() + level_data_base, img.bytes.begin() + 0x41000));

    // What it printed: each layout's offset and length, the offsets as stored.
    const uint32_t header = 0x100170;
    std::string expected = "map05.zvm\nstarting level\npointer to level order\nmap pointers\nlevel order\nlevel data\n"
                           "  appending map 0x05...\n";
    const char* names[4] = {"tile", "block", "background", "enemy"};
    for (int l = 0; l < 4; ++l) {
        uint32_t at = pointer(rom, header + 12 + 4u * uint32_t(l));
        uint32_t next = l < 3 ? pointer(rom, header + 16 + 4u * uint32_t(l)) : 0;
        char line[80];
        size_t length = l == 0 ? compress(mf.tiles).size() : l == 2 ? 232 : l == 3 ? 18 + 16 : next - at;
        if (l == 1) {
            // The block layout may have been padded by one byte.
            std::snprintf(line, sizeof line, "    - block layout (0x%06X, 0x", at);
            size_t found = r.out.find(line);
            ASSERT_NE(found, std::string::npos) << r.out;
            length = std::stoul(r.out.substr(found + std::string(line).size(), 4), nullptr, 16);
            EXPECT_EQ(at + length + (length & 1), next);
        }
        std::snprintf(line, sizeof line, "    - %s layout (0x%06X, 0x%04X)\n", names[l], at, unsigned(length));
        expected += line;
    }
    expected += "level headers\npointers\n\nadjusting file size...\nfixing checksum...\nfreeing data...\ndone!\n";
    // Every level but 0x33, which plays map 0x05, lacks its map, but the ROM
    // could play none of them before: no level lost its map, nothing is said.
    EXPECT_EQ(r.out, expected);
}

TEST(Import, SeveralMapsEditorAndConverterFormsAndTwice) {
    TempDir dir;
    RomImage img = test_rom();
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    const MapFile a = test_map(1, 0x01, 1, 2), b = test_map(4, 0x81, 3, 3), c = test_map(2, 0x02, 1, 4);
    write_map(dir, 0x00, map_file_bytes(a));
    write_map(dir, 0x2C, map_file_bytes(b, map_header_size_six_words));
    write_map(dir, 0x7D, map_file_bytes(c));
    ProgramResult r = import(dir);
    ASSERT_EQ(r.status, 0) << r.out;
    Bytes once = read_rom(dir);
    EXPECT_EQ(word(once, import_map_pointers + 0x00), 0x170);
    EXPECT_EQ(word(once, import_map_pointers + 2 * 0x2C), 0x18C);
    EXPECT_EQ(word(once, import_map_pointers + 2 * 0x7D), 0x1A8);
    expect_map_imported(once, 0x00, a);
    expect_map_imported(once, 0x2C, b);
    expect_map_imported(once, 0x7D, c);
    EXPECT_EQ(word(once, 0x18E), independent_checksum(once));

    // The same map in the converter's 28-byte form gives the same ROM.
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    write_map(dir, 0x2C, map_file_bytes(b, map_header_size_five_words));
    ASSERT_EQ(import(dir).status, 0);
    EXPECT_EQ(read_rom(dir), once);

    // And so does the old form with its 26-byte header and 6-byte block records.
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    write_map(dir, 0x2C, old_form_map_file(b));
    const ProgramResult old_form = import(dir);
    ASSERT_EQ(old_form.status, 0) << old_form.out;
    EXPECT_EQ(read_rom(dir), once);

    // Importing again over the imported ROM rewrites the same bytes.
    ASSERT_EQ(import(dir).status, 0);
    EXPECT_EQ(read_rom(dir), once);
}

TEST(Import, A2MiBRomKeepsItsLengthAndItsBytesBehindTheLevelData) {
    TempDir dir;
    RomImage img = test_rom(0x200000);
    for (uint32_t at = 0x180000; at < 0x180100; ++at) img.put_byte(at, uint8_t(at));
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    write_map(dir, 0x01, map_file_bytes(test_map(2, 0x01, 1, 5)));
    ASSERT_EQ(import(dir).status, 0);
    Bytes rom = read_rom(dir);
    ASSERT_EQ(rom.size(), 0x200000u);
    EXPECT_EQ(pointer(rom, 0x1A4), 0x1FFFFFu);
    for (uint32_t at = 0x180000; at < 0x180100; ++at) ASSERT_EQ(rom[at], uint8_t(at));
    EXPECT_EQ(word(rom, 0x18E), independent_checksum(rom));
}

TEST(Import, ShortRomGrowsWithZerosThenPadding) {
    TempDir dir;
    RomImage img = test_rom(0x80000);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    write_map(dir, 0x01, map_file_bytes(test_map(1, 0x01, 1, 6)));
    ASSERT_EQ(import(dir).status, 0);
    Bytes rom = read_rom(dir);
    ASSERT_EQ(rom.size(), 0x200000u);
    EXPECT_EQ(rom[0x80000], 0x00);  // the gap before the new level data
    EXPECT_EQ(rom[0xFFFFF], 0x00);
    EXPECT_EQ(rom[0x1FFFFF], 0xFF);  // the padding behind it
}

TEST(Import, DamagedMapFilesLeaveTheRomUnchanged) {
    const MapFile good = test_map(2, 0x01, 1, 7);
    const Bytes good_bytes = map_file_bytes(good);
    Bytes bad_magic = good_bytes;
    bad_magic[0] = 'X';
    Bytes bad_version = good_bytes;
    bad_version[5] = 1;
    Bytes truncated(good_bytes.begin(), good_bytes.end() - 9);
    Bytes header_only(good_bytes.begin(), good_bytes.begin() + 20);
    MapFile too_wide = test_map(47, 0x01, 1, 8);
    MapFile huge_grid = test_map(24, 0x02, 1, 8);
    // The game would read a plain list starting with the header mark as a list header.
    MapFile header_mark_piece = test_map(2, 0x01, 1, 7);
    header_mark_piece.background[0] = 0x80;
    header_mark_piece.background[1] = 0x00;
    struct Case {
        const char* name;
        Bytes file;
        const char* problem;  // what the message says after the file's name, when it is ours to check
    };
    const Case cases[] = {
        {"magic", bad_magic, ""},
        {"version", bad_version, ""},
        {"truncated enemies", truncated, ""},
        {"header only", header_only, ""},
        {"empty", {}, ""},
        {"47 screens", map_file_bytes(too_wide), ""},
        {"48 screens", map_file_bytes(huge_grid), ""},
        {"first background piece word is the header mark", map_file_bytes(header_mark_piece),
         "background layout: first piece word 0x8000 would be read as a list header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RomImage img = test_rom();
        ASSERT_TRUE(img.save(dir.file("rom.bin")));
        write_map(dir, 0x01, good_bytes);
        write_map(dir, 0x02, c.file);
        write_map(dir, 0x03, good_bytes);
        ProgramResult r = import(dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(std::string("ERROR: cannot import the map file \"map02.zvm\": ") + c.problem),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("map01.zvm\"", 0), std::string::npos);
        EXPECT_EQ(r.out.find("starting level"), std::string::npos);
        EXPECT_EQ(read_rom(dir), img.bytes);
    }
}

TEST(Import, CartridgeChecksum) {
    Bytes rom(0x204, 0);
    rom[0x200] = 0xFF;
    rom[0x201] = 0xFF;
    rom[0x202] = 0x00;
    rom[0x203] = 0x03;
    rom[0x18E] = 0x55;  // before 0x200: not counted
    EXPECT_EQ(cartridge_checksum(rom.data(), rom.size()), 0x0002);
    EXPECT_EQ(cartridge_checksum(rom.data(), 0x200), 0);
}

TEST(Import, RewritesTheFileBehindALinkAndKeepsItsPermissions) {
    namespace fs = std::filesystem;
    if (!program_runner().empty()) GTEST_SKIP() << "links and POSIX permission bits are set up on POSIX only";
    TempDir dir;
    RomImage img = test_rom();
    ASSERT_TRUE(img.save(dir.file("real.bin")));
    fs::permissions(dir.file("real.bin"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.bin", dir.file("rom.bin"));
    write_map(dir, 0x01, map_file_bytes(test_map(1, 0x01, 1, 9)));
    ASSERT_EQ(import(dir).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("rom.bin")));
    EXPECT_EQ(fs::file_size(dir.file("real.bin")), 0x200000u);
    EXPECT_EQ(fs::status(dir.file("real.bin")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Map files are read whatever the case of their names (map2E.zvm, as the
// import's own list prints it, is map 0x2E); other names are no map file.
TEST(Import, ReadsMapFilesNamedInAnyCase) {
    TempDir dir;
    ASSERT_TRUE(test_rom().save(dir.file("rom.bin")));
    const Bytes file = map_file_bytes(test_map(1, 0x01, 1, 3));
    write_map(dir, 0x01, file);
    for (const char* name : {"map2E.zvm", "MAP0A.ZVM", "map7E.ZVM", "map2e.zvm.bak", "mapXY.ZVM"})
        ASSERT_TRUE(write_file_atomic(dir.file(name).c_str(), file));

    ProgramResult r = import(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("map01.zvm\nmap0A.zvm\nmap2E.zvm\nstarting level\n", 0), 0u) << r.out;
    const Bytes rom = read_rom(dir);
    for (unsigned m : {0x01u, 0x0Au, 0x2Eu}) EXPECT_NE(word(rom, import_map_pointers + 2u * m), 0) << m;
    EXPECT_EQ(word(rom, import_map_pointers + 2u * 0x02), 0);
}

// Levels of the level order whose map has no map file get no level header in
// the rebuilt data: the import says how many levels the ROM could play before
// and cannot now, names the first few, and still imports the rest. Levels the
// ROM could not play before are not counted.
TEST(Import, WarnsOfLevelsThatLostTheirMap) {
    // The maps that levels 0x02 and 0x69 play, in the level order every import
    // writes; level 0x23 plays map 0x5C, which the ROM does not hold.
    const uint8_t map_of_level_02 = 0x2D, map_of_level_69 = 0x09, map_of_level_23 = 0x5C;
    struct Case {
        const char* name;
        std::vector<uint8_t> left_out;
        const char* warning;  // "" for none
    };
    const std::string remedy = "To import every map, run \"" + romsmith_name() +
                               " <original ROM> -all\" in this folder first (it keeps\n"
                               "the map files you edited and adds the others), then import into a fresh copy of "
                               "that ROM.\n";
    const std::string two = "\nWARNING: 2 levels can no longer be played: their maps had no map file in this folder.\n"
                            "  level 02 Mist (map 2D)\n"
                            "  level 69 Bonus (map 09)\n" +
                            remedy;
    const std::string one = "\nWARNING: 1 level can no longer be played: its map had no map file in this folder.\n"
                            "  level 69 Bonus (map 09)\n" +
                            remedy;
    const Case cases[] = {
        {"two levels without their map", {map_of_level_02, map_of_level_69}, two.c_str()},
        {"one level", {map_of_level_69}, one.c_str()},
        {"every level has its map", {}, ""},
        {"a level the ROM could not play before", {map_of_level_23}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The ROM plays the import's level order and holds the maps of levels
        // 0x02 and 0x69 only; level 0x02 has a name of its own.
        RomImage img = test_rom();
        for (int level = 0; level < level_count; ++level) img.set_level_map(uint8_t(level), import_level_order[level]);
        img.set_map(map_of_level_02, make_level_header(1, 1, 1));
        img.set_map(map_of_level_69, make_level_header(1, 1, 1));
        img.set_named_level_count(3);
        img.set_level_name(2, {0x6D, 0x69, 0x73, 0x74, 0xFF}, 0);
        img.set_shared_level_name({0x62, 0x6F, 0x6E, 0x75, 0x73, 0xFF}, 0);
        ASSERT_TRUE(img.save(dir.file("rom.bin")));
        const Bytes file = map_file_bytes(test_map(1, 0x01, 1, 3));
        // Every map but those left out, including maps that no level plays.
        for (int m = 0; m < map_count; ++m)
            if (std::find(c.left_out.begin(), c.left_out.end(), m) == c.left_out.end()) write_map(dir, uint8_t(m), file);

        ProgramResult r = import(dir);
        EXPECT_EQ(r.status, 0) << r.out;
        // The warning comes last, after "done!".
        const size_t done = r.out.find("\ndone!\n");
        ASSERT_NE(done, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(done + 7), c.warning);
        EXPECT_EQ(r.out.find("WARNING") == std::string::npos, !*c.warning) << r.out;
        Bytes rom = read_rom(dir);
        const bool has_02 = std::find(c.left_out.begin(), c.left_out.end(), map_of_level_02) == c.left_out.end();
        EXPECT_EQ(word(rom, import_map_pointers + 2u * map_of_level_02) != 0, has_02);
    }
}
