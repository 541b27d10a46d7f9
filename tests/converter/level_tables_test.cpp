// The level tables: header fields, the map-present table, level names and
// the -info report, on synthetic ROM images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "converter/level_report.h"
#include "tests/support/console_capture.h"
#include "tests/support/rom_image.h"

using Bytes = std::vector<uint8_t>;

// The 28 bytes hold big-endian numbers, so 0x01 0x20 is a start_x of 0x0120. Some bytes carry two
// fields: 0x43 gives height 3 and extra_rows 1, 0x83 the chase bit 0x80 and theme 3, 0x33 weather
// 3 and theme 3 again.
TEST(LevelHeader, FieldsFromTheRomBytesAndBack) {
    const Bytes raw = {0x05, 0x43, 0x83, 0x33, 0x01, 0x20, 0x00, 0x90, 0x0A, 0x10, 0x01, 0x40,
                       0x00, 0x09, 0x92, 0xE4, 0x00, 0x0A, 0x00, 0x02, 0x00, 0x0B, 0x12, 0x34,
                       0x00, 0x0C, 0xAB, 0xCE};
    LevelHeader h = parse_level_header(raw.data());
    EXPECT_EQ(h.width, 5);
    EXPECT_EQ(h.height, 3);
    EXPECT_EQ(h.extra_rows, 1);
    EXPECT_EQ(h.map_theme(), 3);
    EXPECT_EQ(h.weather(), 3);
    EXPECT_TRUE(h.chase());
    EXPECT_EQ(h.start_x, 0x0120);
    EXPECT_EQ(h.start_y, 0x0090);
    EXPECT_EQ(h.end_x, 0x0A10);
    EXPECT_EQ(h.end_y, 0x0140);
    EXPECT_EQ(h.tile_layout, 0x000992E4u);
    EXPECT_EQ(h.block_layout, 0x000A0002u);
    EXPECT_EQ(h.background_layout, 0x000B1234u);
    EXPECT_EQ(h.enemy_layout, 0x000CABCEu);
    // The grid size is derived, not read: 5 * 3 screens of 280 squares make 4200. A screen is 320
    // x 224 px, thus 20 x 14 squares of 16 px.
    EXPECT_EQ(h.grid_size, 5 * 3 * 280);  // extra rows not counted
    // Writing the header back must give the same bytes, so a bit that the parser dropped or the
    // writer misplaced shows up here even if no field check covers it.
    auto back = level_header_bytes(h);
    EXPECT_EQ(Bytes(back.begin(), back.end()), raw);
}

// 20 x 12 screens are 67200 squares, which is over 65535: grid_size keeps 67200 - 65536 = 1664,
// while grid_squares() returns the full number. Code that needs the true count of a large map must
// use the latter.
TEST(LevelHeader, GridSizeWrapsAt16BitsButTheSquareCountDoesNot) {
    LevelHeader h = make_level_header(47, 1, 1);
    EXPECT_EQ(h.grid_squares(), 47u * 280u);
    LevelHeader big = make_level_header(20, 12, 1);
    EXPECT_EQ(big.grid_squares(), 67200u);
    EXPECT_EQ(big.grid_size, uint16_t(67200));
}

TEST(LevelTables, LoadsHeadersThroughTheMapPointers) {
    RomImage img;
    LevelHeader h = make_level_header(3, 2, 7);
    h.start_x = 0x40;
    h.tile_layout = 0x41234;
    uint32_t at = img.set_map(0x21, h);
    ::Run run;
    run.rom.bytes = img.bytes;
    RomReader reads(run.rom.bytes);
    // set_map returns where it put the header, so this checks the pointer lookup on its own before
    // the load below depends on it.
    EXPECT_EQ(level_header_offset(reads, 0x21), at);
    LevelHeader got = load_level_header(reads, 0x21);
    EXPECT_EQ(got.map, 0x21);
    EXPECT_EQ(got.width, 3);
    EXPECT_EQ(got.start_x, 0x40);
    EXPECT_EQ(got.tile_layout, 0x41234u);
    EXPECT_EQ(got.grid_size, 3 * 2 * 280);
    EXPECT_FALSE(reads.past_end);
}

