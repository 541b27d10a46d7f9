#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/model/load.h"
#include "editor/core/model/save.h"
#include "tests/support/take_result.h"
#include "formats/map_file.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"

namespace {

// A folder holding the resource file, theme 1 and one map file, loaded the
// way the editor loads it.
struct Loaded {
    TempDir dir;
    std::string map_path;
    Document doc;

    explicit Loaded(const Bytes& map_file) : map_path(dir.file("map01.zvm")) {
        EXPECT_TRUE(fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes()));
        EXPECT_TRUE(fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes()));
        EXPECT_TRUE(fixture::write_bytes(map_path, map_file));
        const std::string exe = dir.file("tessrin");
        std::string problem = load_document(doc.map, doc.graphics, executable_folder(exe), map_path.c_str(), nullptr, MapAccess::read_write);
        EXPECT_EQ(problem, "");
    }

    Bytes save() {
        RecordingPlatform platform;
        EXPECT_TRUE(save_map(doc.map, platform));
        EXPECT_EQ(platform.events, std::vector<std::string>{"clear screen"});
        Bytes out;
        EXPECT_TRUE(read_file(map_path.c_str(), out));
        return out;
    }
};

Bytes slice(const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + long(from), b.begin() + long(to)); }

TEST(Save, ConverterMapGainsTheSixthWordAndKeepsItsSections) {
    MapFile m = fixture::make_map(2, 1, 1);
    m.blocks[5 * 7] = 0x83;
    m.blocks[5 * 7 + 1] = 9;
    m.enemies = fixture::enemy_section({{3, 0x120, 0x40}, {0, 0x10, 0x20}});
    const Bytes before = fixture::map_bytes(m, 28);
    ASSERT_FALSE(before.empty());
    Loaded l(before);
    const Bytes after = l.save();

    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(slice(after, 0, 18), slice(before, 0, 18));
    EXPECT_EQ(get_le16(after, 18), 30);
    for (size_t w = 0; w < 5; ++w) EXPECT_EQ(get_le16(after, 18 + 2 * w), get_le16(before, 18 + 2 * w) + 2) << w;
    EXPECT_EQ(get_le16(after, 28), get_le16(after, 26));
    EXPECT_EQ(slice(after, 30, after.size()), slice(before, 28, before.size()));

    // Saving again, and loading the saved file, changes nothing.
    Loaded again(after);
    EXPECT_EQ(again.save(), after);
}

// The old form: every header field 2 bytes earlier, one 6-byte record per
// square in the block section.
Bytes old_form(const MapFile& m) {
    Bytes f = {'Z', 'M', 'A', 'P', m.width, m.height_byte, m.attr1, m.attr2};
    for (uint16_t v : {m.start_x, m.start_y, m.end_x, m.end_y}) append_le16(f, v);
    f.resize(26, 0);
    const size_t tiles = f.size();
    f.insert(f.end(), m.tiles.begin(), m.tiles.end());
    const size_t blocks = f.size();
    for (size_t s = 0; s < m.tiles.size(); ++s) {
        f.insert(f.end(), m.blocks.begin() + long(5 * s), m.blocks.begin() + long(5 * s + 5));
        f.push_back(0xEE);  // the sixth byte is skipped
    }
    const size_t background = f.size();
    f.insert(f.end(), m.background.begin(), m.background.end());
    const size_t enemies = f.size();
    f.insert(f.end(), m.enemies.begin(), m.enemies.end());
    put_le16(f, 16, uint16_t(tiles));
    put_le16(f, 18, uint16_t(blocks));
    put_le16(f, 20, uint16_t(background));
    put_le16(f, 22, uint16_t(enemies));
    put_le16(f, 24, uint16_t(f.size()));
    return f;
}

TEST(Save, OldFormMapIsWrittenInTheCurrentForm) {
    MapFile m = fixture::make_map(1, 1, 1);
    m.blocks[0] = 0x85;
    m.blocks[5 * 279] = 0x8C;
    m.blocks[5 * 279 + 1] = 0x0F;
    Loaded l(old_form(m));
    const Bytes saved = l.save();
    EXPECT_EQ(saved[4], 0x80);
    EXPECT_EQ(saved[5], 0x00);
    Bytes want;
    ASSERT_EQ(take(write_map_file(m, 30), want), "");
    EXPECT_EQ(saved, want);
}

