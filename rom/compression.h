#pragma once
// The game's back-reference compression: a flag area of code bits kept apart
// from the data bytes the codes consume. Tile layouts and graphics are stored
// this way; the decoder reads streams out of the ROM, the compressor writes
// the tile layouts of an import.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/endian.h"

// The longest distance a copy can reach (three high bits + one low byte).
constexpr uint32_t compression_window = 2047;

// The longest output stream: the converter's files hold at most 65535 bytes.
constexpr uint32_t max_stream_size = 0xFFFF;

// What the decoder hands back; it prints nothing.
struct Decompressed {
    Bytes bytes;            // this stream's output; a final copy may carry it past the target
    uint32_t size = 0;      // the decompressed size: the target when not 0, else the output count
    uint32_t consumed = 0;  // bytes of the stream read: the size word, the flag area and the data used
    bool cut_short = false; // the output did not fit in the stream and was cut off there
    std::optional<uint32_t> past_end;  // the first offset past the ROM's end that was needed
};

// Decodes the stream at rom[offset]. target 0 means the size is not known;
// otherwise the output is completed with zero bytes up to it. `before` is
// what the output stream already holds (a file header, earlier blocks):
// copies that reach back past this stream's start read it, and before plus
// the output stay within max_stream_size bytes.
Decompressed decompress(const Bytes& rom, uint32_t offset, uint32_t target, const Bytes& before = {});

// Encodes the input so that it decodes back with its length as target.
// Byte-identical to the greedy exhaustive search over the window (farthest
// candidate first, nearer wins ties, a match that reaches the input end stops
// the search). An empty input gives just the end-of-stream code.
std::vector<uint8_t> compress(const std::vector<uint8_t>& input);

// Any encoder with compress's contract. The import takes one, so that the
// same work can be timed with another (the exhaustive search, in a benchmark).
using Compressor = std::vector<uint8_t> (*)(const std::vector<uint8_t>& input);
