/*
 * Decodes the encoded stream again and compares the result with the map file's squares, five bytes
 * at a time, sorting the squares that differ by cause. The encoder's grid is built a second time
 * only to learn which squares a telepad takes.
 */
#include "rom/block_losses.h"

#include <algorithm>

#include "formats/map_file.h"
#include "rom/block_codec.h"

namespace {

// The types the stream stores by position only and that no reader sets.
bool stored_unread(uint8_t type) { return type == 8 || (type >= 13 && type <= 15); }

}  // namespace

BlockLosses block_losses(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height, const Bytes& encoded) {
    BlockLosses losses;
    const uint32_t columns = uint32_t(width) * squares_per_screen_row;
    const DecodedBlocks back = decode_block_grid(encoded, 0, width, height, all_block_types);
    // The squares the encoder gives to a telepad, found as it finds them.
    const std::vector<uint8_t> grid = prepare_encoder_grid(squares, columns);
    // The shorter of the two buffers bounds the loop, and the division drops a trailing partial
    // entry. A width of 0 yields no squares, so the divisions by columns below are not reached.
    const size_t count = std::min(squares.size(), back.grid.size()) / block_entry_size;
    bool found = false;
    for (size_t s = 0; s < count; ++s) {
        const uint8_t* want = &squares[s * block_entry_size];
        const uint8_t* got = &back.grid[s * block_entry_size];
        if (std::equal(want, want + block_entry_size, got)) continue;
        const uint8_t type = want[0] & block_type_mask;
        const bool partner = grid[s * block_entry_size] == telepad_partner;
        if (want[0] == 0 && partner) continue;
        if (want[0] != 0 && stored_unread(type) && got[0] == 0) continue;
        // The order of the tests decides the cause: a block of type 20 right of a telepad counts
        // as beside_telepad, not as above_last_type.
        if (partner)
            ++losses.beside_telepad;
        else if (want[0] != 0 && type > last_block_type)
            ++losses.above_last_type;
        else if (want[0] != 0 && type == block_collision && (want[0] & block_hidden))
            ++losses.hidden_collision;
        else if (want[0] != 0 && want[0] == got[0])
            ++losses.values_cut;
        else
            ++losses.other;
        if (!found) {
            found = true;
            losses.first_column = uint32_t(s % columns);
            losses.first_row = uint32_t(s / columns);
        }
    }
    return losses;
}
