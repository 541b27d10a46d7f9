// Blocks of a map file that the ROM's block stream cannot give back: found by
// encoding and reading back, counted by cause, and said by romsmith -import
// and the play-test's import, which still write what the stream can hold.
#include "rom/block_losses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "converter/import_folder.h"
#include "formats/map_file.h"
#include "rom/block_codec.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/program_run.h"
#include "tests/support/take_result.h"

namespace {

constexpr uint32_t COLUMNS = 20;  // a map one screen wide and one high

struct Put {
    uint32_t x, y;
    uint8_t entry[5];
};

std::vector<uint8_t> grid_of(std::initializer_list<Put> puts) {
    std::vector<uint8_t> g(280 * block_entry_size, 0);
    for (const Put& p : puts) std::copy(p.entry, p.entry + 5, &g[(p.y * COLUMNS + p.x) * block_entry_size]);
    return g;
}

BlockLosses losses_of(const std::vector<uint8_t>& grid) {
    return block_losses(grid, 1, 1, encode_block_layout(grid, 1, 1).value());
}

TEST(BlockLosses, CountedByCauseWithTheFirstSquare) {
    const uint8_t ROCK = 0x80, TELEPAD = 0x84, HIDDEN_COLLISION = 0xB0, TYPE_20 = 0x94, TYPE_8 = 0x88;
    struct Case {
        const char* name;
        std::vector<uint8_t> grid;
        uint32_t above, hidden, telepad, cut, column, row;
    } cases[] = {
        {"blocks the stream holds", grid_of({{0, 0, {ROCK}}, {1, 0, {ROCK}}, {5, 3, {0x81, 0x1F}}}), 0, 0, 0, 0, 0, 0},
        {"a type above 0x10", grid_of({{4, 2, {TYPE_20}}}), 1, 0, 0, 0, 4, 2},
        {"a hidden collision block", grid_of({{3, 1, {HIDDEN_COLLISION, 2}}, {9, 9, {TYPE_20}}}), 1, 1, 0, 0, 3, 1},
        {"a block right of a telepad", grid_of({{6, 4, {TELEPAD, 1, 2, 3, 0}}, {7, 4, {ROCK}}}), 0, 0, 1, 0, 7, 4},
        {"a telepad with nothing right of it", grid_of({{6, 4, {TELEPAD, 1, 2, 3, 1}}}), 0, 0, 0, 0, 0, 0},
        // A rock run passes over the telepad and its square, which then reads
        // back as rock: an extracted map holds it so, and keeps it.
        {"a run over a telepad", grid_of({{0, 0, {ROCK}}, {1, 0, {TELEPAD}}, {2, 0, {ROCK}}, {3, 0, {ROCK}}}), 0, 0,
         0, 0, 0, 0},
        {"values wider than the stream keeps", grid_of({{2, 5, {0x81, 0xFF}}, {8, 8, {ROCK, 0, 0, 7}}}), 0, 0, 0, 2, 2,
         5},
        // Stored by its position; no reader sets it, but the game has it.
        {"a type stored by position alone", grid_of({{1, 1, {TYPE_8, 4}}}), 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const BlockLosses l = losses_of(c.grid);
        EXPECT_EQ(l.above_last_type, c.above) << c.name;
        EXPECT_EQ(l.hidden_collision, c.hidden) << c.name;
        EXPECT_EQ(l.beside_telepad, c.telepad) << c.name;
        EXPECT_EQ(l.values_cut, c.cut) << c.name;
        EXPECT_EQ(l.other, 0u) << c.name;
        EXPECT_EQ(l.first_column, c.column) << c.name;
        EXPECT_EQ(l.first_row, c.row) << c.name;
    }
}

TEST(BlockLosses, TheWarningCountsEachCause) {
    BlockLosses l;
    EXPECT_EQ(block_losses_text(0x4A, l), "");
    l.hidden_collision = 1;
    l.first_column = 3;
    l.first_row = 1;
    EXPECT_EQ(block_losses_text(0x4A, l),
              "map4a.zvm: the ROM cannot hold 1 block as the map file has it: 1 hidden collision block is left out; "
              "the first at column 3, row 1");
    l.beside_telepad = 2;
    l.values_cut = 1;
    EXPECT_EQ(block_losses_text(0x4A, l),
              "map4a.zvm: the ROM cannot hold 4 blocks as the map file has them: 1 hidden collision block is left "
              "out, 2 blocks right of a telepad are left out (the telepad takes that square), 1 block keeps only the "
              "values its type has room for in the ROM; the first at column 3, row 1");
}

// The sample's own maps import without the warning; one map given a hidden
// collision block is imported all the same, and romsmith and the play-test's
// import say so.
TEST(BlockLosses, ImportSaysWhatTheRomCannotHold) {
    SampleCartridge& sample = SampleCartridge::get();
    ASSERT_EQ(sample.build_status, 0) << sample.build_output;
    const uint8_t edited = sample.present.front();
    std::map<uint8_t, Bytes> files = sample.map_files;
    MapFile m;
    ASSERT_EQ(take(parse_map_file(files[edited], "map"), m), "");
    // The first empty square, and a telepad nowhere to its left in its row.
    size_t square = 0;
    while (square * block_entry_size < m.blocks.size() && m.blocks[square * block_entry_size] != 0) ++square;
    ASSERT_LT(square * block_entry_size, m.blocks.size());
    m.blocks[square * block_entry_size] = 0xB0;
    files[edited] = write_map_file(m, map_header_size_five_words).value();
    const size_t columns = size_t(m.width) * squares_per_screen_row;

    for (bool with_edit : {false, true}) {
        TempDir dir;
        ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), sample.rom));
        for (const auto& [n, f] : with_edit ? files : sample.map_files)
            ASSERT_TRUE(write_file_atomic(dir.file(map_file_name(n)), f));
        const ProgramResult r = run_program(romsmith_path(), {"rom.bin", "-import"}, dir.path);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string warning = "\nWARNING: " + map_file_name(edited) +
                                    ": the ROM cannot hold 1 block as the map file has it: 1 hidden collision block "
                                    "is left out; the first at column " + std::to_string(square % columns) +
                                    ", row " + std::to_string(square / columns) + "\n";
        if (with_edit) {
            EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
            EXPECT_LT(r.out.find("\ndone!\n"), r.out.find(warning)) << r.out;
        } else {
            EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
