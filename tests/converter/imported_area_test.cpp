// The level tables of an imported ROM: once every reference of the program's
// pointer patch list points at the import's area, the level headers, the
// level order and the map-present table are read from there; otherwise from
// the game's own tables. Level names and bonuses stay where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/extract_map.h"
#include "converter/import.h"
#include "converter/level_report.h"
#include "rom/cartridge.h"
#include "rom/enemy_codec.h"
#include "tests/support/console_capture.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

namespace {

enum class Refs { original, imported, mixed, none };

// A ROM image whose original tables hold map 0x00 for every level and no map
// at all, and whose area at 0x100000 holds, as an import lays it out, map
// 0x4A (theme 3, 2 x 1 screens) as its only map and the import's level order.
RomImage image_with_area(Refs refs) {
    RomImage img(import_base + 0x400);
    img.set_named_level_count(1);
    img.set_level_name(0, {0x6D, 0x69, 0x73, 0x74, 0xFF}, 0);
    img.set_bonuses(0, 7, 30);
    img.put_pointer(import_base + 4, import_level_order_at);
    img.put_bytes(import_level_order_at, std::vector<uint8_t>(import_level_order, import_level_order + 108));
    img.put_word(import_map_pointers + 2u * 0x4A, 0x170);
    LevelHeader h = make_level_header(2, 1, 3);
    h.start_x = 0x1234;
    const auto raw = level_header_bytes(h);
    img.put_bytes(import_headers_at, std::vector<uint8_t>(raw.begin(), raw.end()));
    size_t n = 0;
    for (const PointerPatch& p : import_pointer_patches) {
        const uint32_t original = level_data_base + (p.value - import_base);
        switch (refs) {
        case Refs::original: img.put_pointer(p.offset, original); break;
        case Refs::imported: img.put_pointer(p.offset, p.value); break;
        case Refs::mixed: img.put_pointer(p.offset, n++ == 5 ? original : p.value); break;
        case Refs::none: img.put_pointer(p.offset, 0); break;
        }
    }
    return img;
}

std::string report(const RomImage& img, uint8_t level) {
    ::Run run;
    ConsoleCapture capture(run.con);
    run.rom.bytes = img.bytes;
    report_level(run, level);
    return capture.str();
}

}  // namespace

TEST(ImportedArea, TheReferencesDecideWhichTablesAreRead) {
    struct Case {
        Refs refs;
        ProgramReferences found;
        uint32_t base;
    };
    const Case cases[] = {
        {Refs::original, ProgramReferences::original, level_data_base},
        {Refs::imported, ProgramReferences::imported, import_base},
        {Refs::mixed, ProgramReferences::other, level_data_base},
        {Refs::none, ProgramReferences::other, level_data_base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.refs));
        const RomImage img = image_with_area(c.refs);
        EXPECT_EQ(program_references(img.bytes), c.found);
        EXPECT_EQ(played_level_data_base(img.bytes), c.base);
        ::Run run;
        run.rom.bytes = img.bytes;
        build_map_present_table(run);
        const bool imported = c.base == import_base;
        EXPECT_EQ(map_exists(run, 0x4A), imported);
        RomReader reads(img.bytes);
        EXPECT_EQ(level_header_offset(reads, 0x4A), imported ? import_headers_at : RomImage::absent_header_at);
        EXPECT_EQ(load_level_header(reads, 0x4A).start_x, imported ? 0x1234 : 0);
        EXPECT_FALSE(reads.past_end);
    }
    // A file too short to hold the patch list holds no references, and
    // looking for them is no read past its end.
    EXPECT_EQ(program_references(std::vector<uint8_t>(0x1000, 0)), ProgramReferences::other);
}

