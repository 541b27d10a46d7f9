// The converter's whole road on the sample cartridge: every present map is
// extracted, the map files are imported back with romsmith -import, and the
// rebuilt level data at 0x100000 is read back here with a reader of its own
// and compared with each map file, also after maps were resized. Also: the
// checksum, importing twice, a ROM that is already 2 MiB long, the editor's
// 30-byte header and a damaged map file.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/map_file.h"
#include "formats/map_resize.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/layout.h"
#include "tests/converter/level_data_reader.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/take_result.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

constexpr uint32_t base = 0x100000;

uint32_t be16(const Bytes& b, uint32_t at) { return uint32_t(b.at(at) << 8 | b.at(at + 1)); }
uint32_t be32(const Bytes& b, uint32_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

// A folder holding a copy of the sample ROM and the given map files.
struct ImportRun {
    TempDir dir;
    Bytes before;
    Bytes after;
    ProgramResult result;

    ImportRun(const Bytes& rom, const std::map<uint8_t, Bytes>& maps) : before(rom) {
        EXPECT_TRUE(write_file_atomic(dir.file("rom.bin").c_str(), rom));
        for (auto& [m, file] : maps)
            EXPECT_TRUE(write_file_atomic(dir.file(map_file_name(m)).c_str(), file));
    }
    void run() {
        result = run_program(romsmith_path(), {"rom.bin", "-import"}, dir.path);
        EXPECT_TRUE(read_file(dir.file("rom.bin").c_str(), after));
    }
};

// The end of the rebuilt level data: the last enemy layout is written last.
uint32_t level_data_end(const Bytes& rom) {
    uint32_t end = base;
    for (uint32_t m = 0; m < 126; ++m) {
        uint32_t pointer = be16(rom, base + 8 + 2 * m);
        if (!pointer) continue;
        uint32_t enemies = be32(rom, base + pointer + 24);
        end = std::max(end, enemies + 18 + 8 * uint32_t(rom.at(enemies + 17)));
    }
    return end;
}

// One import of every extracted map, shared by the tests that only read it.
ImportRun& imported() {
    static std::unique_ptr<ImportRun> once;
    if (!once) {
        once.reset(new ImportRun(sample().rom, sample().map_files));
        once->run();
    }
    return *once;
}

TEST(EndToEnd, EveryPresentMapWasExtracted) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    EXPECT_GE(sample().map_files.size(), 20u);
    for (auto& [m, file] : sample().map_files) EXPECT_FALSE(file.empty()) << int(m);
}

TEST(EndToEnd, ImportRunsCleanlyAndPadsToTwoMebibytes) {
    ImportRun& r = imported();
    EXPECT_EQ(r.result.status, 0) << r.result.out;
    EXPECT_EQ(r.result.out.find("ERROR"), std::string::npos) << r.result.out;
    EXPECT_NE(r.result.out.find("done!"), std::string::npos) << r.result.out;
    ASSERT_EQ(r.after.size(), 0x200000u);
    EXPECT_EQ(be32(r.after, 0x1A4), 0x1FFFFFu);
    // The padding after the level data is 0xFF up to the end.
    EXPECT_EQ(r.after.back(), 0xFF);
}

TEST(EndToEnd, ChecksumCoversEveryWordFrom0x200) {
    const Bytes& rom = imported().after;
    ASSERT_EQ(rom.size(), 0x200000u);
    uint32_t sum = 0;
    for (uint32_t at = 0x200; at < rom.size(); at += 2) sum += be16(rom, at);
    EXPECT_EQ(be16(rom, 0x18E), sum & 0xFFFF);
}

TEST(EndToEnd, FirstMebibyteKeepsEverythingButThePointersAndHeaderFields) {
    const ImportRun& r = imported();
    ASSERT_GE(r.after.size(), 0x100000u);
    std::vector<bool> may_change(0x100000, false);
    for (const PointerPatch& p : import_pointer_patches) {
        for (uint32_t i = 0; i < 4; ++i) may_change[p.offset + i] = true;
        EXPECT_EQ(be32(r.after, p.offset), p.value) << std::hex << p.offset;
    }
    for (uint32_t i = 0; i < 4; ++i) may_change[0x1A4 + i] = true;
    may_change[0x18E] = may_change[0x18F] = true;
    for (uint32_t at = 0; at < 0x100000; ++at)
        if (!may_change[at]) {
            ASSERT_EQ(r.after[at], r.before[at]) << "offset 0x" << std::hex << at;
        }
}