TEST(Save, BlockSectionRuns) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> blocks;  // square, type byte
        Bytes want;
    } cases[] = {
        {"no blocks", {}, {0x7F, 0x7F, 0x17}},
        {"last square holds a block", {{279, 0x86}}, {0x7F, 0x7F, 0x16, 0x86, 0, 0, 0, 0}},
        {"first square only", {{0, 0x80}}, {0x80, 0, 0, 0, 0, 0x7F, 0x7F, 0x16}},
        {"129 empty, a block, 150 empty", {{129, 0x82}}, {0x7F, 0x00, 0x82, 0, 0, 0, 0, 0x7F, 0x15}},
    };
    for (const Case& c : cases) {
        MapFile m = fixture::make_map(1, 1, 1);
        for (auto [square, type] : c.blocks) m.blocks[5 * square] = type;
        Loaded l(fixture::map_bytes(m, 28));
        const Bytes saved = l.save();
        const size_t from = get_le16(saved, 20), to = get_le16(saved, 22);
        EXPECT_EQ(slice(saved, from, to), c.want) << c.what;
    }
}

TEST(Save, EditsReachTheFile) {
    Loaded l(fixture::map_bytes(fixture::make_map(1, 1, 1), 28));
    l.doc.map.file.start_x = 0x0123;
    l.doc.map.file.start_y = 0x0040;
    l.doc.map.file.end_x = 0x0456;
    l.doc.map.file.tiles[17] = 0xAB;
    // A square with data but type byte 0 is empty: its data bytes are lost.
    uint8_t* ghostless = l.doc.map.block_at(3);
    ghostless[2] = 0x55;
    uint8_t* telepad = l.doc.map.block_at(4);
    telepad[0] = 0xA4;
    telepad[3] = 7;
    const Bytes saved = l.save();
    EXPECT_EQ(slice(saved, 10, 16), (Bytes{0x23, 0x01, 0x40, 0x00, 0x56, 0x04}));
    EXPECT_EQ(saved[30 + 17], 0xAB);
    const size_t blocks = get_le16(saved, 20);
    EXPECT_EQ(slice(saved, blocks, blocks + 8), (Bytes{0x03, 0xA4, 0, 0, 7, 0, 0x7F, 0x7F}));
}

TEST(Save, AttributeBytesAreRebuilt) {
    // The theme's two copies always agree in a map that loads, so the second
    // byte's bits 3-0 come back as they were.
    MapFile m = fixture::make_map(1, 1, 1);
    m.attr1 = 0x81;
    m.attr2 = 0xE1;
    Loaded l(fixture::map_bytes(m, 28));
    const Bytes saved = l.save();
    EXPECT_EQ(saved[8], 0x81);
    EXPECT_EQ(saved[9], 0x21);

    MapFile n = fixture::make_map(1, 1, 1);
    n.attr1 = 0x41;  // bit 6 of the first byte is not kept
    n.attr2 = 0xC1;  // nor bits 7-6 of the second
    n.height_byte = 0xC1;  // the extra height is
    Loaded k(fixture::map_bytes(n, 28));
    const Bytes again = k.save();
    EXPECT_EQ(again[7], 0xC1);
    EXPECT_EQ(again[8], 0x01);
    EXPECT_EQ(again[9], 0x01);
}

TEST(Save, EnemyBytesBeyondTheCountAreDropped) {
    Document doc = make_test_document(1, 1);
    doc.map.file.enemies = {0, 1, 0, 2, 0, 3, 1, 5, 0, 0, 1, 0, 0x40, 0, 0x50, 0xDE, 0xAD};
    Bytes out;
    ASSERT_EQ(build_saved_map(doc.map, out), "");
    const size_t enemies = get_le16(out, 24);
    EXPECT_EQ(out.size() - enemies, 15u);
    EXPECT_EQ(out.back(), 0x50);
}

