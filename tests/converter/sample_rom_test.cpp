// The sample cartridge that make-sample-rom writes: a valid cartridge image
// whose every present map, theme and resource piece extracts cleanly; maps
// that cover the themes, sizes, attributes, block kinds and layout forms the
// converter and the editor handle; and a layout in which nothing covers a
// table, a program pointer or a neighbouring piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/graphics_tables.h"
#include "rom/layout.h"
#include "tests/converter/level_data_reader.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/take_result.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

namespace rd = level_data_reader;

// A present map's level header, read through the tables at 0x4033A.
LevelHeader header_of(uint8_t m) {
    RomReader rom(sample().rom);
    return load_level_header(rom, m);
}

// The map's block layout as the cartridge holds it, read by the test's own reader.
rd::BlockStream rom_blocks(uint8_t m) { return rd::read_blocks(sample().rom, header_of(m).block_layout); }

// What extraction prints for the block types that carry nothing: the type
// code and the ROM file position after the entry's X and Y, then the pause.
std::string unknown_type_messages(const rd::BlockStream& b) {
    // The expected text is rebuilt from the test's own reading of the stream. The bit position
    // counts from two bytes past the stream's start, and one more byte is added after rounding
    // down: with the stream at 0x1000 and end_bit 20, the message names 0x1000 + 2 + 2 + 1 =
    // 0x1005.
    std::string out;
    for (const rd::BlockEntry& e : b.entries)
        if (e.unknown) {
            char line[64];
            std::snprintf(line, sizeof line, "\nFound block-type 0x%02X at 0x%06X\n", unsigned(e.code),
                          unsigned(b.at + 2 + e.end_bit / 8 + 1));
            out += line;
            out += "Press any key to continue . . . \n";
        }
    return out;
}

// The lines of the extraction's output that report such types, with their pauses.
std::string reported_unknown_types(const std::string& out) {
    std::string found;
    for (size_t at = out.find("\nFound block-type"); at != std::string::npos; at = out.find("\nFound block-type", at + 1)) {
        // The pause text searched for is 16 characters long with its line break, so end + 16 takes
        // in the whole line. A report without a pause takes the rest of the output along, which
        // then fails the comparison with the expected text.
        size_t end = out.find("continue . . . \n", at);
        found += out.substr(at, end == std::string::npos ? std::string::npos : end + 16 - at);
    }
    return found;
}

// A half-open range of ROM bytes, from start up to but not including start + size. The text only
// names the piece in a failure message.
struct Span {
    uint32_t start, size;
    std::string what;
};

TEST(SampleRom, IsBuiltAsAWholeMebibyte) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    EXPECT_EQ(sample().rom.size(), 0x100000u);
}

// The second build goes to another folder under another file name, so an image that depended on
// its path, on the time or on random values would differ here.
TEST(SampleRom, EveryBuildGivesTheSameImage) {
    TempDir dir;
    ProgramResult again = run_program(std::string(ZT_BIN_DIR) + "/make-sample-rom", {dir.file("again.bin")}, dir.path);
    ASSERT_EQ(again.status, 0) << again.out;
    Bytes rom;
    ASSERT_TRUE(read_file(dir.file("again.bin").c_str(), rom));
    EXPECT_TRUE(rom == sample().rom);
}

// The two failures have their own exit codes: 1 when the output file cannot be created, 2 when the
// argument is missing.
TEST(SampleRom, ToolReportsAnImageItCannotWrite) {
    TempDir dir;
    const std::string tool = std::string(ZT_BIN_DIR) + "/make-sample-rom";
    EXPECT_EQ(run_program(tool, {dir.file("no-such-folder/sample.bin")}, dir.path).status, 1);
    EXPECT_EQ(run_program(tool, {}, dir.path).status, 2);  // usage
}

TEST(SampleRom, CartridgeHeaderHoldsTheRomEndAndAMatchingChecksum) {
    const auto& rom = sample().rom;
    ASSERT_EQ(rom.size(), 0x100000u);
    EXPECT_EQ(std::string(rom.begin() + 0x100, rom.begin() + 0x110), "SEGA MEGA DRIVE ");
    EXPECT_EQ(sample().pointer(0x1A4), 0xFFFFFu);
    // The sum takes big-endian words from 0x200 to the end, 524,032 of them, and may pass 32 bits.
    // Unsigned wrapping leaves the low 16 bits intact, and only those are compared. The even size
    // asserted above keeps rom[at + 1] inside the image.
    uint32_t sum = 0;
    for (size_t at = 0x200; at < rom.size(); at += 2) sum += uint32_t(rom[at] << 8 | rom[at + 1]);
    EXPECT_EQ(sample().word(0x18E), sum & 0xFFFF);
}

// The value's distance from import_base is kept and moved onto level_data_base: a patch value of
// import_base + 0x10 must appear in the cartridge as level_data_base + 0x10.
TEST(SampleRom, ProgramPointersNameTheOriginalLevelData) {
    // Each reference names the game's own table the import's value stands for.
    for (const PointerPatch& p : import_pointer_patches)
        EXPECT_EQ(sample().pointer(p.offset), p.value - import_base + level_data_base) << std::hex << p.offset;
}

