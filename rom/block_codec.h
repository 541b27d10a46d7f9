#pragma once
// The game's block layout: a bit stream of position lists, one list per type
// code, most block types folding horizontal or vertical runs of neighbouring
// blocks into one entry. The map file keeps one 5-byte entry per square
// instead (type byte 0x80 | code, then d1 to d4; an empty square is all 0).
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/endian.h"
#include "formats/map_file.h"
#include "rom/encoded_layout.h"

// block_entry_size, block_type_flag, block_hidden and block_type_mask come
// with the map file format.
constexpr uint8_t last_block_type = 16;
constexpr uint8_t all_block_types = 0xFF;  // the block filter that keeps every type
constexpr uint8_t block_list_end_code = 63;
constexpr uint8_t block_layout_mark = 0x40;
// The game counts the stream's bits in 16 bits: 8191 whole bytes at most.
constexpr uint32_t max_block_layout_bytes = 8191;
// Byte 0 of an encoder square next to a telepad: above every block type the
// encoder writes, so runs pass over it and nothing is written for it.
constexpr uint8_t telepad_partner = 0x15;

// Bits of an X (x) or Y (y) coordinate for a map of that many columns or rows.
uint8_t block_x_width(uint32_t columns);
uint8_t block_y_width(uint32_t rows);

// An entry of a block type the game's stream has no fields for (8, 13 to
// 15 and codes above 16): its code and the file position the game's reader
// has when it meets it.
struct UnknownBlock {
    uint8_t code;
    uint32_t position;
};
// Unknown entries kept with their positions; the rest are only counted.
constexpr size_t shown_unknown_blocks = 32;

struct DecodedBlocks {
    Bytes grid;                         // width x height x 280 squares of 5 bytes
    uint32_t consumed = 0;              // bytes of the layout read, its two header bytes included
    std::vector<UnknownBlock> unknown;  // the first shown_unknown_blocks unknown entries
    uint64_t more_unknown = 0;          // unknown entries after those
    std::optional<uint32_t> past_end;   // the first offset past the ROM's end that was needed
};

// Reads the ROM block stream at offset into a grid of width x height x 280
// squares of 5 bytes. Only blocks of the filtered type are set (0xFF keeps
// all). Reading stops at the end code or at the end of the ROM; an entry
// cut off by the end is not applied. Prints nothing.
DecodedBlocks decode_block_grid(const Bytes& rom, uint32_t offset, uint8_t width, uint8_t height,
                                uint8_t block_filter);

// Turns map-file squares (type byte 0x80 | code) into the encoder's grid:
// byte 0 becomes (code + 1), or 0 for an empty square and for a code whose
// type is above the last block type (17 to 31), the square right of every telepad
// becomes a telepad partner, and one empty guard row is appended.
std::vector<uint8_t> prepare_encoder_grid(const std::vector<uint8_t>& squares, uint32_t columns);

// Encodes a prepared grid (consumed) into the ROM block layout bytes: 0x40,
// the coordinate widths, the bit stream padded to whole bytes. Refuses maps
// too large for the coordinates and layouts above 8191 bytes.
Result<Bytes> encode_block_grid(std::vector<uint8_t> encoder_grid, uint8_t width, uint8_t height);

// prepare_encoder_grid + encode_block_grid, from map-file squares
// (width x height x 280 squares of 5 bytes).
Result<Bytes> encode_block_layout(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height);