TEST(ImportedArea, AZeroMapPointerMeansTheMapDoesNotExist) {
    // In the import's area every map but 0x4A has the pointer 0, which points
    // at the base: bytes 2 and 3 there (0 and 0) agree like a header's theme
    // copies would, yet no such map exists.
    const RomImage img = image_with_area(Refs::imported);
    ASSERT_EQ(img.byte_at(import_base + 2), img.byte_at(import_base + 3));
    ::Run run;
    run.rom.bytes = img.bytes;
    build_map_present_table(run);
    int present = 0;
    for (int m = 0; m < map_count; ++m) present += map_exists(run, uint8_t(m));
    EXPECT_EQ(present, 1);
    RomReader reads(img.bytes);
    EXPECT_FALSE(map_has_level_header(reads, 0x00));
    EXPECT_TRUE(map_has_level_header(reads, 0x4A));

    ConsoleCapture capture(run.con);
    extract_map(run, 0x00, 0xFF);
    EXPECT_EQ(capture.str(), "ERROR: this map doesn't exist\nPress any key to continue . . . \n");
}

TEST(ImportedArea, TheReportReadsTheImportedOrderAndHeaderButKeepsNamesAndBonuses) {
    const std::string imported = report(image_with_area(Refs::imported), 0);
    EXPECT_NE(imported.find("NAME:          Mist\n"), std::string::npos) << imported;
    EXPECT_NE(imported.find("PATH BONUS:    7000 points\nSPEED BONUS:   30 seconds\n"), std::string::npos);
    EXPECT_NE(imported.find("MAP:           0x4A\n"), std::string::npos) << imported;
    EXPECT_NE(imported.find("MAP THEME:     hill (0x3)\n"), std::string::npos) << imported;
    EXPECT_NE(imported.find("START X:       0x1234 px\n"), std::string::npos) << imported;
    EXPECT_EQ(imported.find("WARNING"), std::string::npos) << imported;

    // The same image with the original references reports the original
    // tables: level 0 plays map 0x00, which they do not hold.
    const std::string original = report(image_with_area(Refs::original), 0);
    EXPECT_NE(original.find("NAME:          Mist\n"), std::string::npos) << original;
    EXPECT_NE(original.find("MAP:           0x00\n"), std::string::npos) << original;
    EXPECT_NE(original.find("WARNING: map 0x00 does not exist"), std::string::npos) << original;

    // Level 1 plays map 0x4B, which has no level header in the import's area.
    const std::string absent = report(image_with_area(Refs::imported), 1);
    EXPECT_NE(absent.find("MAP:           0x4B\n"), std::string::npos) << absent;
    EXPECT_NE(absent.find("WARNING: map 0x4B does not exist"), std::string::npos) << absent;
}

TEST(EnemyHeader, TheMissingEndMarkIsFollowedByTheMapAndTheOffset) {
    struct Case {
        uint16_t end_mark;
        uint8_t marker;
        const char* lines;
    };
    const Case cases[] = {
        {0x7C00, 0x80, "ERROR: End of enemy header not found. (art_load[3] = 0x7C00)\nmap 0x05: enemy header at ROM offset 0x041000\n"},
        {0x7D00, 0x03, "ERROR: Expected 0x80 or 0x00 to start enemy layout data. (i = 0x03)\n"},
        {0x7D00, 0x80, ""},
    };
    for (const Case& c : cases) {
        RomImage img;
        LevelHeader h = make_level_header(1, 1, 0);
        std::vector<uint8_t> enemies(16, 0);
        enemies[14] = uint8_t(c.end_mark >> 8);
        enemies[15] = uint8_t(c.end_mark);
        enemies.push_back(c.marker);
        enemies.push_back(0);
        h.enemy_layout = img.append_data(enemies);
        img.put_pointer(h.enemy_layout, h.enemy_layout + enemy_rom_header_size);
        h.tile_layout = img.append_stream(std::vector<uint8_t>(280, 1));
        h.block_layout = img.append_data({0x40, 0x54, 0xFC});  // no blocks
        img.set_map(0x05, h);
        TempDir dir;
        ASSERT_TRUE(img.save(dir.file("rom.bin")));
        ProgramResult r = run_program(romsmith_path(), {"rom.bin", "-map", "05"}, dir.path);
        const std::string tail = "\n  RATIO:";
        const size_t report_end = r.out.find("\n\n", r.out.find(tail));
        ASSERT_NE(report_end, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(report_end + 2), c.lines) << r.out;
    }
}