TEST(SampleRom, MapsCoverEveryThemeSizeAndAttribute) {
    ASSERT_GE(sample().present.size(), 20u);
    EXPECT_LT(sample().present.size(), size_t(map_count));  // some maps are absent
    RomReader rom(sample().rom);
    std::set<int> themes, weathers, extra_rows;
    // The minimum starts far above a real grid size, so the first map replaces it. The other
    // counters start at zero and only grow.
    int min_squares = 1 << 30, max_width = 0, chase = 0, chase_and_weather = 0;
    for (uint8_t m : sample().present) {
        LevelHeader h = load_level_header(rom, m);
        themes.insert(h.map_theme());
        weathers.insert(h.weather());
        extra_rows.insert(h.extra_rows);
        min_squares = std::min(min_squares, int(h.grid_squares()));
        max_width = std::max(max_width, int(h.width));
        chase += h.chase();
        // Adds one only for a map that has both a chase and a weather effect, so the last check
        // cannot be met by two separate maps.
        chase_and_weather += h.chase() && h.weather();
    }
    for (int t = 1; t <= 10; ++t) EXPECT_TRUE(themes.count(t)) << "theme " << t;
    EXPECT_EQ(weathers, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(extra_rows.size(), 3u);
    // A screen is 20 squares wide, so 280 squares are one screen of 20 x 14. Equality also proves
    // that no present map is smaller.
    EXPECT_EQ(min_squares, 280);  // a map of 1 x 1 screens
    EXPECT_GE(max_width, 12);
    EXPECT_GE(chase, 2);
    EXPECT_GE(chase_and_weather, 1);
}

TEST(SampleRom, RomsmithWritesTheThemeAndTheResourceFileInOneRun) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("sample.bin").c_str(), sample().rom));
    // The ROM is named relative to the working folder given as the last argument, and the output
    // files land there too. The theme argument is hexadecimal, so A must give the same bytes as
    // theme 10 of the shared sample.
    ProgramResult r = run_program(romsmith_path(), {"sample.bin", "-theme", "A", "-resource"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    // rfind with position 0 can match only at the very start, so this demands that nothing is
    // printed before the theme message.
    EXPECT_EQ(r.out.rfind("\nWriting theme as \"themea.zvt\"...\n\n", 0), 0u) << r.out;
    EXPECT_GT(r.out.find("\nWriting Tessrin data as \"tessrin.dat\"...\n\n"), r.out.find("themea.zvt")) << r.out;
    Bytes theme, resource;
    ASSERT_TRUE(read_file(dir.file("themea.zvt").c_str(), theme));
    ASSERT_TRUE(read_file(dir.file("tessrin.dat").c_str(), resource));
    EXPECT_TRUE(theme == sample().theme_files[10]);
    EXPECT_TRUE(resource == sample().resource_file);
}

TEST(SampleRom, FirstLevelsPlayPresentMapsWithNames) {
    CapturedRun cr;
    cr.run.rom.bytes = sample().rom;
    build_map_present_table(cr.run);
    // The level order is reached through a pointer and holds one map number per byte: the map of
    // level 5 is the byte at order + 5. A level that named an absent map would fail here.
    uint32_t order = sample().pointer(level_order_pointer_offset);
    for (uint8_t level = 0; level < 20; ++level) EXPECT_TRUE(map_exists(cr.run, sample().rom[order + level])) << int(level);
    report_level(cr.run, 0);
    std::string out = cr.output();
    EXPECT_NE(out.find("NAME:          The "), std::string::npos) << out;
    EXPECT_NE(out.find("PATH BONUS:"), std::string::npos) << out;
}

TEST(SampleRom, EveryPresentMapExtractsCleanly) {
    // Without this, an empty list of maps would skip the loop and let the test pass having checked
    // nothing.
    ASSERT_FALSE(sample().present.empty());
    for (uint8_t m : sample().present) {
        SCOPED_TRACE("map " + SampleCartridge::hex2(m));
        const std::string& out = sample().extraction_output[m];
        EXPECT_EQ(sample().extraction_errors[m], 0) << out;
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
        // Only the block types that carry nothing are reported, each with a pause.
        EXPECT_EQ(reported_unknown_types(out), unknown_type_messages(rom_blocks(m))) << out;
        MapFile map;
        EXPECT_EQ(take(parse_map_file(sample().map_files[m]), map), "");
    }
}

// The squares of every map file, as (map, square index, 5 bytes).
template <typename F>
void for_each_block(F f) {
    // A file that does not parse is skipped here, since the extraction test reports it. A square
    // is empty only when its whole first byte is 0. A type 0 block still has a higher bit set:
    // 0x20 is passed on and gives type 0, hidden.
    for (auto& [m, file] : sample().map_files) {
        MapFile map;
        if (!take(parse_map_file(file), map).empty()) continue;
        for (size_t s = 0; s < map.grid_size(); ++s)
            if (map.blocks[s * 5]) f(map, s, &map.blocks[s * 5]);
    }
}

TEST(SampleRom, BlocksOfEveryKindTheEditorDraws) {
    std::set<int> types, hidden_types, prizes, cannons, drills, shapes, ghost_timings;
    int telepads_to_present_maps = 0;
    for_each_block([&](const MapFile&, size_t, const uint8_t* sq) {
        // The low five bits are the type and 0x20 marks a hidden block, so 0x2A is type 10,
        // hidden. The four bytes after it are the block's data, whose meaning depends on the type.
        int type = sq[0] & 0x1F;
        types.insert(type);
        if (sq[0] & 0x20) hidden_types.insert(type);
        if (type == block_prize) prizes.insert(sq[1]);
        if (type == block_vanishing) cannons.insert(sq[1]);
        if (type == block_drill) drills.insert(sq[1]);
        if (type == block_collision) shapes.insert(sq[1]);
        // The four data bytes are packed into one key, so two ghost blocks count as different
        // timings when a single byte differs.
        if (type == block_ghost) ghost_timings.insert(sq[1] << 24 | sq[2] << 16 | sq[3] << 8 | sq[4]);
        // The first data byte is the target map number. The comparison turns the search into 0 or
        // 1, so the total counts telepad squares and not distinct targets.
        if (type == block_telepad)
            telepads_to_present_maps += std::count(sample().present.begin(), sample().present.end(), sq[1]) > 0;
    });
    // Types 8 and 13 to 15 are left out because they carry no data and extraction leaves their
    // squares empty.
    for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 16}) EXPECT_TRUE(types.count(t)) << "block type " << t;
    // Hidden, every type but collision blocks, which have no hidden code.
    EXPECT_EQ(hidden_types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
    EXPECT_TRUE(std::any_of(prizes.begin(), prizes.end(), [](int d) { return d & 0x10; }));  // disguised
    EXPECT_GE(cannons.size(), 4u);
    // The first data byte of a drill is treated as four bits: each bit must occur alone, and all
    // four must occur together as 0x0F.
    EXPECT_TRUE(drills.count(0x01) && drills.count(0x02) && drills.count(0x04) && drills.count(0x08) && drills.count(0x0F));
    EXPECT_EQ(shapes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GE(ghost_timings.size(), 3u);
    EXPECT_GE(telepads_to_present_maps, 2);
}

// The types that carry no data: the cartridge's streams hold each of them
// (and one hidden), extraction reports them and leaves their squares empty.
TEST(SampleRom, BlockTypesWithoutDataAreInTheStreamsAndDroppedOnExtraction) {
    std::set<int> codes;
    int reported_maps = 0;
    for (uint8_t m : sample().present) {
        rd::BlockStream b = rom_blocks(m);
        bool any = false;
        for (const rd::BlockEntry& e : b.entries)
            if (e.unknown) {
                codes.insert(e.code);
                any = true;
            }
        // Maps without such entries are passed over, so reported_maps counts only those whose
        // extraction pauses.
        if (!any) continue;
        ++reported_maps;
        SCOPED_TRACE("map " + SampleCartridge::hex2(m));
        const std::string& out = sample().extraction_output[m];
        EXPECT_NE(out.find("\nFound block-type 0x08 at 0x"), std::string::npos) << out;
        // The rest of the map is extracted all the same.
        EXPECT_NE(out.find("DECOMPRESSED DATA SIZE"), std::string::npos) << out;
        MapFile map;
        ASSERT_EQ(take(parse_map_file(sample().map_files[m]), map), "");
        // The test's own grid also leaves the dropped entries out, so equality shows that the
        // blocks stored after them still land on the right squares.
        EXPECT_EQ(map.blocks, rd::block_grid(b, map.width, map.height()));
        for (size_t s = 0; s < map.grid_size(); ++s) {
            // Masking to five bits catches the hidden forms as well: 0x2D is reduced to 13 and
            // would be refused like a visible 13.
            int type = map.blocks[s * 5] & 0x1F;
            EXPECT_TRUE(map.blocks[s * 5] == 0 || (type != 8 && (type < 13 || type > 15))) << "square " << s;
        }
    }
    // The codes are compared unmasked, so 0x2D, which is 0x20 with type 13, stays apart from the
    // visible 13.
    EXPECT_EQ(codes, (std::set<int>{8, 13, 14, 15, 0x2D}));
    EXPECT_EQ(reported_maps, 1);  // kept to one map, so the others extract without a pause
}

// Every extracted map file against the cartridge read by the test's own
// reader: the level header and all four layouts, from its pointers.
TEST(SampleRom, ExtractedLayoutsMatchTheCartridgeReadIndependently) {
    for (uint8_t m : sample().present) {
        SCOPED_TRACE("map " + SampleCartridge::hex2(m));
        MapFile map;
        ASSERT_EQ(take(parse_map_file(sample().map_files[m]), map), "");
        LevelHeader h = header_of(m);
        // The header: size and attribute bytes as they are, positions turned little-endian.
        const Bytes& file = sample().map_files[m];
        // Two bytes for each map, starting 8 bytes past 0x4033A, give the header's distance from
        // 0x4033A. For map 3 the word is at 0x40348, and a value of 0x0100 would put the header at
        // 0x4043A.
        uint32_t at_header = 0x4033A + sample().word(0x40342 + 2u * m);
        EXPECT_TRUE(std::equal(file.begin() + 6, file.begin() + 10, sample().rom.begin() + at_header));
        // The four position words follow the header's first four bytes. A cartridge word 0x0120 is
        // stored in the map file as 0x20 0x01, so the low byte is taken first here.
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(uint32_t(file[10 + 2 * i] | file[11 + 2 * i] << 8), sample().word(at_header + 4 + 2 * i)) << i;
        rd::Inflated tiles = rd::inflate(sample().rom, h.tile_layout, map.grid_size());
        EXPECT_EQ(map.tiles, tiles.out);
        EXPECT_TRUE(tiles.ended);
        EXPECT_EQ(map.blocks, rd::block_grid(rom_blocks(m), map.width, map.height()));

        // Background: pieces less the origin of a list header, or the 232 bytes.
        Bytes background;
        uint32_t at = h.background_layout;
        // The theme number alone decides the form of the background: a list of entries, a fixed
        // block of 232 bytes, or nothing. Reading a list as a block, or the reverse, would compare
        // unrelated bytes.
        switch (h.map_theme()) {
        case 1: case 2: case 4: case 6: case 8: case 10: {
            uint32_t origin_x = 0, origin_y = 0;
            // 0x8000 in the first word marks a ten-byte header: the marker, the origin's x and y,
            // and a pointer to the list itself. Without the marker the list starts right here and
            // the origin stays 0, 0.
            if (sample().word(at) == 0x8000) {
                origin_x = sample().word(at + 2);
                origin_y = sample().word(at + 4);
                at = sample().pointer(at + 6);
            }
            // Entries are three words long and end at 0xFFFF. Subtracting the origin wraps at 16
            // bits: x 0x0010 less an origin of 0x0020 becomes 0xFFF0. The end mark is added back
            // after the loop, so an empty list still gives two bytes.
            for (; sample().word(at) != 0xFFFF; at += 6) {
                append_be16(background, uint16_t(sample().word(at)));
                append_be16(background, uint16_t(sample().word(at + 2) - origin_x));
                append_be16(background, uint16_t(sample().word(at + 4) - origin_y));
            }
            append_be16(background, 0xFFFF);
            break;
        }
        case 3: case 5: case 7: case 9: background.assign(sample().rom.begin() + at, sample().rom.begin() + at + 232); break;
        default: break;
        }
        EXPECT_EQ(map.background, background);

        // Enemies: the art_load words, the count and the records, with the
        // parameter words 0x14 and 0x15 turned into 2 and 1.
        uint32_t data = sample().pointer(h.enemy_layout);
        Bytes enemies(sample().rom.begin() + h.enemy_layout + 8, sample().rom.begin() + h.enemy_layout + 14);
        uint8_t n = sample().rom[data + 1];
        enemies.push_back(n);
        for (uint32_t k = 0; k < n; ++k) {
            Bytes record(sample().rom.begin() + data + 2 + 8 * k, sample().rom.begin() + data + 10 + 8 * k);
            // The parameter is the record's second word. Both values that are replaced have a zero
            // high byte, so changing record[3] is enough: 0x0014 becomes 0x0002 and 0x0015 becomes
            // 0x0001.
            uint32_t parameter = uint32_t(record[2] << 8 | record[3]);
            if (parameter == 0x14 || parameter == 0x15) record[3] = parameter == 0x14 ? 2 : 1;
            enemies.insert(enemies.end(), record.begin(), record.end());
        }
        EXPECT_EQ(map.enemies, enemies);
    }
}

TEST(SampleRom, BlockRunsGoBothWays) {
    int across = 0, down = 0;
    for_each_block([&](const MapFile& map, size_t s, const uint8_t* sq) {
        // Squares are stored row by row, so the one below is a whole row further on. In a map two
        // screens wide a row has 40 squares: square 39 has no right-hand neighbour, and without
        // the modulo test it would be paired with square 40 of the next row. Whole first bytes are
        // compared, so a hidden and a visible block do not form a pair, and a run of four counts
        // as three pairs.
        size_t columns = size_t(map.width) * 20;
        if (s % columns + 1 < columns && map.blocks[(s + 1) * 5] == sq[0]) ++across;
        if (s + columns < map.grid_size() && map.blocks[(s + columns) * 5] == sq[0]) ++down;
    });
    EXPECT_GE(across, 10);
    EXPECT_GE(down, 10);
    // And the cartridge's streams store runs both ways, of run types and of
    // types with data per square and shared data (ghost blocks).
    std::set<std::pair<int, bool>> runs;
    // Matching neighbours in the grid may come from separate entries, so the stored entries are
    // examined as well. Only lengths above 1 count as runs, and the hidden bit is masked off.
    for (uint8_t m : sample().present)
        for (const rd::BlockEntry& e : rom_blocks(m).entries)
            if (e.length > 1) runs.insert({e.code & 0x1F, e.down});
    for (int type : {0, 3, 10})
        for (bool way : {false, true}) EXPECT_TRUE(runs.count({type, way})) << "type " << type << (way ? " down" : " right");
    // For type 1 only a run to the right is demanded.
    EXPECT_TRUE(runs.count({1, false}));
}

TEST(SampleRom, TileLayoutsUseMetatilesTheirThemeDefines) {
    for (auto& [m, file] : sample().map_files) {
        MapFile map;
        ASSERT_EQ(take(parse_map_file(file), map), "");
        // Theme files were extracted for themes 1 to 10 only, so a map with another theme number
        // has nothing to be checked against.
        if (map.theme() < 1 || map.theme() > 10) continue;
        ThemeFile theme;
        ASSERT_EQ(take(parse_theme_file(sample().theme_files[map.theme()]), theme), "");
        std::set<int> kinds;
        for (uint8_t t : map.tiles) {
            // Metatile 0 counts as a kind but is exempt from the drawing check, so an empty area
            // does not fail the map.
            kinds.insert(t);
            if (t == 0) continue;
            bool drawn = false;
            for (int q = 0; q < 4; ++q) {
                // Each metatile has four 16-bit entries, so metatile 5 uses entries 20 to 23. The
                // low 11 bits are the pattern number and the bits above hold flips, palette and
                // priority: 0x68BD gives pattern 0xBD. One pattern from 0xBD to 0x21F is enough
                // for the metatile to count as drawn.
                uint16_t p = theme.metatiles[size_t(t) * 4 + size_t(q)] & 0x7FF;
                drawn = drawn || (p >= 0xBD && p <= 0x21F);
            }
            ASSERT_TRUE(drawn) << "map " << SampleCartridge::hex2(m) << " metatile " << int(t);
        }
        EXPECT_GE(kinds.size(), 6u) << "map " << SampleCartridge::hex2(m);
    }
}

TEST(SampleRom, ThemesHaveShapeAttributesAndShareTheBlockColours) {
    ThemeFile first;
    ASSERT_EQ(take(parse_theme_file(sample().theme_files[1]), first), "");
    for (uint8_t t = 1; t <= 10; ++t) {
        ThemeFile theme;
        ASSERT_EQ(take(parse_theme_file(sample().theme_files[t]), theme), "") << int(t);
        std::set<int> attributes(theme.attributes.begin(), theme.attributes.end());
        for (int a : {4, 5, 6, 7}) EXPECT_TRUE(attributes.count(a)) << "theme " << int(t) << " attribute " << a;
        // Pixel values 2-8 and 15 draw the blocks: the same colours in every theme.
        for (int v : {2, 3, 4, 5, 6, 7, 8, 15}) EXPECT_EQ(theme.colours[size_t(v - 1)], first.colours[size_t(v - 1)]);
        // Theme 1 cannot differ from itself, so it is compared with 0xFFFF instead, while themes 2
        // to 10 must each differ from theme 1 in this colour.
        EXPECT_NE(theme.colours[15], t == 1 ? 0xFFFF : first.colours[15]) << "background of theme " << int(t);
    }
}

// A pattern is 8 x 8 pixels at four bits each, which makes 32 bytes: pattern 2 is bytes 64 to 95.
// The caller has to pass a block that holds the whole pattern, as no bound is checked.
bool pattern_blank(const Bytes& block, size_t pattern) {
    return std::all_of(block.begin() + long(pattern * 32), block.begin() + long(pattern * 32 + 32), [](uint8_t b) { return b == 0; });
}

TEST(SampleRom, ResourceGraphicsHaveEveryPictureTheEditorDraws) {
    const Bytes& res = sample().resource_file;
    ASSERT_EQ(res.size(), resource_file_size);
    Bytes patterns(res.begin() + long(resource_patterns_at), res.begin() + long(resource_patterns_at + 183 * 32));
    EXPECT_TRUE(pattern_blank(patterns, 0));
    for (size_t p = 1; p <= 13; ++p) EXPECT_FALSE(pattern_blank(patterns, p)) << "icon pattern " << p;
    // Each number is the first of the four patterns that make up one block picture, so 0x12 stands
    // for 0x12 to 0x15. The highest pattern reached is 0xB4, inside the 183 copied above.
    const int block_bases[] = {0x12, 0x1B, 0x2F, 0x38, 0x44, 0x4C, 0x60, 0x68, 0x6C, 0x76, 0x7A,
                               0x7E, 0x82, 0x8D, 0xA1, 0xB1};
    for (int base : block_bases)
        for (int q = 0; q < 4; ++q) EXPECT_FALSE(pattern_blank(patterns, size_t(base + q))) << "block pattern " << base + q;

    Bytes font(res.begin() + long(resource_font_at), res.begin() + long(resource_font_at + 45 * 32));
    std::set<Bytes> glyphs;
    for (size_t g = 0; g < 44; ++g) {
        EXPECT_FALSE(pattern_blank(font, g)) << "glyph " << g;
        glyphs.insert(Bytes(font.begin() + long(g * 32), font.begin() + long(g * 32 + 32)));
    }
    EXPECT_EQ(glyphs.size(), 44u);  // every glyph its own picture
    EXPECT_TRUE(pattern_blank(font, 44));  // the fill glyph

    // The sizes are whole patterns: 4, 20 and 12 of them. One nonzero byte is enough, so this
    // shows only that the art is there.
    for (auto [at, size] : {std::pair<size_t, size_t>{resource_end_art1_at, 128}, {resource_end_art2_at, 640}, {resource_start_art_at, 384}})
        EXPECT_TRUE(std::any_of(res.begin() + long(at), res.begin() + long(at + size), [](uint8_t b) { return b != 0; }));
}

// The rows of a glyph that hold its brightest pixel value (the ink), as a
// bit set with row 0 in bit 0, and the same for its columns.
std::pair<int, int> ink_rows_and_columns(const Bytes& font, size_t glyph) {
    int brightest = 0;
    // Both pixels of each byte are examined. In a blank glyph the brightest value is 0 and every
    // pixel matches it, so rows and columns both come out as 0xFF rather than 0.
    for (size_t i = glyph * 32; i < glyph * 32 + 32; ++i) brightest = std::max({brightest, font[i] >> 4, font[i] & 15});
    int rows = 0, columns = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Four bytes make a row and the high half of a byte is the left pixel: x 5 in row 2 is
            // the low half of byte 10 of the glyph.
            uint8_t b = font[glyph * 32 + size_t(y * 4 + x / 2)];
            if ((x % 2 ? b & 15 : b >> 4) == brightest) {
                rows |= 1 << y;
                columns |= 1 << x;
            }
        }
    return {rows, columns};
}