TEST(LevelTables, MapPresentTableComparesTheThemeCopies) {
    RomImage img;
    img.set_map(0x00, make_level_header(1, 1, 1));
    img.set_map(0x05, make_level_header(2, 1, 10));
    LevelHeader differs = make_level_header(1, 1, 4);
    differs.attributes[0] = 0x85;  // chase bit, theme copy 5 != 4
    img.set_map(0x06, differs);
    // Only the low four bits of the two attribute bytes are compared: 0x82 and 0x32 both hold
    // theme 2, so this map is present although the bytes differ.
    LevelHeader high_bits_only = make_level_header(1, 1, 2);
    high_bits_only.attributes[0] = 0x82;
    high_bits_only.attributes[1] = 0x32;  // weather bits do not count
    img.set_map(0x7D, high_bits_only);
    ::Run run;
    run.rom.bytes = img.bytes;
    build_map_present_table(run);
    // The loop covers the whole table, so maps that were never set must come out absent too, as
    // must map 0x06 with its differing copies.
    for (int m = 0; m < map_count; ++m) {
        bool expected = m == 0x00 || m == 0x05 || m == 0x7D;
        EXPECT_EQ(map_exists(run, uint8_t(m)), expected) << m;
    }
    EXPECT_FALSE(map_exists(run, 0x7E));
}

// Codes 0x7C to 0x7F stand for whole words and 0x00 is a space. The word codes 0x7D to 0x7F get a
// capital only at the start of the name, whereas a single letter gets one after a space as well.
TEST(LevelNames, Decoding) {
    struct Case {
        Bytes encoded;
        // Printed as a Roman numeral after a space, even behind an empty name (" I"). Zero and
        // negative values add nothing.
        int8_t numerals;
        const char* name;
    };
    // After a space the capital is made by subtracting 0x20 from the code, and this also hits the
    // neighbours of the letters: 0x60 becomes '@' and 0x7B becomes '['. At the start of a name
    // 0x60 stays '`'.
    const Case cases[] = {
        {{0x7C, 0x00, 0x6B, 0x69, 0x6E, 0x67, 0xFF}, 2, "The King II"},
        {{0x7E, 0x00, 0x61, 0xFF}, 0, "Of A"},
        {{0x61, 0x00, 0x7E, 0x00, 0x7D, 0x00, 0x7F, 0xFF}, 0, "A of the to"},
        {{0x7F, 0x7D, 0xFF}, 0, "Tothe"},
        {{0x6D, 0x61, 0x72, 0x73, 0x68, 0xFF}, -3, "Marsh"},
        {{0x6D, 0x61, 0x72, 0x73, 0x68, 0xFF}, 3, "Marsh III"},
        {{0x60, 0x61, 0x7B, 0xFF}, 0, "`a{"},
        {{0x00, 0x60, 0x84, 0x7B, 0x5F, 0x62, 0xFF}, 0, " @ [ B"},
        {{0x62, 0x83, 0x73, 0x00, 0x80, 0x82, 0x85, 0xFE, 0xFF}, 0, "B's \x80\x82\x85\xFE"},
        {{0x61, 0x00, 0x00, 0x62, 0xFF}, 0, "A  B"},
        {{0xFF}, 1, " I"},
    };
    for (const Case& c : cases) {
        Rom rom;
        // The name starts at offset 1 behind a filler byte, so a decoder that ignored its offset
        // would fail, and its 0xFF is the last byte of the ROM.
        rom.bytes.assign(c.encoded.size() + 1, 0x11);
        std::copy(c.encoded.begin(), c.encoded.end(), rom.bytes.begin() + 1);
        bool ended = false;
        RomReader reads(rom.bytes);
        EXPECT_EQ(decode_level_name(reads, 1, c.numerals, &ended), c.name);
        EXPECT_TRUE(ended);
    }
}

// Two limits stop a name that has no 0xFF: the maximum length, and the end of the ROM, where
// starting at offset 2 of 10 bytes leaves eight letters. Both return the text read so far with
// ended false.
TEST(LevelNames, NameWithoutEndMarkStops) {
    Rom rom;
    rom.bytes.assign(1000, 0x61);
    bool ended = true;
    RomReader long_name(rom.bytes);
    EXPECT_EQ(decode_level_name(long_name, 0, 0, &ended).size(), max_level_name_bytes);
    EXPECT_FALSE(ended);
    rom.bytes.assign(10, 0x61);
    RomReader cut_name(rom.bytes);
    EXPECT_EQ(decode_level_name(cut_name, 2, 0, &ended), "Aaaaaaaa");
    EXPECT_FALSE(ended);
}

