// The whole road twice, as a user takes it: romsmith -all prepares a folder,
// maps are edited through the editor core and saved, romsmith -import puts
// them into the ROM, and -all on the imported ROM gives back the edited maps,
// which are edited and imported again; the second import holds both rounds
// of edits.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/model/load.h"
#include "editor/core/model/save.h"
#include "editor/core/tools/tiles/tile_edit.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/editor_session.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

Bytes file(const TempDir& dir, const std::string& name) {
    Bytes b;
    EXPECT_TRUE(read_file(dir.file(name).c_str(), b)) << name;
    return b;
}

MapFile parsed(const Bytes& image) {
    Result<MapFile> r = parse_map_file(image, "map");
    EXPECT_TRUE(r) << r.message();
    return r ? r.value() : MapFile();
}

// Loads a map of the folder into the editor, as tessrin started from that
// folder would, and lets edit change it through the core; then saves it.
template <typename Edit>
void edit_map(const TempDir& dir, uint8_t map, Edit edit) {
    SCOPED_TRACE("editing " + map_file_name(map));
    Document doc;
    const std::string program = dir.file("tessrin");
    const std::string path = dir.file(map_file_name(map));
    ASSERT_EQ(load_document(doc.map, doc.graphics, executable_folder(program), path.c_str(), nullptr, MapAccess::read_write), "");
    edit(doc);
    RecordingPlatform platform;
    ASSERT_TRUE(save_map(doc.map, platform)) << (platform.events.empty() ? "" : platform.events.back());
}

// A square holding no block with no block on either side, so that a block
// put there is not joined to another (a telepad's partner square stays free).
uint16_t free_square(const Document& doc, size_t from) {
    for (size_t s = from + 1; s + 1 < doc.map.file.tiles.size(); ++s)
        if (!doc.map.block_at(s - 1)[0] && !doc.map.block_at(s)[0] && !doc.map.block_at(s + 1)[0]) return uint16_t(s);
    ADD_FAILURE() << "no free square";
    return 0;
}

void put_cursor(Document& doc, uint16_t square) {
    const uint16_t columns = uint16_t(doc.map.file.width * 20);
    doc.view.cursor_x = uint16_t(square % columns);
    doc.view.cursor_y = uint16_t(square / columns);
}

struct Edit {
    uint8_t map;
    uint16_t square;
    uint8_t tile;       // the square's tile after the edit
    bool rock = false;  // a rock block was put on it
};

// Tile + 16 (Asterisk) on a square.
Edit step_tile(const TempDir& dir, uint8_t map, size_t from) {
    Edit e{map, 0, 0};
    edit_map(dir, map, [&e, from](Document& doc) {
        e.square = free_square(doc, from);
        put_cursor(doc, e.square);
        tile_step16(doc.map, doc.history, doc.view, true);
        e.tile = doc.map.file.tiles[e.square];
    });
    return e;
}

// Insert: a rock block on a free square.
Edit insert_rock(const TempDir& dir, uint8_t map, size_t from) {
    Edit e{map, 0, 0, true};
    edit_map(dir, map, [&e, from](Document& doc) {
        e.square = free_square(doc, from);
        put_cursor(doc, e.square);
        block_insert(doc.map, doc.history, doc.view);
        e.tile = doc.map.file.tiles[e.square];
        EXPECT_EQ(doc.map.block_at(e.square)[0], 0x80);
    });
    return e;
}

void expect_edit(const TempDir& dir, const Edit& e) {
    SCOPED_TRACE(map_file_name(e.map) + " square " + std::to_string(e.square));
    const MapFile m = parsed(file(dir, map_file_name(e.map)));
    ASSERT_LT(e.square, m.tiles.size());
    EXPECT_EQ(m.tiles[e.square], e.tile);
    if (e.rock) {
        EXPECT_EQ(m.blocks[size_t(e.square) * block_entry_size], 0x80);
    }
}

// The map files two folders hold for the same map read the same (the editor
// writes a longer header than the converter; the content is what counts).
void expect_same_map(const Bytes& a, const Bytes& b) {
    const MapFile x = parsed(a), y = parsed(b);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height_byte, y.height_byte);
    EXPECT_EQ(x.attr1, y.attr1);
    EXPECT_EQ(x.attr2, y.attr2);
    EXPECT_EQ(x.start_x, y.start_x);
    EXPECT_EQ(x.start_y, y.start_y);
    EXPECT_EQ(x.end_x, y.end_x);
    EXPECT_EQ(x.end_y, y.end_y);
    EXPECT_EQ(x.tiles, y.tiles);
    EXPECT_EQ(x.blocks, y.blocks);
    EXPECT_EQ(x.background, y.background);
    EXPECT_EQ(x.enemies, y.enemies);
}

}  // namespace

TEST(RoundTrip, ExtractEditImportTwiceKeepsEveryEdit) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    ASSERT_GE(sample().present.size(), 3u);
    const uint8_t a = sample().present[0], b = sample().present[1], c = sample().present[2];

    // Round 1: a fresh folder from the sample cartridge.
    TempDir first;
    ASSERT_TRUE(write_file_atomic(first.file("rom.bin").c_str(), sample().rom));
    ProgramResult r = romsmith({"rom.bin", "-all"}, first);
    ASSERT_EQ(r.status, 0) << r.out;
    const Edit tile_a = step_tile(first, a, 0);
    const Edit rock_b = insert_rock(first, b, 40);
    r = romsmith({"rom.bin", "-import"}, first);
    ASSERT_EQ(r.status, 0) << r.out;

    // Round 2: a new folder from the imported ROM shows the edits.
    TempDir second;
    ASSERT_TRUE(write_file_atomic(second.file("rom.bin").c_str(), file(first, "rom.bin")));
    r = romsmith({"rom.bin", "-all"}, second);
    ASSERT_EQ(r.status, 0) << r.out;
    expect_edit(second, tile_a);
    expect_edit(second, rock_b);
    for (uint8_t m : sample().present) {
        SCOPED_TRACE(map_file_name(m));
        // Every map comes back as it was imported; the unedited ones byte for byte.
        expect_same_map(file(second, map_file_name(m)), file(first, map_file_name(m)));
        if (m != a && m != b) {
            EXPECT_EQ(file(second, map_file_name(m)), sample().map_files[m]);
        }
    }
    const Edit rock_a = insert_rock(second, a, tile_a.square + 1);
    const Edit tile_c = step_tile(second, c, 20);
    r = romsmith({"rom.bin", "-import"}, second);
    ASSERT_EQ(r.status, 0) << r.out;

    // The twice-imported ROM holds both rounds.
    TempDir third;
    ASSERT_TRUE(write_file_atomic(third.file("rom.bin").c_str(), file(second, "rom.bin")));
    r = romsmith({"rom.bin", "-all"}, third);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const Edit& e : {tile_a, rock_b, rock_a, tile_c}) expect_edit(third, e);
    for (uint8_t m : sample().present) {
        SCOPED_TRACE(map_file_name(m));
        expect_same_map(file(third, map_file_name(m)), file(second, map_file_name(m)));
    }
}