// The glyphs stand in the order the editor maps characters to them: shapes
// that tell a neighbour apart at a few places of the table.
TEST(SampleRom, FontGlyphsStandInTheEditorsOrder) {
    const Bytes& res = sample().resource_file;
    ASSERT_EQ(res.size(), resource_file_size);
    Bytes font(res.begin() + long(resource_font_at), res.begin() + long(resource_font_at + 45 * 32));
    struct Probe {
        const char* what;
        size_t glyph;
        bool (*shape)(int rows, int columns);
    };
    // Bit n of a mask stands for row or column n: 0x7F is rows 0 to 6 and 0x1C is columns 2 to 4.
    // The test r & (r - 1) clears the lowest set bit, so a result of 0 means a single row at most.
    // For the exclamation mark, 0x20 demands that row 5 is empty.
    const Probe probes[] = {
        {"I: seven rows, three columns narrower than the letters", 8, [](int r, int c) { return r == 0x7F && c == 0x1C; }},
        {"-: a single row", 26, [](int r, int) { return r != 0 && (r & (r - 1)) == 0; }},
        {"1: seven rows", 27, [](int r, int) { return r == 0x7F; }},
        {".: only the lowest rows", 37, [](int r, int) { return r != 0 && (r & 0x1F) == 0; }},
        {"': only the top rows", 38, [](int r, int) { return r != 0 && (r & 0x78) == 0; }},
        {",: only the lower rows", 39, [](int r, int) { return r != 0 && (r & 0x0F) == 0; }},
        {"!: one column, a gap above the dot", 40, [](int r, int c) { return (r & 0x20) == 0 && (c & (c - 1)) == 0; }},
    };
    for (const Probe& p : probes) {
        auto [rows, columns] = ink_rows_and_columns(font, p.glyph);
        EXPECT_TRUE(p.shape(rows, columns)) << p.what << ": rows 0x" << std::hex << rows << " columns 0x" << columns;
    }
}