namespace {

// Each call uses a fresh Run, so neither output nor error count carries over between reports. The
// capture is attached before report_level prints.
std::string report_for(const RomImage& img, uint8_t level, int* errors = nullptr) {
    ::Run run;
    ConsoleCapture capture(run.con);
    run.rom.bytes = img.bytes;
    report_level(run, level);
    if (errors) *errors = run.con.errors;
    return capture.str();
}

// The sizes follow from the header: 12 * 320 = 0x0F00 px across and 3 * 224 + 2 * 16 = 0x02C0 px
// down. An extra_rows of 1 is shown as 2 rows, and these stay out of the totals: 36 * 280 = 10080.
const char* const swamp_report =
    "\n"
    "LEVEL:         0x03\n"
    "NAME:          The King II\n"
    "\n"
    "PATH BONUS:    12000 points\n"
    "SPEED BONUS:   90 seconds\n"
    "\n"
    "MAP:           0x2C\n"
    "LEVEL X:       12 screens (0x0F00 px)\n"
    "LEVEL Y:       3 screens + 2 rows (0x02C0 px)\n"
    "MAP THEME:     swamp (0x6)\n"
    "ATTRIBUTES:    chase; weather + hail\n"
    "START X:       0x0020 px\n"
    "START Y:       0x0100 px\n"
    "END X:         0x0EE0 px\n"
    "END Y:         0x0080 px\n"
    "\n"
    "TOTAL SCREENS: 36\n"
    "GRID SIZE:     10080 squares\n"
    "\n\n";

}  // namespace

TEST(LevelReport, NamedLevelWithBonuses) {
    RomImage img;
    img.set_named_level_count(4);
    img.set_level_name(3, {0x7C, 0x00, 0x6B, 0x69, 0x6E, 0x67, 0xFF}, 2);
    img.set_shared_level_name({0x62, 0x6F, 0x6E, 0x75, 0x73, 0xFF}, 0);
    // The path bonus is stored in thousands, so 12 is reported as 12000 points; the 90 seconds are
    // printed as stored.
    img.set_bonuses(3, 12, 90);
    img.set_level_map(3, 0x2C);
    LevelHeader h = make_level_header(12, 3, 6);
    h.extra_rows = 1;
    h.attributes[0] = 0x86;
    h.attributes[1] = 0x36;
    h.start_x = 0x20;
    h.start_y = 0x100;
    h.end_x = 0xEE0;
    h.end_y = 0x80;
    img.set_map(0x2C, h);
    int errors = -1;
    EXPECT_EQ(report_for(img, 3, &errors), swamp_report);
    EXPECT_EQ(errors, 0);
}

// With a count of 4, levels 0 to 3 have their own names, so level 4 is the first to take the
// shared one. Its bonuses are set here as well, to show that the report leaves those lines out.
TEST(LevelReport, LevelsFromTheNamedCountOnShareOneNameAndHaveNoBonuses) {
    RomImage img;
    img.set_named_level_count(4);
    img.set_level_name(4, {0x61, 0xFF}, 0);  // not used: level 4 is past the count
    img.set_shared_level_name({0x62, 0x6F, 0x6E, 0x75, 0x73, 0xFF}, 0);
    img.set_bonuses(4, 5, 5);
    img.set_level_map(4, 0x01);
    img.set_map(0x01, make_level_header(1, 1, 11));
    // Theme 0xB has an empty name, which leaves two spaces before its number.
    const std::string expected =
        "\nLEVEL:         0x04\nNAME:          Bonus\n\nMAP:           0x01\n"
        "LEVEL X:       1 screens (0x0140 px)\nLEVEL Y:       1 screens (0x00E0 px)\n"
        "MAP THEME:      (0xB)\nATTRIBUTES:    \n"
        "START X:       0x0000 px\nSTART Y:       0x0000 px\nEND X:         0x0000 px\nEND Y:         0x0000 px\n"
        "\nTOTAL SCREENS: 1\nGRID SIZE:     280 squares\n\n\n";
    EXPECT_EQ(report_for(img, 4), expected);
}