TEST(Save, FailureKeepsTheOldFileAndTheDocument) {
    Loaded l(fixture::map_bytes(fixture::make_map(1, 1, 1), 28));
    Bytes before;
    ASSERT_TRUE(read_file(l.map_path.c_str(), before));
    // The disk takes no more than 16 bytes of the new file, as when it is full.
    l.doc.map.file.tiles[0] = 0x99;
    RecordingPlatform platform;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = save_map(l.doc.map, platform);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(platform.messages(), std::vector<std::string>{"ERROR: Could not save map \"" + l.map_path + "\"!"});
    EXPECT_EQ(platform.count("clear screen"), 0);
    Bytes after;
    ASSERT_TRUE(read_file(l.map_path.c_str(), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(l.doc.map.file.tiles[0], 0x99);
}

TEST(Save, MapTooLargeForTheFormatIsRefusedByName) {
    Document doc = make_test_document(255, 1);  // 71400 squares
    TempDir dir;
    doc.map.path = dir.file("big.zvm");
    RecordingPlatform platform;
    EXPECT_FALSE(save_map(doc.map, platform));
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].rfind("ERROR: Could not save map \"" + doc.map.path + "\": ", 0), 0u)
        << platform.messages()[0];
    Bytes none;
    EXPECT_FALSE(read_file(doc.map.path.c_str(), none));
}

// The whole road through the frame: drag the start object, press S.
TEST(Save, DraggedObjectIsSavedByTheSKey) {
    Loaded l(fixture::map_bytes(fixture::make_map(1, 1, 1), 28));  // start object at (100, 100)
    l.doc.view.help_shown = 0;
    Session s(std::move(l.doc));
    s.frames(2, Input().mouse(100, 90).button());
    s.frame(Input().mouse(130, 60).button());
    s.frame(Input().mouse(130, 60));
    s.tap(Key::S);
    EXPECT_EQ(s.platform.count("clear screen"), 1);
    Bytes saved;
    ASSERT_TRUE(read_file(l.map_path.c_str(), saved));
    EXPECT_EQ(get_le16(saved, 10), 130);
    EXPECT_EQ(get_le16(saved, 12), 70);
}

}  // namespace

namespace {

// A map the writer would refuse (here a background that does not fit the
// theme's form, which no loaded map has) is not saved: the message names the
// problem and the file is kept as it was.
TEST(Save, MapTheWriterRefusesIsNotSaved) {
    Loaded l(fixture::map_bytes(fixture::make_map(1, 1, 1), 28));
    l.doc.map.file.background.assign(background_block_form_size, 0);
    Bytes before;
    ASSERT_TRUE(read_file(l.map_path.c_str(), before));
    RecordingPlatform platform;
    EXPECT_FALSE(save_map(l.doc.map, platform));
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].rfind("ERROR: Could not save map \"" + l.map_path + "\": ", 0), 0u);
    Bytes after;
    ASSERT_TRUE(read_file(l.map_path.c_str(), after));
    EXPECT_EQ(after, before);
}

// A map made read-only while the editor runs is not replaced behind the
// user's back: the save fails with the message and the file stays as it was.
// The save runs in a child without root's right to write read-only files.
TEST(Save, ReadOnlyMapIsNotReplaced) {
    Loaded l(fixture::map_bytes(fixture::make_map(1, 1, 1), 28));
    for (const std::string& f : {l.dir.path, l.map_path}) ASSERT_TRUE(give_to_nobody(f));
    ASSERT_EQ(chmod(l.dir.path.c_str(), 0755), 0);
    ASSERT_EQ(chmod(l.map_path.c_str(), 0444), 0);
    Bytes before;
    ASSERT_TRUE(read_file(l.map_path.c_str(), before));
    l.doc.map.file.tiles[0] = 0x99;
    auto child = [&] {
        if (!become_nobody()) _exit(2);
        RecordingPlatform platform;
        const bool saved = save_map(l.doc.map, platform);
        const std::vector<std::string> want = {"ERROR: Could not save map \"" + l.map_path + "\"!"};
        _exit(!saved && platform.messages() == want && platform.count("clear screen") == 0 ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
    Bytes after;
    ASSERT_TRUE(read_file(l.map_path.c_str(), after));
    EXPECT_EQ(after, before);
    struct stat st;
    ASSERT_EQ(stat(l.map_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}


}  // namespace