TEST(EndToEnd, RebuiltTablesHoldTheFixedOrderAndOnePointerPerPresentMap) {
    const Bytes& rom = imported().after;
    EXPECT_EQ(be32(rom, base), 0u);
    EXPECT_EQ(be32(rom, base + 4), base + 0x104);
    EXPECT_TRUE(std::equal(std::begin(import_level_order), std::end(import_level_order), rom.begin() + base + 0x104));
    uint32_t k = 0;
    for (uint32_t m = 0; m < 126; ++m) {
        bool present = sample().map_files.count(uint8_t(m)) > 0;
        if (present) ++k;
        EXPECT_EQ(be16(rom, base + 8 + 2 * m), present ? 0x154 + 28 * k : 0u) << "map " << m;
    }
}

// Reads the rebuilt level data back and compares each map with its file.
TEST(EndToEnd, EveryRebuiltMapMatchesItsMapFile) {
    const Bytes& rom = imported().after;
    ASSERT_EQ(rom.size(), 0x200000u);
    for (auto& [m, file] : sample().map_files) {
        SCOPED_TRACE("map " + SampleCartridge::hex2(m));
        MapFile map;
        ASSERT_EQ(take(parse_map_file(file), map), "");
        uint32_t header = base + be16(rom, base + 8 + 2u * m);
        EXPECT_EQ(rom[header], map.width);
        EXPECT_EQ(rom[header + 1], map.height_byte);
        EXPECT_EQ(rom[header + 2], map.attr1);
        EXPECT_EQ(rom[header + 3], map.attr2);
        EXPECT_EQ(be16(rom, header + 4), map.start_x);
        EXPECT_EQ(be16(rom, header + 6), map.start_y);
        EXPECT_EQ(be16(rom, header + 8), map.end_x);
        EXPECT_EQ(be16(rom, header + 10), map.end_y);
        uint32_t tiles = be32(rom, header + 12), blocks = be32(rom, header + 16);
        uint32_t background = be32(rom, header + 20), enemies = be32(rom, header + 24);
        for (uint32_t at : {tiles, blocks, background, enemies}) {
            EXPECT_EQ(at % 2, 0u) << "layouts start at even offsets";
            EXPECT_GE(at, base + 0x170);
        }

        CapturedRun cr;
        cr.run.rom.bytes = rom;
        const Decompressed tile_stream = decompress(cr.run.rom.bytes, tiles, uint32_t(map.grid_size()));
        ASSERT_EQ(tile_stream.size, map.grid_size());
        Bytes decoded = tile_stream.bytes;
        decoded.resize(map.grid_size());
        EXPECT_EQ(decoded, map.tiles);

        const DecodedBlocks decoded_blocks = decode_block_grid(cr.run.rom.bytes, blocks, map.width, map.height(), 0xFF);
        EXPECT_TRUE(decoded_blocks.unknown.empty());
        const Bytes& grid = decoded_blocks.grid;
        EXPECT_EQ(grid, map.blocks);
        EXPECT_EQ(cr.run.con.errors, 0) << cr.output();

        if (map.background.empty())
            EXPECT_EQ(background, enemies);  // no background: nothing written, the pointer still set
        else
            EXPECT_TRUE(std::equal(map.background.begin(), map.background.end(), rom.begin() + background));

        size_t n = enemy_count(map.enemies);
        EXPECT_EQ(be32(rom, enemies), enemies + 16);
        EXPECT_EQ(be32(rom, enemies + 4), 0u);
        EXPECT_TRUE(std::equal(map.enemies.begin(), map.enemies.begin() + 6, rom.begin() + enemies + 8));
        EXPECT_EQ(be16(rom, enemies + 14), 0x7D00u);
        EXPECT_EQ(rom[enemies + 16], 0x80);
        EXPECT_EQ(rom[enemies + 17], n);
        EXPECT_TRUE(std::equal(map.enemies.begin() + 7, map.enemies.begin() + long(7 + 8 * n), rom.begin() + enemies + 18));
    }
}

