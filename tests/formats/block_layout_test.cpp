// Run-length form of the map file's block section, both directions.
#include <gtest/gtest.h>

#include <random>

#include "formats/map_file.h"

namespace {

// A grid of `squares` empty squares with blocks at the given squares; each
// block's type byte and data differ so misplaced copies show.
Bytes grid_with_blocks(size_t squares, std::vector<size_t> at) {
    // Zero bytes make every square empty to start with, because a zero type byte is what marks a
    // square as empty.
    Bytes g(squares * block_entry_size, 0);
    for (size_t s : at) {
        uint8_t* e = &g[s * block_entry_size];
        // Or-ing in the flag keeps the type byte non-zero even where s % 17 is 0, as at squares 0
        // and 17; a zero there would turn the block into an empty square.
        e[0] = uint8_t(block_type_flag | (s % 17));
        // The next two bytes hold the square number, low byte first, so square 129 carries 0x81,
        // 0x00 and an entry copied from the wrong square is noticed.
        e[1] = uint8_t(s);
        e[2] = uint8_t(s >> 8);
        e[3] = 0xA5;
        e[4] = 0x5A;
    }
    return g;
}

// Slices out the bytes of square s as they stand in the uncompressed grid; s must be a square of
// that grid, since the range is not checked.
Bytes entry_of(const Bytes& grid, size_t s) {
    return Bytes(grid.begin() + long(s * block_entry_size), grid.begin() + long((s + 1) * block_entry_size));
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A run byte holds the run length less one and reaches 0x7F, which is 128 squares; longer runs
// take further bytes. 280 splits into 128 + 128 + 24, and 24 - 1 = 0x17.
TEST(EmptyRun, BytesForRunLengths) {
    struct Case { size_t k; Bytes expect; };
    const Case cases[] = {
        {1, {0x00}},
        {2, {0x01}},
        {127, {0x7E}},
        {128, {0x7F}},
        {129, {0x7F, 0x00}},
        {256, {0x7F, 0x7F}},
        {257, {0x7F, 0x7F, 0x00}},
        {280, {0x7F, 0x7F, 0x17}},
    };
    for (const Case& c : cases) {
        // The vector is new for each case because the call adds to the end of what is already
        // there.
        Bytes out;
        append_empty_run(out, c.k);
        EXPECT_EQ(out, c.expect) << "run of " << c.k;
    }
}

TEST(BlockLayout, CompressKnownGrids) {
    // Squares 0 and 1 are empty, so the section is the run byte 0x01 followed by the entry of
    // square 2.
    const Bytes g3 = grid_with_blocks(3, {2});
    // The two empty squares after the block must still be written as a run; the expander refuses a
    // section that ends before the grid is full.
    const Bytes g3first = grid_with_blocks(3, {0});
    // Squares 0 to 128 make a run of 129, one more than a single byte can hold, so it splits into
    // 0x7F and 0x00 ahead of the entry.
    const Bytes g130 = grid_with_blocks(130, {129});
    const Bytes gfull = grid_with_blocks(2, {0, 1});
    struct Case { const char* name; Bytes grid; Bytes expect; };
    const Case cases[] = {
        {"1 x 1 screen, no blocks", Bytes(280 * block_entry_size, 0), {0x7F, 0x7F, 0x17}},
        {"last square holds a block", g3, cat({{0x01}, entry_of(g3, 2)})},
        {"ends with an empty run", g3first, cat({entry_of(g3first, 0), {0x01}})},
        {"run of 129 before the last block", g130, cat({{0x7F, 0x00}, entry_of(g130, 129)})},
        {"every square a block", gfull, cat({entry_of(gfull, 0), entry_of(gfull, 1)})},
        {"no squares", Bytes(), Bytes()},
    };
    for (const Case& c : cases) EXPECT_EQ(compress_block_layout(c.grid), c.expect) << c.name;
}

// Only the type byte decides. The stray 0x33 in square 1 must not break the run, so all four
// squares become the single byte 0x03 and the stray value is lost.
TEST(BlockLayout, TypeByteZeroIsEmptyWhateverItsData) {
    Bytes g(4 * block_entry_size, 0);
    g[1 * block_entry_size + 2] = 0x33;  // data behind an empty type byte
    EXPECT_EQ(compress_block_layout(g), Bytes{0x03});
}

TEST(BlockLayout, ExpandKnownSections) {
    Result<ExpandedBlocks> r = expand_block_layout({0x7F, 0x7F, 0x17}, 0, 3, 280);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r.value().grid, Bytes(280 * block_entry_size, 0));
    EXPECT_EQ(r.value().used, 3u);

    // Offsets inside a larger image.
    Bytes src = {0xEE, 0x01, 0xA4, 1, 2, 3, 4, 0xEE};
    // The section is bytes 1 to 6: 0x01 gives two empty squares and the entry starting 0xA4 fills
    // the third. The 0xEE on either side would show up in the grid if the bounds were missed, and
    // used counts from the section's start, not the image's.
    r = expand_block_layout(src, 1, 7, 3);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r.value().grid, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA4, 1, 2, 3, 4}));
    EXPECT_EQ(r.value().used, 6u);
}

