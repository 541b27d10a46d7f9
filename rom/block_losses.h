#pragma once
// What of a map file's block layout the ROM cannot give back: the import
// encodes the blocks, and the game (and romsmith -map) read them back from
// that stream. Blocks the stream has no place for are left out by the
// encoder as the game's format requires; this finds them, so the import can
// say so instead of dropping them without a word.
#include <cstdint>
#include <vector>

#include "formats/bytes.h"

struct BlockLosses {
    // Squares whose block is not in the ROM at all, by cause.
    uint32_t above_last_type = 0;   // a type above 0x10: the stream has no list for it
    uint32_t hidden_collision = 0;  // a hidden collision block: the stream has no code for it
    uint32_t beside_telepad = 0;    // right of a telepad: that square is the telepad's own
    uint32_t other = 0;             // any other square the stream gives back differently
    // Blocks given back with other values: the stream keeps fewer bits (or
    // none) of the values of their type.
    uint32_t values_cut = 0;
    // The first square (in row order) of all of these.
    uint32_t first_column = 0;
    uint32_t first_row = 0;

    uint32_t left_out() const { return above_last_type + hidden_collision + beside_telepad + other; }
    uint32_t total() const { return left_out() + values_cut; }
};

// Compares the map file's block squares (width x height x 280 squares of 5
// bytes) with what the encoded layout gives back. Not counted: the square
// right of a telepad when the map file has no block there (a run may pass
// over it), and blocks of the types the stream stores by position alone
// without a reader for them (8, 13 to 15): they are in the ROM.
BlockLosses block_losses(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height, const Bytes& encoded);