// ---- nothing overlaps ----

// Where the converter reads at fixed offsets, and where an import patches.
std::vector<Span> fixed_places() {
    // The map pointers start 8 bytes into the level data and take two bytes each. The span of the
    // level names runs to the end of the shared entry, which is 10 bytes long like the others.
    std::vector<Span> s = {{0, 0x200, "vectors and cartridge header"},
                           {level_data_base, 8 + 2 * map_count, "level data base and map pointers"},
                           {0x7B018, 0x1C, "theme tables"},
                           {level_name_entries_offset, shared_level_name_entry_offset + 10 - level_name_entries_offset, "level names"},
                           {named_level_count_offset, 2, "named level count"}};
    for (const PointerPatch& p : import_pointer_patches) s.push_back({p.offset, 4, "program pointer"});
    int named = int(sample().word(named_level_count_offset));
    s.push_back({path_bonus_offset, uint32_t(named), "path bonuses"});
    s.push_back({speed_bonus_offset, uint32_t(named), "speed bonuses"});
    // The resource pieces at fixed offsets, compressed ones as long as the
    // compressor makes them from the extracted bytes.
    size_t file_at = 0;
    // The pieces lie in the resource file in table order, so file_at must advance for every piece,
    // including one whose source adds no span. A piece behind a pointer adds two spans, the
    // pointer and its target, and the target includes the skipped bytes in front of the piece.
    for (const ResourcePiece& p : resource_pieces) {
        Bytes raw(sample().resource_file.begin() + long(file_at), sample().resource_file.begin() + long(file_at + p.size));
        if (p.source == ResourceSource::compressed) s.push_back({p.rom_offset, uint32_t(compress(raw).size()), "resource stream"});
        if (p.source == ResourceSource::raw) s.push_back({p.rom_offset, p.size, "resource bytes"});
        if (p.source == ResourceSource::raw_via_pointer) {
            s.push_back({p.rom_offset, 4, "resource pointer"});
            s.push_back({sample().pointer(p.rom_offset), p.skip + p.size, "resource bytes"});
        }
        file_at += p.size;
    }
    // The level order and the level names.
    s.push_back({sample().pointer(level_order_pointer_offset), 108, "level order"});
    // The loop runs one round past the named levels to take in the shared entry. Each name must
    // have bytes of its own: two entries that point to the same name would give equal spans and
    // fail the overlap check.
    for (int level = 0; level <= named; ++level) {
        uint32_t entry = level < named ? level_name_entries_offset + 10 * uint32_t(level) : shared_level_name_entry_offset;
        uint32_t name = sample().pointer(entry), end = name;
        while (sample().rom.at(end) != 0xFF) ++end;
        // The 0xFF end mark belongs to the name: a name at 0x100 whose mark is at 0x10A takes 11
        // bytes.
        s.push_back({name, end + 1 - name, "level name"});
    }
    return s;
}

