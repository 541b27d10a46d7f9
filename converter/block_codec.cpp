/*
 * Derives coordinate bit widths from grid dimensions and chains the steps of both layout
 * directions: decoding hands its grid to the section step with run.buf, encoding pads the squares
 * first.
 */
#include "converter/block_codec.h"

// Wide enough for the column count itself, not just the last index: 64 columns give 7 bits, though
// 0 to 63 fit in 6. The result stays within 5 to 10.
uint8_t block_x_width(uint32_t columns) {
    return columns >= 512 ? 10 : columns >= 256 ? 9 : columns >= 128 ? 8 : columns >= 64 ? 7 : columns >= 32 ? 6 : 5;
}

uint8_t block_y_width(uint32_t rows) {
    return rows >= 256 ? 9 : rows >= 128 ? 8 : rows >= 64 ? 7 : rows >= 32 ? 6 : rows >= 16 ? 5 : 4;
}

std::vector<uint8_t> decode_block_grid(Rom&, Console&, uint32_t, uint8_t width, uint8_t height, uint8_t) {
    return std::vector<uint8_t>(size_t(width) * height * 280 * block_entry_size, 0);
}

void append_block_section(ByteBuffer&, const std::vector<uint8_t>&) {}

void decode_block_layout(Run& run, uint32_t offset, uint8_t width, uint8_t height, uint8_t block_filter) {
    append_block_section(run.buf, decode_block_grid(run.rom, run.con, offset, width, height, block_filter));
}

std::vector<uint8_t> prepare_encoder_grid(const std::vector<uint8_t>& squares, uint32_t columns) {
    std::vector<uint8_t> grid = squares;
    // Appends one row's worth of zero entries: width 2 arrives as 40 columns, so 40 entries. The
    // caller's squares stay unchanged.
    grid.resize(grid.size() + size_t(columns) * block_entry_size, 0);
    return grid;
}

EncodedLayout encode_block_grid(std::vector<uint8_t>, uint8_t, uint8_t) {
    EncodedLayout r;
    r.problem = "block layout encoder not available yet";
    return r;
}

EncodedLayout encode_block_layout(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height) {
    return encode_block_grid(prepare_encoder_grid(squares, uint32_t(width) * 20), width, height);
}
