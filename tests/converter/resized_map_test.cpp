// A level of another size through the converter's whole road: maps of the
// sample cartridge resized (wider, taller, narrower, with extra rows, chase
// and weather set) are imported with romsmith -import; -all on the imported
// ROM gives each map file back byte for byte, and -info and -levels report the
// new size and attributes. Also the warning for a grid larger than any of the
// ROM's own, and the play-test's starting level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "converter/import.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/map_resize.h"
#include "rom/layout.h"
#include "rom/level_header.h"
#include "tests/converter/captured_console.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/program_run.h"
#include "tests/support/take_result.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

ProgramResult romsmith(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"rom.bin"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(romsmith_path(), all, dir.path);
}

Bytes file_in(const TempDir& dir, const std::string& name) {
    Bytes b;
    EXPECT_TRUE(read_file(dir.file(name).c_str(), b)) << name;
    return b;
}

MapFile parsed(const Bytes& image) {
    MapFile m;
    EXPECT_EQ(take(parse_map_file(image, "map"), m), "");
    return m;
}

// A folder holding a copy of the ROM and the map files.
void fill_folder(const TempDir& dir, const Bytes& rom, const std::map<uint8_t, Bytes>& maps) {
    ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), rom));
    for (const auto& [m, f] : maps) ASSERT_TRUE(write_file_atomic(dir.file(map_file_name(m)), f));
}

std::string hex2(unsigned v) {
    char s[4];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

// The first level of the import's level order that plays the map.
int level_of(uint8_t map) {
    for (int level = 0; level < level_count; ++level)
        if (import_level_order[level] == map) return level;
    return -1;
}

// The present maps some level plays, in map order.
std::vector<uint8_t> played_maps() {
    std::vector<uint8_t> maps;
    for (uint8_t m : sample().present)
        if (level_of(m) >= 0) maps.push_back(m);
    return maps;
}

// The line of a report that starts with the label.
std::string line_of(const std::string& report, const std::string& label) {
    const size_t at = report.find("\n" + label);
    if (at == std::string::npos) return "";
    return report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

// The map resized as the editor's box does it, then its first new square
// (or, when nothing grew, its first square) given tile 0x14 and a rock block.
MapFile resized(const MapFile& m, MapSize size, OutsideEnemies outside) {
    const MapResize r = resize_map(m, size, outside);
    EXPECT_TRUE(r.ok()) << int(r.refusal.limit);
    MapFile out = r.map;
    const size_t old_columns = size_t(m.width) * 20, columns = size_t(out.width) * 20;
    const size_t square = columns > old_columns ? old_columns : 0;
    out.tiles[square] = 0x14;
    out.blocks[square * block_entry_size] = 0x80 | block_rock;
    return out;
}

Bytes converter_file(const MapFile& m) {
    Bytes f;
    EXPECT_EQ(take(write_map_file(m, map_header_size_five_words), f), "");
    return f;
}

}  // namespace

TEST(ResizedMap, ImportAllInfoAndLevelsFollowTheNewSize) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const std::vector<uint8_t> maps = played_maps();
    ASSERT_GE(maps.size(), 3u);

    // Three maps changed: one screen wider with two extra rows, chase and
    // hail; one screen taller with lava; and one cut to a single screen,
    // its enemies outside removed, with weather.
    std::map<uint8_t, Bytes> files = sample().map_files;
    struct Change {
        uint8_t map;
        MapSize size;
        bool chase;
        uint8_t weather;
    };
    std::vector<Change> changes;
    for (uint8_t m : maps) {
        const MapFile map = parsed(files[m]);
        const MapSize now = map_size(map);
        if (changes.empty() && now.width * (now.height) + now.height <= map_screens_max)
            changes.push_back({m, {now.width + 1, now.height, 2}, true, weather_and_hail});
        else if (changes.size() == 1 && now.width * (now.height + 1) <= map_screens_max)
            changes.push_back({m, {now.width, now.height + 1, now.extra_rows}, false, weather_lava});
        else if (changes.size() == 2 && resize_map(map, {1, 1, 0}).enemies_outside > 0)
            changes.push_back({m, {1, 1, 0}, false, weather_weather});
    }
    ASSERT_EQ(changes.size(), 3u);
    size_t removed = 0;
    for (const Change& c : changes) {
        MapFile m = resized(parsed(files[c.map]), c.size, OutsideEnemies::remove);
        removed += enemy_count(parsed(files[c.map]).enemies) - enemy_count(m.enemies);
        m.set_chase(c.chase);
        m.set_weather(c.weather);
        files[c.map] = converter_file(m);
    }

    TempDir first;
    fill_folder(first, sample().rom, files);
    ProgramResult r = romsmith(first, {"-import"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_NE(r.out.find("\ndone!\n"), std::string::npos) << r.out;

    // -all on the imported ROM gives every map file back byte for byte.
    TempDir second;
    fill_folder(second, file_in(first, "rom.bin"), {});
    r = romsmith(second, {"-all"});
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& [m, f] : files) {
        SCOPED_TRACE(map_file_name(m));
        EXPECT_EQ(file_in(second, map_file_name(m)), f);
    }

    // -info and -levels on the imported ROM report the new size and attributes.
    const ProgramResult levels = romsmith(second, {"-levels"});
    ASSERT_EQ(levels.status, 0) << levels.out;
    for (const Change& c : changes) {
        const std::string level = hex2(unsigned(level_of(c.map)));
        SCOPED_TRACE("level " + level + ", " + map_file_name(c.map));
        const ProgramResult info = romsmith(second, {"-info", level});
        ASSERT_EQ(info.status, 0) << info.out;
        char x[64], y[96], grid[64];
        std::snprintf(x, sizeof x, "LEVEL X:       %d screens (0x%04X px)", c.size.width, unsigned(c.size.width * 320));
        if (c.size.extra_rows)
            std::snprintf(y, sizeof y, "LEVEL Y:       %d screens + %d rows (0x%04X px)", c.size.height,
                          c.size.extra_rows, unsigned(c.size.height * 224 + c.size.extra_rows * 16));
        else
            std::snprintf(y, sizeof y, "LEVEL Y:       %d screens (0x%04X px)", c.size.height,
                          unsigned(c.size.height * 224));
        std::snprintf(grid, sizeof grid, "GRID SIZE:     %d squares", c.size.width * c.size.height * 280);
        EXPECT_EQ(line_of(info.out, "LEVEL X:"), x);
        EXPECT_EQ(line_of(info.out, "LEVEL Y:"), y);
        EXPECT_EQ(line_of(info.out, "GRID SIZE:"), grid);
        const std::string attributes =
            std::string(c.chase ? "chase; " : "") + map_weather_names[c.weather];
        EXPECT_EQ(line_of(info.out, "ATTRIBUTES:"), "ATTRIBUTES:    " + attributes);

        const std::string line = line_of("\n" + levels.out, level + "  ");
        std::string size = std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + " screens";
        if (c.size.extra_rows) size += " + " + std::to_string(c.size.extra_rows) + " rows";
        EXPECT_NE(line.find("  map " + hex2(c.map) + "  " + size + " "), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - attributes.size()), attributes) << line;
    }
    EXPECT_GT(removed, 0u) << "the cut map had enemies outside its one screen";
}

