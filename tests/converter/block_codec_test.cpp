// The block layout codec: known streams in both directions, the decoder's
// filter, unknown types and damaged streams, the encoder's refusals, and
// round trips over generated grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "converter/present.h"
#include "rom/block_codec.h"
#include "tests/converter/captured_console.h"

namespace {

using Grid = std::vector<uint8_t>;

// A map-file grid of width x height screens, all squares empty.
Grid empty_grid(uint8_t width, uint8_t height) { return Grid(size_t(width) * height * 280 * 5, 0); }

void place(Grid& g, uint8_t width, int x, int y, uint8_t code, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0,
           uint8_t d4 = 0) {
    size_t s = size_t(y) * width * 20 + size_t(x);
    uint8_t* sq = &g[s * 5];
    sq[0] = uint8_t(0x80 | code);
    sq[1] = d1;
    sq[2] = d2;
    sq[3] = d3;
    sq[4] = d4;
}

// 0x40, then the widths byte of a 1 x 1 map (x width 5, y width 4), then the stream bits.
Grid one_screen_stream(const std::string& stream_bits) {
    Grid out = {0x40, 0x54};
    Grid b = bits(stream_bits);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

struct EncodeCase {
    const char* name;
    std::vector<std::vector<int>> blocks;  // x, y, code, d1, d2, d3, d4
    std::string stream;                    // expected bits after the widths byte
};

Grid grid_of(const EncodeCase& c) {
    Grid g = empty_grid(1, 1);
    for (const auto& b : c.blocks) {
        auto at = [&](size_t i) { return uint8_t(i < b.size() ? b[i] : 0); };
        place(g, 1, b[0], b[1], at(2), at(3), at(4), at(5), at(6));
    }
    return g;
}

const EncodeCase encode_cases[] = {
    {"no blocks", {}, "111111"},
    {"single rock at 0,0", {{0, 0, 0}}, "000000 00000 0000 0000 0 11111 111111"},
    {"rock ice rock is one rock run and the ice on top",
     {{0, 0, 0}, {1, 0, 2}, {2, 0, 0}},
     "000000 00000 0000 0010 0 11111  000010 00001 0000 0000 0 11111  111111"},
    {"two rocks one above the other run down", {{4, 2, 0}, {4, 3, 0}}, "000000 00100 0010 0001 1 11111 111111"},
    {"equal counts run right",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     "000000 00000 0000 0001 0  00000 0001 0000 0 11111 111111"},
    {"a run right wraps from the last column into the next row",
     {{19, 0, 0}, {0, 1, 0}},
     "000000 10011 0000 0001 0 11111 111111"},
    {"runs stop at sixteen squares",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0},
      {9, 0, 0}, {10, 0, 0}, {11, 0, 0}, {12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {15, 0, 0}, {16, 0, 0}},
     "000000 00000 0000 1111 0  10000 0000 0000 0 11111 111111"},
    {"prize run keeps five bits of each d1",
     {{0, 0, 1, 0x33}, {1, 0, 1, 0x05}},
     "000001 00000 0000 0001 0 10011 00101 11111 111111"},
    {"vanishing keeps four bits, collision three",
     {{0, 0, 10, 0xFA}, {0, 1, 16, 0xFD}},
     "001010 00000 0000 0000 0 1010 11111  010000 00000 0001 0000 0 101 11111 111111"},
    {"ghost run is cut at the first square with other times",
     {{0, 0, 3, 1, 2, 3, 4}, {1, 0, 3, 1, 2, 3, 4}, {2, 0, 3, 9, 2, 3, 4}},
     "000011 00000 0000 001 0 00000001 011 00000010 00000100"
     "       00010 0000 000 0 00001001 011 00000010 00000100 11111 111111"},
    {"telepad takes the square to its right, whatever it held",
     {{0, 0, 4, 0x12, 0x34, 0x56, 0x03}, {1, 0, 0}},
     "000100 00000 0000 00010010 00110100 1 01010110 11111 111111"},
    {"a lower run passes over a telepad and its partner",
     {{0, 0, 0}, {1, 0, 4, 1, 2, 3, 0}, {2, 0, 0}, {3, 0, 0}},
     "000000 00000 0000 0011 0 11111  000100 00001 0000 00000001 00000010 0 00000011 11111 111111"},
    {"hidden rock comes after the shown rocks and does not run over them",
     {{0, 0, 0x20}, {1, 0, 0}, {2, 0, 0x20}},
     "000000 00001 0000 0000 0 11111  100000 00000 0000 0000 0 00010 0000 0000 0 11111 111111"},
    {"a shown run passes over a hidden square of its type",
     {{0, 0, 0}, {1, 0, 0x20}, {2, 0, 0}},
     "000000 00000 0000 0010 0 11111  100000 00001 0000 0000 0 11111 111111"},
    {"hidden collision blocks and codes beyond 16 are not written", {{0, 0, 0x30, 1}, {1, 0, 0x11}}, "111111"},
    {"a run stops at a code beyond 16, which is not written",
     {{0, 0, 0}, {1, 0, 0x11}, {2, 0, 0}, {3, 0, 0x3F}, {4, 0, 0}},
     "000000 00000 0000 0000 0  00010 0000 0000 0  00100 0000 0000 0 11111 111111"},
    {"a run passes over a hidden collision square, which is not written", {{0, 0, 0}, {1, 0, 0x30}, {2, 0, 0}},
     "000000 00000 0000 0010 0 11111 111111"},
    {"lift and type 8 are positions only", {{0, 0, 11}, {1, 0, 11}, {5, 5, 8}},
     "001000 00101 0101 11111  001011 00000 0000 00001 0000 11111 111111"},
};

TEST(BlockEncoder, KnownStreams) {
    for (const auto& c : encode_cases) {
        Result<Bytes> r = encode_block_layout(grid_of(c), 1, 1);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.problem().what;
        EXPECT_EQ(r.value(), one_screen_stream(c.stream)) << c.name;
    }
}

TEST(BlockEncoder, ExamplesGivenAsBytes) {
    EXPECT_EQ(encode_block_layout(empty_grid(1, 1), 1, 1).value(), (Grid{0x40, 0x54, 0xFC}));
    Grid g = empty_grid(1, 1);
    place(g, 1, 0, 0, 0);
    EXPECT_EQ(encode_block_layout(g, 1, 1).value(), (Grid{0x40, 0x54, 0x00, 0x00, 0x0F, 0xFE}));
}

TEST(BlockEncoder, CoordinateWidths) {
    struct Case { uint32_t count; uint8_t x, y; };
    const Case cases[] = {{0, 5, 4},    {15, 5, 4},   {16, 5, 5},   {31, 5, 5},   {32, 6, 6},  {63, 6, 6},
                          {64, 7, 7},   {127, 7, 7},  {128, 8, 8},  {255, 8, 8},  {256, 9, 9}, {511, 9, 9},
                          {512, 10, 9}, {1020, 10, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(block_x_width(c.count), c.x) << c.count << " columns";
        EXPECT_EQ(block_y_width(c.count), c.y) << c.count << " rows";
    }
    // A map 7 screens wide (140 columns) and 3 high (42 rows): widths 8 and 6.
    Result<Bytes> r = encode_block_layout(empty_grid(7, 3), 7, 3);
    EXPECT_EQ(r.value(), (Grid{0x40, 0x86, 0xFC}));
}

TEST(BlockEncoder, PartnerRuleAndGuardRow) {
    Grid g = empty_grid(1, 1);
    place(g, 1, 3, 0, 0x24);    // hidden telepad
    place(g, 1, 4, 0, 2);       // its partner square
    place(g, 1, 5, 0, 4);       // a telepad right of the partner is kept
    place(g, 1, 19, 13, 4);     // a telepad in the last square has no partner
    place(g, 1, 9, 0, 0x11);    // codes beyond 16 become empty squares
    place(g, 1, 10, 0, 0x3F);
    place(g, 1, 11, 0, 0x30);   // a hidden collision block stays (runs pass over it)
    Grid e = prepare_encoder_grid(g, 20);
    ASSERT_EQ(e.size(), (280u + 20u) * 5);
    EXPECT_EQ(e[3 * 5], 0x25);
    EXPECT_EQ(e[4 * 5], telepad_partner);
    EXPECT_EQ(e[5 * 5], 0x05);
    EXPECT_EQ(e[6 * 5], telepad_partner);
    EXPECT_EQ(e[9 * 5], 0);
    EXPECT_EQ(e[10 * 5], 0);
    EXPECT_EQ(e[11 * 5], 0x31);
    EXPECT_EQ(e[279 * 5], 0x05);
    for (size_t s = 280; s < 300; ++s) EXPECT_EQ(e[s * 5], 0) << "guard square " << s;
}

TEST(BlockEncoder, RefusesLayoutsAboveTheLimit) {
    // Isolated prize blocks on every other square of a 10 x 10 screen map
    // cost 26 bits each: far beyond 8191 bytes.
    Grid g = empty_grid(10, 10);
    for (int y = 0; y < 140; ++y)
        for (int x = (y & 1); x < 200; x += 2) place(g, 10, x, y, 1, uint8_t(x));
    Result<Bytes> r = encode_block_layout(g, 10, 10);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.problem().what.find("8191"), std::string::npos) << r.problem().what;

    // The same pattern on a 4 x 4 screen map fits (about 6400 bytes).
    Grid small = empty_grid(4, 4);
    for (int y = 0; y < 56; ++y)
        for (int x = (y & 1); x < 80; x += 2) place(small, 4, x, y, 1, uint8_t(x));
    Result<Bytes> fits = encode_block_layout(small, 4, 4);
    EXPECT_TRUE(fits.ok()) << fits.problem().what;
    EXPECT_LE(fits.value().size(), max_block_layout_bytes);
}

TEST(BlockEncoder, RefusesMapsBeyondTheCoordinates) {
    EXPECT_TRUE(encode_block_layout(empty_grid(51, 1), 51, 1).ok());   // 1020 columns
    EXPECT_FALSE(encode_block_layout(empty_grid(52, 1), 52, 1).ok());  // 1040 columns
    EXPECT_TRUE(encode_block_layout(empty_grid(1, 36), 1, 36).ok());   // 504 rows
    EXPECT_FALSE(encode_block_layout(empty_grid(1, 37), 1, 37).ok());  // 518 rows
    EXPECT_FALSE(encode_block_grid(Grid(10), 1, 1).ok());              // grid too small
}

DecodedBlocks decode_all(CapturedRun& cr, const Grid& stream, uint8_t width, uint8_t height, uint8_t filter = 0xFF,
                         uint32_t at = 0x100) {
    cr.put_rom(at, stream);
    return decode_block_grid(cr.run.rom.bytes, at, width, height, filter);
}

Grid decode(CapturedRun& cr, const Grid& stream, uint8_t width, uint8_t height, uint8_t filter = 0xFF,
            uint32_t at = 0x100) {
    const DecodedBlocks d = decode_all(cr, stream, width, height, filter, at);
    EXPECT_TRUE(d.unknown.empty());
    EXPECT_FALSE(d.past_end);
    return d.grid;
}

TEST(BlockDecoder, KnownStreamsGiveTheirGrids) {
    for (const auto& c : encode_cases) {
        if (std::string(c.name).find("telepad") != std::string::npos) continue;  // partner squares differ
        if (std::string(c.name).find("not written") != std::string::npos) continue;
        if (std::string(c.name).find("type 8") != std::string::npos) continue;
        CapturedRun cr;
        Grid expected = grid_of(c);
        // Kept fields only: the data bits each type does not store come back 0.
        for (size_t s = 0; s < 280; ++s) {
            uint8_t* sq = &expected[s * 5];
            uint8_t type = sq[0] & 0x1F;
            if (type == 1) sq[1] &= 0x1F;
            if (type == 10) sq[1] &= 0x0F;
            if (type == 16) sq[1] &= 0x07;
            if (type == 3) sq[3] &= 0x07;
            if (type != 1 && type != 10 && type != 16 && type != 3) sq[1] = 0;
            if (type != 3) sq[2] = sq[3] = sq[4] = 0;
        }
        const Grid stream = one_screen_stream(c.stream);
        const DecodedBlocks d = decode_all(cr, stream, 1, 1);
        EXPECT_EQ(d.grid, expected) << c.name;
        EXPECT_TRUE(d.unknown.empty()) << c.name;
        EXPECT_EQ(d.consumed, stream.size()) << c.name;
    }
}

TEST(BlockDecoder, TelepadFieldsAndPartnerSquare) {
    CapturedRun cr;
    // Rock run over squares 0-3, then a telepad at 1: the partner square 2 keeps the rock.
    Grid g = decode(cr, one_screen_stream("000000 00000 0000 0011 0 11111  000100 00001 0000 "
                                          "00010010 00110100 1 01010110 11111 111111"),
                    1, 1);
    EXPECT_EQ(Grid(g.begin(), g.begin() + 20),
              (Grid{0x80, 0, 0, 0, 0, 0x84, 0x12, 0x34, 0x56, 0x01, 0x80, 0, 0, 0, 0, 0x80, 0, 0, 0, 0}));
}

TEST(BlockDecoder, FilterKeepsOneTypeButReadsEveryField) {
    // rock at 0, prize 0x11 at 1, hidden prize 0x07 at 2, ghost at 3, telepad at 5, all before and after.
    const std::string stream =
        "000000 00000 0000 0000 0 11111"
        "000001 00001 0000 0000 0 10001 11111"
        "100001 00010 0000 0000 0 00111 11111"
        "000011 00011 0000 000 0 00000001 011 00000010 00000100 11111"
        "000100 00101 0000 00010010 00110100 1 01010110 11111"
        "111111";
    for (uint8_t filter : {uint8_t(0xFF), uint8_t(1), uint8_t(4), uint8_t(16)}) {
        CapturedRun cr;
        Grid g = decode(cr, one_screen_stream(stream), 1, 1, filter);
        Grid expected = empty_grid(1, 1);
        if (filter == 0xFF || filter == 0) place(expected, 1, 0, 0, 0);
        if (filter == 0xFF || filter == 1) {
            place(expected, 1, 1, 0, 1, 0x11);
            place(expected, 1, 2, 0, 0x21, 0x07);
        }
        if (filter == 0xFF || filter == 3) place(expected, 1, 3, 0, 3, 1, 2, 3, 4);
        if (filter == 0xFF || filter == 4) place(expected, 1, 5, 0, 4, 0x12, 0x34, 0x56, 1);
        EXPECT_EQ(g, expected) << "filter " << int(filter);
    }
}

TEST(BlockDecoder, UnknownTypesAreReportedWithAPauseAndSkipped) {
    CapturedRun cr;
    // Type 8 at (1, 0), then code 0x31 (hidden 17) at (2, 0), then a rock at (3, 0).
    const std::string stream =
        "001000 00001 0000 11111"
        "110001 00010 0000 11111"
        "000000 00011 0000 0000 0 11111 111111";
    const DecodedBlocks d = decode_all(cr, one_screen_stream(stream), 1, 1, 0xFF, 0x100);
    Grid expected = empty_grid(1, 1);
    place(expected, 1, 3, 0, 0);
    EXPECT_EQ(d.grid, expected);
    ASSERT_EQ(d.unknown.size(), 2u);
    EXPECT_EQ(d.more_unknown, 0u);
    report_unknown_blocks(cr.run.con, d);
    // After the first entry 15 bits of the stream at 0x102 are used: the
    // reader holds byte 0x103, so the file stands at 0x104. The second entry
    // ends after 35 bits: byte 0x106 held, file at 0x107.
    EXPECT_EQ(cr.output(),
              "\nFound block-type 0x08 at 0x000104\nPress any key to continue . . . \n"
              "\nFound block-type 0x31 at 0x000107\nPress any key to continue . . . \n");
}

TEST(BlockDecoder, RunsOutsideTheGridAreDropped) {
    CapturedRun cr;
    // Down from (19, 12) for 16 squares, right from (18, 13) for 16 squares,
    // and a ghost run down from (0, 13), in a 1 x 1 map.
    const std::string stream =
        "000000 10011 1100 1111 1  10010 1101 1111 0 11111"
        "000011 00000 1101 111 1 00000001 011 00000010 00000100 11111 111111";
    Grid g = decode(cr, one_screen_stream(stream), 1, 1);
    Grid expected = empty_grid(1, 1);
    place(expected, 1, 19, 12, 0);
    place(expected, 1, 19, 13, 0);
    place(expected, 1, 18, 13, 0);
    place(expected, 1, 0, 13, 3, 1, 2, 3, 4);
    EXPECT_EQ(g, expected);
}

TEST(BlockDecoder, DamagedStreamStopsAtTheRomEnd) {
    CapturedRun cr;
    // A rock list that never ends, right at the end of the ROM.
    const Grid stream = one_screen_stream("000000 00001 0000 0000 0");
    const DecodedBlocks d = decode_all(cr, stream, 1, 1);
    Grid expected = empty_grid(1, 1);
    place(expected, 1, 1, 0, 0);
    EXPECT_EQ(d.grid, expected);
    ASSERT_TRUE(d.past_end);
    EXPECT_EQ(*d.past_end, 0x100 + stream.size());
}

TEST(BlockDecoder, UnknownEntriesBeyondTheFirst32AreOnlyCounted) {
    // Type 8 at every (x, 0) for x = 0 to 29 in each of 3 lists: 90 entries.
    std::string stream;
    for (int list = 0; list < 3; ++list) {
        stream += "001000";
        for (int x = 0; x < 30; ++x) {
            for (int b = 4; b >= 0; --b) stream += char('0' + ((x >> b) & 1));
            stream += " 0000 ";
        }
        stream += "11111 ";
    }
    stream += "111111";
    CapturedRun cr;
    const DecodedBlocks d = decode_all(cr, one_screen_stream(stream), 1, 1);
    EXPECT_EQ(d.unknown.size(), 32u);
    EXPECT_EQ(d.more_unknown, 58u);
    EXPECT_EQ(d.grid, empty_grid(1, 1));
    report_unknown_blocks(cr.run.con, d);
    const std::string out = cr.output();
    size_t pauses = 0;
    for (size_t at = out.find("Press any key"); at != std::string::npos; at = out.find("Press any key", at + 1)) ++pauses;
    EXPECT_EQ(pauses, 32u);
    EXPECT_EQ(out.substr(out.rfind("\n\n")), "\n\n58 more entries of unknown block types are not shown\n");
    EXPECT_EQ(out.find("\nFound block-type 0x08 at 0x"), 0u);
}

// Round trips map-file squares -> ROM stream -> squares. What does not come
// back by design: the square right of each telepad (the game's partner
// square), types 8 and 13 to 15, hidden type 16 and codes 17 to 31 (never
// set by the decoder: such squares come back empty or as part of a lower
// type's run), and the bits beyond each type's data fields.
TEST(BlockCodec, RoundTripsGeneratedGrids) {
    std::mt19937 rng(20101);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    const uint8_t common_codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 16, 0x20, 0x21, 0x23, 0x2A, 0x2C};
    const uint8_t rare_codes[] = {8, 13, 14, 15, 0x28, 0x30, 17, 31, 0x3F};