// The same comparison with the test's own reader of the stored forms, which
// also follows the layouts one after another: each begins at the first even
// offset after the one before it, in map number order, with nothing between
// them and only the 0xFF padding after the last.
void expect_level_data_reads_back(const Bytes& rom, const std::map<uint8_t, Bytes>& files) {
    namespace rd = level_data_reader;
    ASSERT_EQ(rom.size(), 0x200000u);
    const uint32_t present = uint32_t(files.size());
    uint32_t next = base + 0x170 + 28 * present;  // the first layout follows the level headers
    uint32_t k = 0;
    auto follows = [&next](uint32_t at, uint32_t length, const char* what) {
        EXPECT_EQ(at, next) << what << " does not follow the layout before it";
        next = at + length + (length & 1);
    };
    for (auto& [m, file] : files) {
        SCOPED_TRACE("map " + SampleCartridge::hex2(m));
        MapFile map;
        ASSERT_EQ(take(parse_map_file(file), map), "");
        uint32_t header = base + 0x170 + 28 * k++;
        ASSERT_EQ(base + be16(rom, base + 8 + 2u * m), header);
        EXPECT_TRUE(std::equal(file.begin() + 6, file.begin() + 10, rom.begin() + header)) << "size and attributes";
        for (uint32_t i = 0; i < 4; ++i)  // start and end positions: little-endian in the file, big-endian here
            EXPECT_EQ(be16(rom, header + 4 + 2 * i), uint32_t(file[10 + 2 * i] | file[11 + 2 * i] << 8)) << i;

        uint32_t tiles = be32(rom, header + 12);
        rd::Inflated t = rd::inflate(rom, tiles, map.grid_size());
        EXPECT_EQ(t.out, map.tiles);
        EXPECT_TRUE(t.ended) << "the tile layout ends with the end-of-stream code";
        follows(tiles, t.length, "tile layout");

        uint32_t blocks = be32(rom, header + 16);
        rd::BlockStream b = rd::read_blocks(rom, blocks);
        EXPECT_EQ(rom[blocks], 0x40);
        EXPECT_EQ(rd::block_grid(b, map.width, map.height()), map.blocks);
        follows(blocks, b.length, "block layout");

        uint32_t background = be32(rom, header + 20);
        uint32_t background_length = 0;
        switch (map.attr2 & 0x0F) {
        case 1: case 2: case 4: case 6: case 8: case 10:
            while (be16(rom, background + background_length) != 0xFFFF) background_length += 6;
            background_length += 2;
            break;
        case 3: case 5: case 7: case 9: background_length = 232; break;
        default: break;
        }
        EXPECT_EQ(background_length, map.background.size());
        EXPECT_TRUE(std::equal(map.background.begin(), map.background.end(), rom.begin() + background));
        follows(background, background_length, "background layout");

        uint32_t enemies = be32(rom, header + 24);
        EXPECT_EQ(be32(rom, enemies), enemies + 16);
        EXPECT_EQ(rom[enemies + 17], map.enemies.at(6));
        Bytes section(rom.begin() + enemies + 8, rom.begin() + enemies + 14);
        section.insert(section.end(), rom.begin() + enemies + 17, rom.begin() + enemies + 18 + 8 * rom[enemies + 17]);
        EXPECT_EQ(section, map.enemies);
        follows(enemies, 18 + 8u * rom[enemies + 17], "enemy layout");
    }
    EXPECT_EQ(next, level_data_end(rom));
    EXPECT_TRUE(std::all_of(rom.begin() + next, rom.end(), [](uint8_t v) { return v == 0xFF; }))
        << "only padding after the level data";
}

TEST(EndToEnd, RebuiltLevelDataReadsBackLayoutByLayout) {
    expect_level_data_reads_back(imported().after, sample().map_files);
}

