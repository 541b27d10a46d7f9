// A tile layout whose compressed stream ends with a copy that runs past the
// grid, as the game's own streams may. The test cartridge is the sample
// cartridge with one map's tile stream replaced by one made from the layout
// plus bytes that extend its last run (the compressor never runs past its
// input, so the overshoot has to be put there). Through the real programs:
// -map and -all keep the decoder's whole output in the tile section; the
// import takes the grid's bytes and builds the ROM a file without the extra
// bytes builds; the editor loads the map and saves the grid's bytes;
// tessrin-render draws it as it draws the map without them. The expected
// files are put together here from the map file's layout rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/level_report.h"
#include "editor/core/model/load.h"
#include "editor/core/model/save.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/compression.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Bytes past the grid that the test stream's last copy produces.
constexpr size_t overshoot = 9;

Bytes slice(const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + long(from), b.begin() + long(to)); }
void append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }
uint16_t be16(const Bytes& b, size_t at) { return uint16_t(b.at(at) << 8 | b.at(at + 1)); }

struct Cartridge {
    TempDir dir;
    Bytes sample;         // the sample cartridge as make-sample-rom writes it
    Bytes rom;            // the test cartridge
    uint8_t map = 0;      // the map whose tile stream is replaced
    size_t grid = 0;
    Bytes level_header;   // its 28 bytes in the ROM
    Bytes layout;         // its tile layout, grid bytes
    Bytes extended;       // the layout and the bytes that extend its last run
    Bytes blocks, background, enemies;  // its other sections, as a map file holds them
    Bytes sample_map_file;  // -map on the sample cartridge
    std::string setup_problem;

    Cartridge() {
        const std::string sample_path = dir.file("sample.bin");
        if (run_program(bin("make-sample-rom"), {sample_path}, dir.path).status != 0 ||
            !read_file(sample_path.c_str(), sample)) {
            setup_problem = "make-sample-rom failed";
            return;
        }
        // The smallest present map of a theme that has a theme file.
        RomReader reads(sample);
        for (int m = 0; m < map_count; ++m) {
            const LevelHeader h = load_level_header(reads, uint8_t(m));
            const uint8_t theme = h.attributes[1] & 0x0F;
            if ((h.attributes[0] & 0x0F) != theme || theme < 1 || theme > 10) continue;
            if (grid == 0 || h.grid_squares() < grid) {
                grid = h.grid_squares();
                map = uint8_t(m);
            }
        }
        if (grid == 0) {
            setup_problem = "the sample cartridge has no map";
            return;
        }
        const uint32_t header_at = level_header_offset(reads, map);
        level_header = slice(sample, header_at, header_at + level_header_size);

        // The sections of the map as -map writes them from the sample.
        const ProgramResult r = run_program(romsmith_path(), {"sample.bin", "-map", hex2(map)}, dir.path);
        sample_map_file = fixture::read_back(dir.file(map_file_name(map)));
        fs::remove(dir.file(map_file_name(map)));
        const Bytes& f = sample_map_file;
        if (r.status != 0 || f.size() < 28 || size_t(get_le16(f, 20) - get_le16(f, 18)) != grid) {
            setup_problem = "-map on the sample cartridge: " + r.out;
            return;
        }
        layout = slice(f, 28, get_le16(f, 20));
        blocks = slice(f, get_le16(f, 20), get_le16(f, 22));
        background = slice(f, get_le16(f, 22), get_le16(f, 24));
        enemies = slice(f, get_le16(f, 24), get_le16(f, 26));

        // The new stream, after the end of the image; the level header's tile
        // layout pointer (bytes 12-15) points at it.
        extended = layout;
        extended.insert(extended.end(), overshoot, layout.back());
        const Bytes stream = compress(extended);
        rom = sample;
        rom.resize((rom.size() + 1) & ~size_t(1), 0);
        const uint32_t stream_at = uint32_t(rom.size());
        append(rom, stream);
        put_be32(rom, header_at + 12, stream_at);
        // The stream must end with one copy that crosses the grid's end: the
        // decoder stops only after it, with all of the extension produced.
        const Decompressed d = decompress(rom, stream_at, uint32_t(grid));
        if (d.bytes != extended) setup_problem = "the test stream's last copy does not end past the grid";
        if (!write_file_atomic(dir.file("test.bin").c_str(), rom)) setup_problem = "cannot write test.bin";
    }