// Each theme's tables, colour pointers and graphics, the streams as long as
// the compressor makes them from the extracted theme file.
std::vector<Span> theme_spans() {
    std::vector<Span> s;
    // These constants are places that hold a pointer to a table, not the tables themselves. A
    // table has 11 entries for indexes 0 to 10: 44 bytes with four-byte pointers, 22 with two-byte
    // offsets. Index 0 is counted although the themes start at 1.
    const uint32_t tables[] = {theme_patterns_table, theme_second_block_table, theme_metatiles_table, theme_attributes_table};
    for (uint32_t t : tables) s.push_back({sample().pointer(t), 44, "theme pointer table"});
    s.push_back({sample().pointer(theme_colours1_table), 22, "theme colour table"});
    s.push_back({sample().pointer(theme_colours2_table), 22, "theme colour table"});
    for (uint32_t t = 1; t <= 10; ++t) {
        const Bytes& file = sample().theme_files[uint8_t(t)];
        std::string name = "theme " + std::to_string(t);
        for (auto [table, size] : {std::pair<uint32_t, uint32_t>{theme_colours1_table, 30}, {theme_colours2_table, 16}}) {
            // Colours are one step further away than the other data: the table gives a two-byte
            // offset from theme_colour_pointer_base, that slot holds a pointer, and the pointer
            // leads to the colours. Theme 3 uses the word at offset 6 of the table.
            uint32_t slot = theme_colour_pointer_base + sample().word(sample().pointer(table) + 2 * t);
            s.push_back({slot, 4, name + " colour pointer"});
            s.push_back({sample().pointer(slot), size, name + " colours"});
        }
        Bytes patterns(file.begin() + long(theme_patterns_at), file.begin() + long(theme_second_block_at));
        Bytes second(file.begin() + long(theme_second_block_at), file.begin() + long(theme_metatiles_at));
        s.push_back({sample().pointer(sample().pointer(theme_patterns_table) + 4 * t), uint32_t(compress(patterns).size()), name + " patterns"});
        s.push_back({sample().pointer(sample().pointer(theme_second_block_table) + 4 * t), uint32_t(compress(second).size()), name + " second block"});
        // Metatiles and attributes are stored uncompressed, so their sizes are fixed: 256
        // metatiles of four two-byte entries make 2048 bytes, with one attribute byte for each.
        s.push_back({sample().pointer(sample().pointer(theme_metatiles_table) + 4 * t), 2048, name + " metatiles"});
        s.push_back({sample().pointer(sample().pointer(theme_attributes_table) + 4 * t), 256, name + " attributes"});
    }
    return s;
}