// A map whose grid is larger than every grid of the ROM's own maps is
// imported with a warning that names it; the others are not named.
TEST(ResizedMap, AGridLargerThanTheRomsOwnIsImportedWithAWarning) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const LargestGrid largest = largest_original_grid(sample().rom);
    ASSERT_GT(largest.squares, 0u);
    uint32_t own_largest = 0;
    for (const auto& [m, f] : sample().map_files)
        own_largest = std::max<uint32_t>(own_largest, uint32_t(parsed(f).grid_size()));
    EXPECT_EQ(largest.squares, own_largest);
    EXPECT_EQ(parsed(sample().map_files.at(largest.map)).grid_size(), largest.squares);

    // The smallest size past the largest: one more screen of width.
    std::map<uint8_t, Bytes> files = sample().map_files;
    const uint8_t grown = sample().present.front() == largest.map ? sample().present.back() : sample().present.front();
    const MapFile before = parsed(files[grown]);
    const int width = int(largest.squares / (280u * before.height())) + 1;
    ASSERT_LE(width * before.height(), map_screens_max);
    files[grown] = converter_file(resized(before, {width, before.height(), 0}, OutsideEnemies::keep));

    TempDir dir;
    fill_folder(dir, sample().rom, files);
    const ImportOutcome outcome = import_folder(dir.file("rom.bin"), dir.path);
    ASSERT_TRUE(outcome.ok()) << first_error_line(outcome);
    EXPECT_TRUE(outcome.rom_written);
    ASSERT_EQ(outcome.larger_grids.size(), 1u);
    const LargerGrid& g = outcome.larger_grids.front();
    EXPECT_EQ(g.map, grown);
    EXPECT_EQ(g.squares, uint32_t(width) * before.height() * 280u);
    EXPECT_EQ(g.largest.squares, largest.squares);

    char expected[400];
    std::snprintf(expected, sizeof expected,
                  "%s: its grid of %u squares (%d x %u screens) is larger than the largest among the ROM's own maps, "
                  "%u squares (map %02X, %u x %u screens); the game is not known to hold a larger level",
                  map_file_name(grown).c_str(), g.squares, width, unsigned(before.height()), largest.squares,
                  unsigned(largest.map), unsigned(largest.width), unsigned(largest.height));
    EXPECT_EQ(larger_grid_text(g), expected);

    // romsmith says it after the import, which goes on and writes the same ROM.
    TempDir by_program;
    fill_folder(by_program, sample().rom, files);
    const ProgramResult r = romsmith(by_program, {"-import"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string warning = std::string("\nWARNING: ") + expected + "\n";
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), warning.size())), warning) << r.out;
    EXPECT_LT(r.out.find("\ndone!\n"), r.out.find(warning)) << r.out;
    EXPECT_EQ(r.out.find(map_file_name(grown) + ":"), r.out.find(warning) + 10) << "named once: " << r.out;
    EXPECT_EQ(file_in(by_program, "rom.bin"), file_in(dir, "rom.bin"));

    // An imported ROM keeps the game's own tables: importing into it again
    // still warns of the same map.
    TempDir again;
    fill_folder(again, file_in(dir, "rom.bin"), files);
    const ImportOutcome twice = import_folder(again.file("rom.bin"), again.path);
    ASSERT_EQ(twice.larger_grids.size(), 1u);
    EXPECT_EQ(twice.larger_grids.front().map, grown);
}

