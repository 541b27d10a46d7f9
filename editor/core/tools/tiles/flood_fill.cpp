/*
 * Finds the connected squares that share the start square's tile, then writes the brush tile to
 * them in a separate pass. fill_squares reads the grid without changing it, so its result can be
 * recorded before apply_fill runs; flood_fill does both in turn.
 */
#include "editor/core/tools/tiles/flood_fill.h"

#include <algorithm>

std::vector<uint16_t> fill_squares(const std::vector<uint8_t>& tiles, int columns, int rows, int x, int y,
                                   uint8_t brush) {
    std::vector<uint16_t> out;
    if (columns <= 0 || rows <= 0 || x < 0 || y < 0 || x >= columns || y >= rows) return out;
    const size_t total = size_t(columns) * size_t(rows);
    // Squares are returned as uint16_t, so 65536 squares, with 65535 as the last index, is the
    // most a grid may have.
    if (tiles.size() != total || total > 65536) return out;
    const size_t start = size_t(y) * size_t(columns) + size_t(x);
    const uint8_t target = tiles[start];
    if (target == brush) return out;

    // An explicit stack instead of recursion: a fill may cover the whole
    // grid, up to 65535 squares deep.
    std::vector<uint8_t> seen(total, 0);
    std::vector<uint32_t> stack{uint32_t(start)};
    seen[start] = 1;
    const size_t cols = size_t(columns);
    auto visit = [&](size_t i) {
        // Marking a square when it is pushed, not when it is popped, keeps it from entering the
        // stack twice.
        if (!seen[i] && tiles[i] == target) {
            seen[i] = 1;
            stack.push_back(uint32_t(i));
        }
    };
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        out.push_back(uint16_t(i));
        const size_t cx = i % cols;
        // The column tests stop a fill from wrapping between rows: with 10 columns, square 20 is
        // in column 0, so square 19 at the end of the row above is not its neighbour.
        if (cx > 0) visit(i - 1);
        if (cx + 1 < cols) visit(i + 1);
        if (i >= cols) visit(i - cols);
        if (i + cols < total) visit(i + cols);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void apply_fill(std::vector<uint8_t>& tiles, const std::vector<uint16_t>& squares, uint8_t brush) {
    for (uint16_t i : squares)
        if (i < tiles.size()) tiles[i] = brush;
}

std::vector<uint16_t> flood_fill(std::vector<uint8_t>& tiles, int columns, int rows, int x, int y,
                                 uint8_t brush) {
    std::vector<uint16_t> squares = fill_squares(tiles, columns, rows, x, y, brush);
    apply_fill(tiles, squares, brush);
    return squares;
}