// The spans of one map's four layouts, rebuilt from its map file.
std::vector<Span> map_spans(uint8_t m, const MapFile& map) {
    RomReader rom(sample().rom);
    LevelHeader h = load_level_header(rom, m);
    std::string name = "map " + SampleCartridge::hex2(m);
    std::vector<Span> s;
    s.push_back({level_header_offset(rom, m), level_header_size, name + " header"});
    Bytes tiles = compress(map.tiles);
    s.push_back({h.tile_layout, uint32_t(tiles.size()), name + " tiles"});
    // The length of the recompressed tiles is only a valid span if the cartridge holds exactly
    // this stream, so the bytes are compared too.
    EXPECT_TRUE(std::equal(tiles.begin(), tiles.end(), sample().rom.begin() + h.tile_layout)) << name;
    // The stream as stored, with the entries that extraction drops.
    s.push_back({h.block_layout, rd::read_blocks(sample().rom, h.block_layout).length, name + " blocks"});
    BackgroundForm form = background_form(h.map_theme());
    if (form == BackgroundForm::block) s.push_back({h.background_layout, 232, name + " background"});
    if (form == BackgroundForm::list) {
        uint32_t list = h.background_layout;
        // With an origin header, the header and the list are separate pieces and may lie apart, so
        // each gets its own span.
        if (sample().word(list) == 0x8000) {
            s.push_back({list, 10, name + " background list header"});
            list = sample().pointer(list + 6);
        }
        // Taking off the origin changes values but not the length, and the extracted list keeps
        // its end mark. Its size is therefore the stored size: two entries take 14 bytes.
        s.push_back({list, uint32_t(map.background.size()), name + " background list"});
    }
    uint32_t data = sample().pointer(h.enemy_layout);
    size_t n = enemy_count(map.enemies);
    s.push_back({h.enemy_layout, 16, name + " enemy header"});
    // A marker byte and a count byte come before the records, so three enemies take 2 + 8 * 3 = 26
    // bytes.
    s.push_back({data, uint32_t(2 + 8 * n), name + " enemy data"});
    return s;
}