    for (int iteration = 0; iteration < 300; ++iteration) {
        uint8_t width = uint8_t(1 + pick(3)), height = uint8_t(1 + pick(2));
        const size_t columns = size_t(width) * 20, squares = columns * height * 14;
        Grid g = empty_grid(width, height);
        for (size_t s = 0; s < squares; ++s) {
            uint8_t* sq = &g[s * 5];
            uint32_t roll = pick(100);
            if (roll < 45) continue;
            if (roll < 65 && s % columns > 0 && g[(s - 1) * 5]) {
                std::copy(sq - 5, sq, sq);  // continue the square to the left
                if (pick(3) == 0) sq[1] = uint8_t(rng());
                continue;
            }
            if (roll < 80 && s >= columns && g[(s - columns) * 5]) {
                std::copy(sq - columns * 5, sq - columns * 5 + 5, sq);  // continue the square above
                continue;
            }
            uint8_t code = roll < 97 ? common_codes[pick(sizeof common_codes)] : rare_codes[pick(sizeof rare_codes)];
            sq[0] = uint8_t(0x80 | code);
            for (int i = 1; i < 5; ++i) sq[i] = pick(2) ? uint8_t(rng()) : uint8_t(pick(2));
        }

        Result<Bytes> r = encode_block_layout(g, width, height);
        ASSERT_TRUE(r.ok()) << r.problem().what;
        CapturedRun cr;
        Grid back = decode_all(cr, r.value(), width, height).grid;
        ASSERT_EQ(back.size(), g.size());

        std::vector<bool> partner(squares, false);
        for (size_t s = 0; s < squares;) {
            if (g[s * 5] && (g[s * 5] & 0x1F) == 4) {
                if (s + 1 < squares) partner[s + 1] = true;
                s += 2;
            } else {
                ++s;
            }
        }
        for (size_t s = 0; s < squares; ++s) {
            const uint8_t* a = &g[s * 5];
            const uint8_t* b = &back[s * 5];
            const uint8_t type = a[0] & 0x1F;
            const bool never_written = a[0] && (type == 8 || (type >= 13 && type <= 15) || type > 16 ||
                                                (a[0] & 0x3F) == 0x30);
            SCOPED_TRACE("iteration " + std::to_string(iteration) + ", square " + std::to_string(s));
            // The decoder never sets a square to a type the stream cannot hold.
            if (b[0]) {
                uint8_t bt = b[0] & 0x1F;
                EXPECT_TRUE(bt != 8 && (bt < 13 || bt == 16) && (b[0] & 0x3F) != 0x30) << int(b[0]);
            }
            if (partner[s] || never_written) continue;
            ASSERT_EQ(b[0], a[0]);
            switch (type) {
            case 1: EXPECT_EQ(b[1], a[1] & 0x1F); break;
            case 10:
            case 12: EXPECT_EQ(b[1], a[1] & 0x0F); break;
            case 16: EXPECT_EQ(b[1], a[1] & 0x07); break;
            case 3:
                EXPECT_EQ(b[1], a[1]);
                EXPECT_EQ(b[2], a[2]);
                EXPECT_EQ(b[3], a[3] & 0x07);
                EXPECT_EQ(b[4], a[4]);
                break;
            case 4:
                EXPECT_EQ(b[1], a[1]);
                EXPECT_EQ(b[2], a[2]);
                EXPECT_EQ(b[3], a[3]);
                EXPECT_EQ(b[4], a[4] & 0x01);
                break;
            default: break;
            }
        }
        if (HasFailure()) return;
    }
}

}  // namespace
