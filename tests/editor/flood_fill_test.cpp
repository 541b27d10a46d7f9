// Flood fill: the 4-connected squares holding the start square's tile take
// the brush tile; the changed squares come back for the edit step.
#include "editor/core/tools/tiles/flood_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map drawn as rows of characters, one character per square's tile.
struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> tiles;
};

// The width comes from the first line, so there must be at least one line and all of them must be
// equally long; otherwise the size would disagree with the tiles.
Grid grid(const std::vector<std::string>& lines) {
    Grid g;
    g.rows = int(lines.size());
    g.columns = int(lines[0].size());
    for (const std::string& l : lines) g.tiles.insert(g.tiles.end(), l.begin(), l.end());
    return g;
}

// Square numbers run row by row, and the loop makes the result ascending without duplicates. The
// second layout must be at least as long as the first.
std::vector<uint16_t> differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) out.push_back(uint16_t(i));
    return out;
}

struct Shape {
    const char* name;
    std::vector<std::string> before;
    // Column and row of the start square, counted from zero: the ring case starts at (0, 4), its
    // bottom left corner.
    int x, y;
    char brush;
    std::vector<std::string> after;
};

TEST(FloodFill, ShapesFillTheirConnectedSquaresOnly) {
    const std::vector<Shape> shapes = {
        {"whole map of one tile, from a corner",
         {"aaaa", "aaaa", "aaaa"}, 3, 2, 'b',
         {"bbbb", "bbbb", "bbbb"}},
        {"a region touching all four edges",
         {"a.aa", "a.a.", "aaa."}, 0, 0, 'x',
         {"x.xx", "x.x.", "xxx."}},
        {"diagonal neighbours are not connected",
         {"a.a", ".a.", "a.a"}, 1, 1, 'x',
         {"a.a", ".x.", "a.a"}},
        {"a single square closed in",
         {"###", "#a#", "###"}, 1, 1, 'x',
         {"###", "#x#", "###"}},
        {"a ring: its inside is another region",
         {"aaaaa", "a...a", "a.a.a", "a...a", "aaaaa"}, 0, 4, 'x',
         {"xxxxx", "x...x", "x.a.x", "x...x", "xxxxx"}},
        {"the same tile beyond a wall stays",
         {"aa#aa", "aa#aa"}, 4, 0, 'x',
         {"aa#xx", "aa#xx"}},
        {"one row wide map, run to the right edge",
         {"bbaaaa"}, 3, 0, 'c',
         {"bbcccc"}},
        {"one column map, from the bottom edge",
         {"a", "a", "b", "a", "a"}, 0, 4, 'c',
         {"a", "a", "b", "c", "c"}},
        {"a winding path, the left and right edges wrap nothing",
         {"a..a", "aa.a", ".a..", "aa.a"}, 0, 0, 'x',
         {"x..a", "xx.a", ".x..", "xx.a"}},
    };
    for (const Shape& s : shapes) {
        Grid g = grid(s.before);
        const std::vector<uint8_t> before = g.tiles;
        // The plan has to be taken before the fill. Afterwards the start square already holds the
        // brush tile, and the answer would be empty.
        const std::vector<uint16_t> planned = fill_squares(g.tiles, g.columns, g.rows, s.x, s.y, uint8_t(s.brush));
        EXPECT_EQ(g.tiles, before) << s.name << ": fill_squares changes nothing";
        const std::vector<uint16_t> changed = flood_fill(g.tiles, g.columns, g.rows, s.x, s.y, uint8_t(s.brush));
        EXPECT_EQ(g.tiles, grid(s.after).tiles) << s.name;
        // Comparing whole lists checks the order as well, and that no square is reported twice.
        EXPECT_EQ(changed, differing(before, g.tiles)) << s.name << ": exactly the changed squares, ascending";
        EXPECT_EQ(planned, changed) << s.name;
    }
}

TEST(FloodFill, AFillThatChangesNothingReturnsNoSquares) {
    Grid g = grid({"aab", "abb"});
    const std::vector<uint8_t> before = g.tiles;
    EXPECT_TRUE(flood_fill(g.tiles, g.columns, g.rows, 2, 1, 'b').empty()) << "the square holds the brush tile";
    // Each pair is one step outside a different side of the 3 by 2 grid: left, top, right and
    // bottom.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}})
        EXPECT_TRUE(flood_fill(g.tiles, g.columns, g.rows, x, y, 'x').empty()) << "off the map at " << x << "," << y;
    // 4 x 2 asks for 8 squares while the layout holds 6, so the fill is refused and nothing is
    // touched.
    EXPECT_TRUE(flood_fill(g.tiles, 4, 2, 0, 0, 'x').empty()) << "a size that disagrees with the layout";
    EXPECT_EQ(g.tiles, before);
}

TEST(FloodFill, TheLargestGridFillsWithoutDeepRecursion) {
    // 255 x 257 squares (65535, the most a map can hold): a snake one square
    // wide that turns at alternate ends, so the fill runs through every
    // square of it in one long chain.
    const int columns = 255, rows = 257;
    std::vector<uint8_t> tiles(size_t(columns) * rows, 1);
    // Odd rows become walls of tile 2 with a single gap, at the right end in rows 1, 5, 9 and at
    // the left end in rows 3, 7, 11, and so on.
    for (int y = 1; y < rows; y += 2)
        for (int x = 0; x < columns; ++x)
            if (!((y / 2) % 2 == 0 ? x == columns - 1 : x == 0)) tiles[size_t(y) * columns + size_t(x)] = 2;
    size_t snake = 0;
    // The 129 even rows of 255 squares and the 128 gaps make 33023 squares.
    for (uint8_t t : tiles) snake += t == 1;

    std::vector<uint8_t> filled = tiles;
    const std::vector<uint16_t> changed = flood_fill(filled, columns, rows, 0, 0, 7);
    EXPECT_EQ(changed.size(), snake);
    for (size_t i = 0; i < tiles.size(); ++i) ASSERT_EQ(filled[i], tiles[i] == 1 ? 7 : 2) << "square " << i;
    // The list is ascending, so its last entry is the highest square reached, here 65534, which
    // still fits 16 bits.
    EXPECT_EQ(changed.back(), uint16_t(tiles.size() - 1)) << "the last square of the grid is reached";

    std::vector<uint8_t> open(size_t(columns) * rows, 0);
    // The opposite shape: no walls, a start away from the edges, and all 65535 squares in the
    // result.
    EXPECT_EQ(flood_fill(open, columns, rows, 100, 100, 9).size(), open.size());
}

}  // namespace