TEST(SampleRom, NoPieceOfDataCoversATableAProgramPointerOrAnotherPiece) {
    std::vector<Span> spans = fixed_places();
    for (const Span& s : theme_spans()) spans.push_back(s);
    for (auto& [m, file] : sample().map_files) {
        MapFile map;
        ASSERT_EQ(take(parse_map_file(file), map), "");
        for (const Span& s : map_spans(m, map)) spans.push_back(s);
    }
    // Once the spans are sorted by start, checking each against the next is enough: if every span
    // ends by the start of its successor, no two of them can overlap. Spans may touch, so 0x100
    // with size 0x20 followed by 0x120 passes.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(spans[i - 1].start + spans[i - 1].size, spans[i].start)
            << spans[i - 1].what << " at 0x" << std::hex << spans[i - 1].start << " runs into " << spans[i].what
            << " at 0x" << spans[i].start;
    for (const Span& s : spans) EXPECT_LE(s.start + s.size, 0x100000u) << s.what;
    EXPECT_GE(spans.size(), 300u);  // every map, theme and resource piece is in the list
}

TEST(SampleRom, TheTwoSpareStreamsFitBetweenTheirNeighbours) {
    const Bytes& res = sample().resource_file;
    Bytes first(res.begin() + long(resource_spare1_at), res.begin() + long(resource_spare1_at + 384));
    Bytes stream = compress(first);
    // The two streams start 0xF1 bytes apart, so the first must pack 384 bytes into at most 241.
    // One byte more would run into the second stream.
    EXPECT_LE(stream.size(), 0x5C83u - 0x5B92u);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), sample().rom.begin() + 0x5B92));
    Bytes second(res.begin() + long(resource_spare2_at), res.begin() + long(resource_spare2_at + 384));
    Bytes stream2 = compress(second);
    EXPECT_TRUE(std::equal(stream2.begin(), stream2.end(), sample().rom.begin() + 0x5C83));
}

