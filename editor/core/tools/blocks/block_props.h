#pragma once
// Block properties: the rows of the property panel, the selector's range and
// what one Plus or Minus does to a block entry. Pure functions over one
// 5-byte block entry (type byte, d1..d4) so each step can be tested alone.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/model/parts.h"

// Names by block type (0..16); empty where the type has no name.
const char* block_name(unsigned type);
// Names by prize index (d1 bits 3-0 of a prize block).
const char* prize_name(unsigned index);
// Names by collision shape (d1 bits 1-0 of a collision block).
const char* collision_name(unsigned shape);

// The largest panel row of the block with this type byte, or -1 for a square
// that leaves the selector alone (empty, type 8, types 13 to 15 and above 16).
int largest_property_row(uint8_t type_byte);

// Brings the selector into the range of the block under the cursor: above the
// largest row wraps to 0, below 0 wraps to the largest row.
void wrap_property_selector(int8_t& selector, uint8_t type_byte);

// One Plus (up = true) or Minus step of the property the selector points at.
// The caller has checked that blocks are shown and the square holds a block.
void step_block_property(uint8_t entry[5], int selector, bool up, uint8_t block_view);

// One row of the property panel, as drawn: the label and either a text value
// or a number shown as four hexadecimal digits.
struct PropertyRow {
    std::string label;
    std::string text;   // used when is_number is false
    uint16_t number = 0;
    bool is_number = false;
};

// The panel's rows for this block entry; empty when the block has no panel
// (no block, type 8, 13 to 15, or a collision block outside block view 2).
std::vector<PropertyRow> property_rows(const uint8_t entry[5], uint8_t block_view);

struct Canvas;

// Draws the property panel of the cursor square's block below the HUD rows,
// with the selected row's label highlighted. Draws nothing when the block has
// no panel or blocks are hidden.
void draw_property_panel(const Map& map, const Graphics& graphics, const View& view, const BlockBrush& brush,
                         Canvas& back);