    static std::string hex2(uint8_t m) {
        char s[4];
        std::snprintf(s, sizeof s, "%02X", unsigned(m));
        return s;
    }

    // The map file -map writes, by the layout rules: the 28-byte header from
    // the level header (attribute bytes in ROM order, positions turned
    // little-endian), then the tile section with the bytes past the grid,
    // and the other sections as before.
    Bytes expected_extraction() const {
        Bytes f = {'Z', 'M', 'A', 'P', 0x80, 0x00};
        append(f, slice(level_header, 0, 4));
        for (size_t at = 4; at < 12; at += 2) append_le16(f, be16(level_header, at));
        const size_t block_at = 28 + grid + overshoot;
        const size_t background_at = block_at + blocks.size();
        const size_t enemy_at = background_at + background.size();
        const size_t end = enemy_at + enemies.size();
        for (size_t v : {size_t(28), block_at, background_at, enemy_at, end}) append_le16(f, uint16_t(v));
        append(f, extended);
        append(f, blocks);
        append(f, background);
        append(f, enemies);
        return f;
    }

    static Cartridge& get() {
        static Cartridge c;
        return c;
    }
};

class TileOvershoot : public ::testing::Test {
protected:
    Cartridge& c = Cartridge::get();
    void SetUp() override { ASSERT_EQ(c.setup_problem, ""); }
};

// -map keeps the decoder's whole output; the size report still gives the grid.
TEST_F(TileOvershoot, MapExtractionKeepsTheBytesPastTheGrid) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("test.bin").c_str(), c.rom));
    const ProgramResult r = run_program(romsmith_path(), {"test.bin", "-map", Cartridge::hex2(c.map)}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("DECOMPRESSED DATA SIZE: " + std::to_string(c.grid) + " bytes"), std::string::npos) << r.out;
    const Bytes got = fixture::read_back(dir.file(map_file_name(c.map)));
    const Bytes want = c.expected_extraction();
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(get_le16(got, 20), 28 + c.grid + overshoot);
    EXPECT_EQ(got, want);
    // Without the new stream the same map has no bytes past its grid.
    EXPECT_EQ(c.sample_map_file.size() + overshoot, want.size());
}

// -all writes the same file, and every other map as from the sample. Its
// folder is then imported, and the ROM built is the one that the folder of
// the sample's maps, without the extra bytes, builds.
TEST_F(TileOvershoot, AllThenImportBuildsTheRomOfTheGridAlone) {
    TempDir with_extra, without;
    ASSERT_TRUE(write_file_atomic(with_extra.file("test.bin").c_str(), c.rom));
    ASSERT_TRUE(write_file_atomic(without.file("sample.bin").c_str(), c.sample));
    const ProgramResult a = run_program(romsmith_path(), {"test.bin", "-all"}, with_extra.path);
    const ProgramResult b = run_program(romsmith_path(), {"sample.bin", "-all"}, without.path);
    ASSERT_EQ(a.status, 0) << a.out;
    ASSERT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(fixture::read_back(with_extra.file(map_file_name(c.map))), c.expected_extraction());
    EXPECT_EQ(fixture::read_back(without.file(map_file_name(c.map))), c.sample_map_file);
    int maps = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(without.path)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("map", 0) != 0 || name == map_file_name(c.map)) continue;
        EXPECT_EQ(fixture::read_back(with_extra.file(name)), fixture::read_back(e.path().string())) << name;
        ++maps;
    }
    EXPECT_GT(maps, 0);

    // Both folders imported into copies of the sample cartridge.
    for (TempDir* d : {&with_extra, &without}) {
        fs::remove(d->file("test.bin"));
        fs::remove(d->file("sample.bin"));
        ASSERT_TRUE(write_file_atomic(d->file("rom.bin").c_str(), c.sample));
        const ProgramResult r = run_program(romsmith_path(), {"rom.bin", "-import"}, d->path);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("done!"), std::string::npos) << r.out;
    }
    const Bytes imported = fixture::read_back(with_extra.file("rom.bin"));
    EXPECT_GT(imported.size(), c.sample.size());
    EXPECT_TRUE(imported == fixture::read_back(without.file("rom.bin"))) << "the bytes past the grid changed the imported ROM";
}