TEST(BlockLayout, ExpandRefusesDamagedSections) {
    struct Case { const char* name; Bytes section; size_t squares; const char* problem; };
    // The sums sit one square off 280: 128 + 128 + 23 stops at 279, and 128 + 128 + 25 reaches
    // 281. An overlong run is reported at its own byte, here 2, while a section that ends early is
    // reported at its start.
    const Case cases[] = {
        {"stream ends before the grid is full", {0x7F, 0x7F, 0x16}, 280,
         "block layout at byte 0: ends after 279 of 280 squares"},
        {"empty section", {}, 1, "block layout at byte 0: ends after 0 of 1 squares"},
        {"run passes the last square", {0x7F, 0x7F, 0x18}, 280,
         "block layout at byte 2: empty run at square 256 passes the last square 279"},
        {"entry cut short", {0x00, 0x81, 1, 2}, 2, "block layout at byte 1: ends inside the entry of square 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand_block_layout(c.section, 0, c.section.size(), c.squares).message(), c.problem) << c.name;
    // The section end is the limit, not the image end.
    EXPECT_FALSE(expand_block_layout({0x00, 0x00}, 0, 1, 2));
}

TEST(BlockLayout, RandomGridsRoundTrip) {
    // The fixed seed gives the same grids on each run, so the round number in a failure message is
    // enough to find the grid again.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 200; ++round) {
        size_t squares = 1 + rng() % 1200;
        // Both ends are possible: 0 leaves the grid without blocks and 100 puts one in every
        // square, as the draw below is at most 99.
        unsigned density = unsigned(rng() % 101);  // percent of squares holding a block
        Bytes g(squares * block_entry_size, 0);
        for (size_t s = 0; s < squares; ++s) {
            uint8_t* e = &g[s * block_entry_size];
            if (rng() % 100 < density) {
                // The set high bit keeps a block's type byte from being zero, whatever the random
                // low bits are.
                e[0] = uint8_t(0x80 | (rng() & 0x3F));
                for (int i = 1; i < 5; ++i) e[i] = uint8_t(rng());
            } else if (rng() % 4 == 0) {
                // Or-ing in 1 makes the leftover byte non-zero, so there is something for the
                // round trip to clear.
                e[3] = uint8_t(rng() | 1);  // leftover data behind an empty square
            }
        }
        Bytes section = compress_block_layout(g);
        Result<ExpandedBlocks> expanded = expand_block_layout(section, 0, section.size(), squares);
        ASSERT_TRUE(expanded) << round << ": " << expanded.message();
        // The expander must stop exactly where the compressor did; a spare byte at the end would
        // go unnoticed if only the grids were compared.
        EXPECT_EQ(expanded.value().used, section.size());
        const Bytes& back = expanded.value().grid;
        // Empty squares come back with their data cleared; blocks unchanged.
        Bytes expect = g;
        for (size_t s = 0; s < squares; ++s)
            if (expect[s * block_entry_size] == 0)
                std::fill_n(expect.begin() + long(s * block_entry_size), block_entry_size, 0);
        ASSERT_EQ(back, expect) << "round " << round;
    }
}

TEST(BlockLayout, OldFormTakesSixByteRecords) {
    // Two squares: a block, then an empty square; the sixth bytes are noise.
    Bytes src = {0x83, 1, 2, 3, 4, 0x99, 0x00, 0, 0, 0, 0, 0x99};
    // The old form has no runs: an empty square takes six bytes like any other, so two squares
    // need exactly 12. The sixth byte of each record is dropped to give the five-byte entries of
    // the grid.
    Result<ExpandedBlocks> r = expand_old_form_block_layout(src, 0, src.size(), 2);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r.value().grid, (Bytes{0x83, 1, 2, 3, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(expand_old_form_block_layout(src, 0, 11, 2).message(),
              "block layout at byte 0: old-form block layout section is 11 bytes, the grid needs 12");
}

}  // namespace