// The play-test's option: the starting level names the first level that
// plays the map; a map no level plays starts at level 0 and says so; without
// the option (as -import runs) the field is 0. Nothing else differs.
TEST(ResizedMap, ThePlayTestsStartingLevel) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    uint8_t unplayed = 0;
    while (level_of(unplayed) >= 0) ++unplayed;
    const std::vector<uint8_t> maps = played_maps();
    ASSERT_GE(maps.size(), 2u);
    struct Case {
        std::optional<uint8_t> map;
        uint8_t level;
        bool not_played;
    };
    const Case cases[] = {
        {std::nullopt, 0, false},
        {maps[0], uint8_t(level_of(maps[0])), false},
        {maps.back(), uint8_t(level_of(maps.back())), false},
        {unplayed, 0, true},
    };
    // A map some level plays but whose map file is not in the folder.
    std::map<uint8_t, Bytes> without_last = sample().map_files;
    without_last.erase(maps.back());
    Bytes plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map ? "map " + hex2(*c.map) : "no map");
        TempDir dir;
        fill_folder(dir, sample().rom, sample().map_files);
        ImportOptions options;
        options.start_at_map = c.map;
        const ImportOutcome outcome = import_folder(dir.file("rom.bin"), dir.path, options);
        ASSERT_TRUE(outcome.ok()) << first_error_line(outcome);
        EXPECT_EQ(outcome.starting_level, c.level);
        EXPECT_EQ(outcome.start_map_not_played, c.not_played);
        const Bytes rom = file_in(dir, "rom.bin");
        EXPECT_EQ(uint32_t(rom.at(import_base) << 24 | rom.at(import_base + 1) << 16 | rom.at(import_base + 2) << 8 |
                           rom.at(import_base + 3)),
                  c.level);
        if (!c.map) {
            plain = rom;
            continue;
        }
        // Only the field and the checksum differ from -import's ROM.
        ASSERT_EQ(rom.size(), plain.size());
        for (size_t at = 0; at < rom.size(); ++at)
            if (at != import_base + 3 && at != rom_checksum_at && at != rom_checksum_at + 1) {
                ASSERT_EQ(rom[at], plain[at]) << "offset " << at;
            }
    }
    {
        TempDir dir;
        fill_folder(dir, sample().rom, without_last);
        ImportOptions options;
        options.start_at_map = maps.back();
        const ImportOutcome outcome = import_folder(dir.file("rom.bin"), dir.path, options);
        ASSERT_TRUE(outcome.ok()) << first_error_line(outcome);
        EXPECT_EQ(outcome.starting_level, 0);
        EXPECT_TRUE(outcome.start_map_not_played);
        EXPECT_EQ(file_in(dir, "rom.bin").at(import_base + 3), 0);
    }
    // -import writes 0, as before.
    TempDir dir;
    fill_folder(dir, sample().rom, sample().map_files);
    ASSERT_EQ(romsmith(dir, {"-import"}).status, 0);
    EXPECT_EQ(file_in(dir, "rom.bin"), plain);
}
