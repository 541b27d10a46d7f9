/*
 * Holds the fixed list of block choices, each a label with its number and four further numbers.
 */
#include "editor/core/side_panel.h"

// A row's position is not its number: 0x08 is absent, so 0x09 sits at index 8. Two rows share 76,
// 78, 77, 79.
const BlockPaletteEntry BLOCK_PALETTE[BLOCK_PALETTE_ENTRIES] = {
    {"ROCK BLOCK", 0x00, {18, 20, 19, 21}},
    {"PRIZE BLOCK", 0x01, {27, 29, 28, 30}},
    {"ICE BLOCK", 0x02, {47, 49, 48, 50}},
    {"GHOST BLOCK", 0x03, {56, 58, 57, 59}},
    {"TELEPAD", 0x04, {68, 70, 69, 71}},
    {"IRON BLOCK", 0x05, {76, 78, 77, 79}},
    {"RUBBER BLOCK", 0x06, {96, 98, 97, 99}},
    {"SHIFTING BLOCK", 0x07, {104, 106, 105, 107}},
    {"MUSHROOM BLOCK", 0x09, {108, 110, 109, 111}},
    {"VANISHING BLOCK", 0x0A, {118, 120, 119, 121}},
    {"LIFT", 0x0B, {177, 179, 178, 180}},
    {"DRILL BLOCK", 0x0C, {76, 78, 77, 79}},
    {"COLLISION BLOCK", 0x10, {0, 0, 0, 0}},
    {"*** DELETE ***", 0x80, {0, 0, 0, 0}},
};

void draw_side_panel(const Document&, Canvas&) {}