TEST(SampleRom, BackgroundsAndEnemiesInEveryStoredForm) {
    RomReader rom(sample().rom);
    std::set<std::string> backgrounds;
    std::set<int> markers, parameters;
    bool data_apart = false, empty_list = false, no_enemies = false, left_of_origin = false;
    for (uint8_t m : sample().present) {
        LevelHeader h = load_level_header(rom, m);
        BackgroundForm form = background_form(h.map_theme());
        if (form == BackgroundForm::none) backgrounds.insert("none");
        if (form == BackgroundForm::block) backgrounds.insert("block");
        if (form == BackgroundForm::list) {
            backgrounds.insert(sample().word(h.background_layout) == 0x8000 ? "list with origin" : "plain list");
            // Only a plain list can count as empty here, because its first word is the end mark
            // itself. A list behind an origin header starts with 0x8000 instead.
            empty_list = empty_list || sample().word(h.background_layout) == 0xFFFF;
            if (sample().word(h.background_layout) == 0x8000)
                for (uint32_t at = sample().pointer(h.background_layout + 6); sample().word(at) != 0xFFFF; at += 6)
                    left_of_origin = left_of_origin || sample().word(at + 2) < sample().word(h.background_layout + 2);
        }
        uint32_t data = sample().pointer(h.enemy_layout);
        // Data that follows its 16-byte header directly starts at enemy_layout + 16. At least one
        // map must have it elsewhere, so code that ignored the pointer would read the wrong bytes.
        data_apart = data_apart || data != h.enemy_layout + 16;
        markers.insert(sample().rom[data]);
        int n = sample().rom[data + 1];
        no_enemies = no_enemies || n == 0;
        // The parameter is the second word of an 8-byte record, and the records start at offset 2.
        // For k = 1 the word is therefore at data + 12.
        for (int k = 0; k < n; ++k) parameters.insert(int(sample().word(data + 2 + 8 * uint32_t(k) + 2)));
    }
    EXPECT_EQ(backgrounds, (std::set<std::string>{"none", "block", "plain list", "list with origin"}));
    EXPECT_TRUE(empty_list);
    EXPECT_TRUE(left_of_origin);  // a position that wraps when the origin is taken off
    EXPECT_EQ(markers, (std::set<int>{0x00, 0x80}));
    EXPECT_TRUE(parameters.count(0x14) && parameters.count(0x15));
    EXPECT_TRUE(data_apart);
    EXPECT_TRUE(no_enemies);
}

}  // namespace