// The high four bits of byte3 choose the text (1 lava, 2 weather, 3 weather + hail) and bit 0x80
// of byte2 adds chase. In the first case the theme copies are 0 and 1 and the report still says
// sky (0x1), so the theme printed is the one in byte3.
TEST(LevelReport, Attributes) {
    struct Case {
        uint8_t byte2, byte3;
        const char* line;
    };
    const Case cases[] = {
        {0x80, 0x01, "ATTRIBUTES:    chase\n"},
        {0x01, 0x31, "ATTRIBUTES:    weather + hail\n"},
        {0x81, 0x31, "ATTRIBUTES:    chase; weather + hail\n"},
        {0x01, 0x11, "ATTRIBUTES:    lava\n"},
        {0x81, 0x21, "ATTRIBUTES:    chase; weather\n"},
        {0x01, 0x01, "ATTRIBUTES:    \n"},
    };
    for (const Case& c : cases) {
        RomImage img;
        LevelHeader h = make_level_header(1, 1, 1);
        h.attributes[0] = c.byte2;
        h.attributes[1] = c.byte3;
        img.set_map(0x00, h);
        std::string report = report_for(img, 0);
        // Both lines are searched for as one string with its line end, so "chase" cannot match the
        // start of "chase; weather".
        EXPECT_NE(report.find(std::string("MAP THEME:     sky (0x1)\n") + c.line), std::string::npos) << report;
    }
}

// A level whose map the ROM does not hold: its theme copies differ, or the
// level order names a map past 0x7D. The report says so after the values.
TEST(LevelReport, MapThatDoesNotExistIsPointedOut) {
    struct Case {
        uint8_t map, byte2, byte3;
        bool exists;
    };
    const Case cases[] = {
        {0x05, 0x02, 0x02, true},
        {0x05, 0x82, 0x32, true},  // chase and weather bits do not count
        {0x05, 0x00, 0x02, false},
        {0x05, 0x03, 0x02, false},
        {0x7E, 0x02, 0x02, false},
    };
    for (const Case& c : cases) {
        // The trace is one decimal number packing the three bytes: 0x05, 0x82, 0x32 appear as
        // 361010, which is 0x058232.
        SCOPED_TRACE(int(c.map) * 0x10000 + c.byte2 * 0x100 + c.byte3);
        RomImage img(0x50000);  // map 0x7E's "header" lies inside it
        img.set_named_level_count(1);
        img.set_level_name(0, {0x61, 0xFF}, 0);
        img.set_level_map(0, c.map);
        LevelHeader h = make_level_header(1, 1, 1);
        h.attributes[0] = c.byte2;
        h.attributes[1] = c.byte3;
        // Map 0x7E gets no header, so its case has to be refused by its number and not by the
        // attribute bytes listed for it.
        if (c.map < 0x7E) img.set_map(c.map, h);
        int errors = -1;
        const std::string report = report_for(img, 0, &errors);
        char warning[100];
        std::snprintf(warning, sizeof warning,
                      "\n\n\nWARNING: map 0x%02X does not exist in this ROM; the values above are not a level header\n",
                      c.map);
        // The size test comes first because the subtraction is unsigned and would wrap for a
        // report shorter than the warning.
        const bool warned = report.size() > std::strlen(warning) &&
                            report.compare(report.size() - std::strlen(warning), std::string::npos, warning) == 0;
        EXPECT_EQ(warned, !c.exists) << report;
        // The warning must be absent altogether for a map that exists, not merely missing from the
        // end.
        EXPECT_EQ(report.find("WARNING") == std::string::npos, c.exists) << report;
        // A missing map is only a warning and does not raise the error count, unlike the unended
        // name in the next test.
        EXPECT_EQ(errors, 0);
    }
}

TEST(LevelReport, NameWithoutEndMarkIsReported) {
    RomImage img;
    img.set_named_level_count(1);
    img.set_level_name(0, Bytes(300, 0x61), 0);
    int errors = 0;
    std::string report = report_for(img, 0, &errors);
    EXPECT_EQ(errors, 1);
    // The match stops before the address, which depends on where the image placed the name.
    EXPECT_NE(report.find("ERROR: the name of level 00 at 0x"), std::string::npos);
}
