// The block layout decoder over any ROM bytes at any offset, for any map
// size the stream can fill and any block filter: the grid always has its
// size, and written as a map file's block section it expands back to the same
// squares.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "rom/block_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    uint32_t offset = in.u32();
    uint8_t width = in.u8();
    uint8_t height = uint8_t(in.u8() & 0x3F);  // the header's screens; bits 7-6 are not the grid's
    const uint8_t filter = in.u8();
    const std::vector<uint8_t>& rom = fuzz_rom(base, in);
    // A stream whose widths byte lies in the zero bytes before the window
    // reads its coordinate widths as 0, so it sets no square however far it
    // walks (up to 2 MiB): such an offset starts at the window instead.
    const uint32_t window = base % fuzz_rom_base_limit;
    if (uint64_t(offset) + 1 < window) offset = window;
    // Entries land anywhere, but a run of 6 bits sets at most 16 squares, so
    // the stream behind the layout's two header bytes fills fewer than 22
    // squares a byte. The grid is bounded to that (one screen at least) by
    // lowering the height, then the width: clearing and comparing a grid of
    // up to 22 MB for every input would leave no time for the decoder.
    const uint64_t stream = rom.size() > uint64_t(offset) + 2 ? rom.size() - offset - 2 : 0;
    const uint64_t fillable = std::max<uint64_t>(squares_per_screen, 22 * stream);
    if (uint64_t(width) * height * squares_per_screen > fillable) {
        height = uint8_t(std::max<uint64_t>(1, fillable / (uint64_t(width) * squares_per_screen)));
        if (uint64_t(width) * height * squares_per_screen > fillable) width = uint8_t(fillable / squares_per_screen);
    }
    const DecodedBlocks decoded = decode_block_grid(rom, offset, width, height, filter);
    const std::vector<uint8_t>& grid = decoded.grid;
    FUZZ_CHECK(decoded.unknown.size() <= shown_unknown_blocks);
    FUZZ_CHECK(decoded.more_unknown == 0 || decoded.unknown.size() == shown_unknown_blocks);
    const size_t squares = size_t(width) * height * squares_per_screen;
    FUZZ_CHECK(grid.size() == squares * block_entry_size);

    const Bytes section = compress_block_layout(grid);
    const Result<ExpandedBlocks> back = expand_block_layout(section, 0, section.size(), squares);
    FUZZ_CHECK(back.ok());
    const Bytes& expanded = back.value().grid;
    for (size_t s = 0; s < squares; ++s) {
        const uint8_t* square = &grid[s * block_entry_size];
        for (size_t i = 0; i < block_entry_size; ++i)
            FUZZ_CHECK(expanded[s * block_entry_size + i] == (square[0] ? square[i] : 0));
    }
    return 0;
}
