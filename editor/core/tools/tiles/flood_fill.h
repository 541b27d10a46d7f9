#pragma once
// Flood fill of the tile layout: the squares 4-connected to a start square
// that hold its tile take the brush tile. The squares are found first, so the
// caller can record them in one edit step before anything changes.
#include <cstdint>
#include <vector>

// The squares (indices, ascending) that a fill from square (x, y) with the
// brush tile would change: every square reachable from it through left,
// right, up and down neighbours that hold the start square's tile. Empty when
// the start square already holds the brush tile, when (x, y) lies off the
// map, or when tiles is not columns x rows bytes.
std::vector<uint16_t> fill_squares(const std::vector<uint8_t>& tiles, int columns, int rows, int x, int y,
                                   uint8_t brush);

// Sets each listed square to the brush tile.
void apply_fill(std::vector<uint8_t>& tiles, const std::vector<uint16_t>& squares, uint8_t brush);

// Both at once: fills and returns the squares it changed.
std::vector<uint16_t> flood_fill(std::vector<uint8_t>& tiles, int columns, int rows, int x, int y,
                                 uint8_t brush);