// The editor loads the map as its grid, and its save writes the grid's
// bytes only: the 30-byte header, then the edited layout and the other
// sections, by the layout rules.
TEST_F(TileOvershoot, EditorLoadsTheGridAndSavesItAlone) {
    TempDir dir;
    const std::string path = dir.file(map_file_name(c.map));
    ASSERT_TRUE(fixture::write_bytes(path, c.expected_extraction()));
    ASSERT_TRUE(fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes()));
    const uint8_t theme = c.level_header[2] & 0x0F;
    char theme_name[16];
    std::snprintf(theme_name, sizeof theme_name, "theme%x.zvt", unsigned(theme));
    ASSERT_TRUE(fixture::write_bytes(dir.file(theme_name), fixture::theme_bytes()));

    Document doc;
    const std::string exe = dir.file("tessrin");
    std::string problem = load_document(doc.map, doc.graphics, executable_folder(exe), path.c_str(), nullptr, MapAccess::read_write);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(doc.map.file.tiles, c.layout);

    // An edit of the last square, the one next to the bytes past the grid.
    doc.map.file.tiles[c.grid - 1] = uint8_t(c.layout.back() + 1);
    RecordingPlatform platform;
    ASSERT_TRUE(save_map(doc.map, platform)) << (platform.messages().empty() ? "" : platform.messages()[0]);

    Bytes edited = c.layout;
    edited.back() = uint8_t(edited.back() + 1);
    const uint8_t attr1 = c.level_header[2], attr2 = c.level_header[3];
    Bytes want = {'Z', 'M', 'A', 'P', 0x80, 0x00, c.level_header[0], c.level_header[1]};
    // The attribute bytes rebuilt from bits 5-0 of the first, its bit 7 and
    // bits 5-4 of the second.
    want.push_back(uint8_t((attr1 & 0x3F) | (attr1 & 0x80)));
    want.push_back(uint8_t((attr1 & 0x3F) | (attr2 & 0x30)));
    for (size_t at = 4; at < 12; at += 2) append_le16(want, be16(c.level_header, at));
    const size_t block_at = 30 + c.grid;
    const size_t background_at = block_at + c.blocks.size();
    const size_t enemy_at = background_at + c.background.size();
    const size_t end = enemy_at + c.enemies.size();
    for (size_t v : {size_t(30), block_at, background_at, enemy_at, end, end}) append_le16(want, uint16_t(v));
    append(want, edited);
    append(want, c.blocks);
    append(want, c.background);
    append(want, c.enemies);
    EXPECT_EQ(fixture::read_back(path), want);
}

// tessrin-render draws the map, the same picture as without the extra bytes.
TEST_F(TileOvershoot, RendererDrawsTheMapAsWithoutTheExtraBytes) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("test.bin").c_str(), c.rom));
    // The theme and resource files of the test cartridge, as romsmith writes them.
    const std::string theme(1, "0123456789abcdef"[c.level_header[3] & 0x0F]);
    const ProgramResult x = run_program(romsmith_path(), {"test.bin", "-theme", theme, "-resource"}, dir.path);
    ASSERT_EQ(x.status, 0) << x.out;
    fs::create_directory(dir.file("with"));
    fs::create_directory(dir.file("without"));
    ASSERT_TRUE(fixture::write_bytes(dir.file("with/" + map_file_name(c.map)), c.expected_extraction()));
    ASSERT_TRUE(fixture::write_bytes(dir.file("without/" + map_file_name(c.map)), c.sample_map_file));
    Bytes pictures[2];
    int k = 0;
    for (const char* sub : {"with", "without"}) {
        const ProgramResult r = run_program(
            bin("tessrin-render"), {"-folder", dir.path, std::string(sub) + "/" + map_file_name(c.map), "-o",
                                    std::string(sub) + ".png"},
            dir.path);
        ASSERT_EQ(r.status, 0) << sub << ": " << r.err;
        pictures[k++] = fixture::read_back(dir.file(std::string(sub) + ".png"));
    }
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the bytes past the grid changed the picture";
}

}  // namespace