// Maps of another size read back the same way: one wider with extra rows,
// chase and hail, one taller with lava, one cut to a single screen (its
// enemies outside removed); each with a tile and a block in its last square.
TEST(EndToEnd, ResizedMapsReadBackLayoutByLayout) {
    std::map<uint8_t, Bytes> files = sample().map_files;
    struct Change {
        int wider, taller, extra_rows;
        bool chase;
        uint8_t weather;
    };
    const Change changes[] = {
        {1, 0, 4, true, weather_and_hail}, {0, 1, 0, false, weather_lava}, {-99, -99, 0, false, weather_weather}};
    auto it = files.begin();
    for (const Change& c : changes) {
        ASSERT_NE(it, files.end());
        MapFile map;
        ASSERT_EQ(take(parse_map_file(it->second), map), "");
        const MapSize size{std::max(1, map.width + c.wider), std::max(1, map.height() + c.taller), c.extra_rows};
        const MapResize r = resize_map(map, size, OutsideEnemies::remove);
        ASSERT_TRUE(r.ok()) << int(r.refusal.limit);
        map = r.map;
        map.set_chase(c.chase);
        map.set_weather(c.weather);
        map.tiles.back() = 0x31;
        map.blocks[map.blocks.size() - block_entry_size] = 0x80 | block_ice;
        ASSERT_EQ(take(write_map_file(map, map_header_size_five_words), it->second), "");
        ++it;
    }
    ImportRun r(sample().rom, files);
    r.run();
    ASSERT_EQ(r.result.status, 0) << r.result.out;
    expect_level_data_reads_back(r.after, files);
}

TEST(EndToEnd, ImportingTwiceGivesTheSameRomAndKeepsTheLength) {
    ImportRun again(imported().after, sample().map_files);
    again.run();
    EXPECT_EQ(again.result.status, 0) << again.result.out;
    EXPECT_EQ(again.after.size(), 0x200000u);
    EXPECT_TRUE(again.after == imported().after);
}

TEST(EndToEnd, ARomAlreadyTwoMebibytesLongKeepsItsLengthAndItsTail) {
    Bytes rom = sample().rom;
    rom.resize(0x200000, 0x00);
    std::fill(rom.begin() + 0x1F0000, rom.end(), 0xAB);
    ImportRun r(rom, sample().map_files);
    r.run();
    EXPECT_EQ(r.result.status, 0) << r.result.out;
    ASSERT_EQ(r.after.size(), 0x200000u);
    EXPECT_EQ(r.after[0x1F0000], 0xAB);
    EXPECT_EQ(r.after.back(), 0xAB);
    // The level data itself is the same as after importing into the 1 MiB
    // image; only what lies behind it differs (0xFF padding there, 0 here).
    uint32_t end = level_data_end(imported().after);
    EXPECT_TRUE(std::equal(r.after.begin() + base, r.after.begin() + end, imported().after.begin() + base));
    EXPECT_EQ(r.after[end], 0x00);
}

TEST(EndToEnd, EditorMapFilesImportTheSameAsTheConverters) {
    std::map<uint8_t, Bytes> editor_files;
    for (auto& [m, file] : sample().map_files) {
        MapFile map;
        ASSERT_EQ(take(parse_map_file(file), map), "");
        ASSERT_EQ(take(write_map_file(map, map_header_size_six_words), editor_files[m]), "");
        ASSERT_EQ(editor_files[m][18], 30);  // the editor's 30-byte header
    }
    ImportRun r(sample().rom, editor_files);
    r.run();
    EXPECT_EQ(r.result.status, 0) << r.result.out;
    EXPECT_TRUE(r.after == imported().after);
}

TEST(EndToEnd, ADamagedMapFileLeavesTheRomUnchanged) {
    struct Damage {
        const char* what;
        void (*apply)(Bytes&);
    };
    const Damage damages[] = {
        {"wrong magic", [](Bytes& f) { f[0] = 'X'; }},
        {"cut short", [](Bytes& f) { f.resize(f.size() / 2); }},
        {"enemy count past the end", [](Bytes& f) { f[size_t(f[24] | f[25] << 8) + 6] = 0xFF; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::map<uint8_t, Bytes> files = sample().map_files;
        uint8_t victim = files.rbegin()->first;
        d.apply(files[victim]);
        ImportRun r(sample().rom, files);
        r.run();
        EXPECT_EQ(r.result.status, 1) << r.result.out;
        EXPECT_NE(r.result.out.find(map_file_name(victim)), std::string::npos) << r.result.out;
        EXPECT_TRUE(r.after == sample().rom);
    }
}

}  // namespace
