#pragma once
// The game's back-reference compression: a flag area of code bits kept apart
// from the data bytes the codes consume. Tile layouts and graphics are stored
// this way; the decoder reads streams out of the ROM, the compressor writes
// the tile layouts of an import.
#include <cstdint>
#include <vector>

#include "converter/run.h"

// The longest distance a copy can reach (three high bits + one low byte).
constexpr uint32_t compression_window = 2047;

// Decodes the stream at ROM offset into run.buf at its position, prints the size report,
// returns the decompressed size (target when target != 0, else the output count).
uint32_t decompress(Run& run, uint32_t offset, uint32_t target);

// The -decompress action: decodes the stream at the address into "0x<ADDRESS>.dat".
void decompress_dump(Run& run, uint32_t address);

// Encodes the input so that it decodes back with its length as target.
// Byte-identical to the greedy exhaustive search over the window (farthest
// candidate first, nearer wins ties, a match that reaches the input end stops
// the search). An empty input gives just the end-of-stream code.
std::vector<uint8_t> compress(const std::vector<uint8_t>& input);
