/*
 * Steps and lists the properties packed into a 5-byte block entry. The selector number ties the
 * parts together: it is a row index in property_rows and the case chosen in step_block_property,
 * and wrap_property_selector bounds it by largest_property_row. A new or moved row therefore has
 * to change in all of these. Stepping and listing both strip HIDDEN before they compare the type
 * byte, so hidden blocks are recognised too. draw_property_panel turns the entry under the cursor
 * into rows and only reads the map.
 */
#include "editor/core/tools/blocks/block_props.h"

namespace {


constexpr const char* prize_names[16] = {
    "DIAMOND", "10000 POINTS", "SKYCUTTER HELMET", "CYCLONE HELMET",
    "RED STEALTH HELMET", "EYECLOPS HELMET", "JUGGERNAUT HELMET", "IRON KNIGHT HELMET",
    "BERZERKER HELMET", "MANIAXE HELMET", "MICROMAX HELMET", "1UP",
    "TIME", "CONTINUE", "10 DIAMONDS", "DIAMOND",
};

constexpr const char* collision_names[4] = {"EMPTY", "DOWNWARD SLOPE", "UPWARD SLOPE", "SOLID"};

// The blocks whose only property besides the type is HIDDEN.
bool is_plain(uint8_t b) {
    switch (b) {
    case ROCK_BYTE: case ICE_BYTE: case IRON_BYTE: case RUBBER_BYTE: case SHIFTING_BYTE: case MUSHROOM_BYTE: case LIFT_BYTE: return true;
    default: return false;
    }
}

// The type byte without HIDDEN.
uint8_t masked(uint8_t b) { return uint8_t(b & (block_type_flag | block_type_mask)); }

// Used at each type change, because the data bytes mean different things per type: d1 is a ghost's
// delay but a telepad's map number.
void clear_data(uint8_t e[5]) { e[1] = e[2] = e[3] = e[4] = 0; }

// Plus and Minus walk the types in a ring and do their sums on e[0] itself, so HIDDEN survives a
// step between ordinary types. Stepping onto the collision type needs block view 2; stepping off
// it works in any view and clears HIDDEN.
void step_type(uint8_t e[5], bool up, uint8_t block_view) {
    uint8_t b = masked(e[0]);
    if (up) {
        if (b >= ROCK_BYTE && b <= LIFT_BYTE && b != UNNAMED_8_BYTE) {
            e[0] = uint8_t(e[0] + 1);
            clear_data(e);
            // Type 8 has no name, so Plus moves on from it to 9.
            if (masked(e[0]) == UNNAMED_8_BYTE) e[0] = uint8_t(e[0] + 1);
            if (masked(e[0]) == GHOST_BYTE) e[1] = 1;  // a ghost needs a delay of at least 1
        } else if (b == DRILL_BYTE) {
            e[0] = block_view == 2 ? COLLISION_BYTE : uint8_t(e[0] - 12);
            clear_data(e);
        } else if (b == COLLISION_BYTE) {
            e[0] = ROCK_BYTE;
            clear_data(e);
        }
        return;
    }
    // Minus from a telepad ends with d1 at 1, the start value Plus gives a new ghost; the other
    // Minus steps leave d1 at 0.
    if (b == TELEPAD_BYTE) {
        e[0] = uint8_t(e[0] - 1);
        clear_data(e);
        e[1] = 1;
    } else if (b >= ROCK_BYTE && b <= DRILL_BYTE && b != UNNAMED_8_BYTE) {
        e[0] = uint8_t(e[0] - 1);
        clear_data(e);
        if (masked(e[0]) == UNNAMED_8_BYTE) e[0] = uint8_t(e[0] - 1);
        // Minus on type 0 borrows and leaves all type bits set, as in 0x80 - 1 = 0x7F. Adding 13
        // gives 0x8C, which is type 12 with the present bit back.
        if ((e[0] & block_type_mask) == block_type_mask) e[0] = block_view == 2 ? COLLISION_BYTE : uint8_t(e[0] + 13);
    } else if (b == COLLISION_BYTE) {
        e[0] = DRILL_BYTE;
        clear_data(e);
    }
}

uint8_t add(uint8_t v, bool up) { return uint8_t(up ? v + 1 : v - 1); }

// The low four bits run from 0 to 14 and skip 15, while the DISGUISED bit 0x10 stays: 0x1E goes up
// through 0x1F to 0x10, and 0x10 goes down through 0x0F to 0x1E.
void prize_step(uint8_t& d1, bool up) {
    d1 = add(d1, up);
    if ((d1 & 0x0F) == 0x0F) d1 = uint8_t(up ? d1 - 15 : d1 + 15);
}

// Skips 0 in both directions: 255 steps up to 1 and 1 steps down to 255.
void delay_step(uint8_t& d1, bool up) {
    d1 = add(d1, up);
    if (d1 == 0) d1 = up ? 1 : 255;
}

// SHOW TIME is d3 (bits 2-0) x 256 + d2: an 11-bit counter with wrap.
void show_time_step(uint8_t e[5], bool up) {
    e[2] = add(e[2], up);
    // d2 wrapping signals the carry or borrow. From 2047 (d3 7, d2 255) Plus gives d2 0 and d3 8 &
    // 7 = 0, so the count restarts at 0.
    if (e[2] == (up ? 0 : 255)) e[3] = uint8_t(add(e[3], up) & 7);
}

// X POS is d4 bit 0 x 256 + d3: a 9-bit counter with wrap.
void x_pos_step(uint8_t e[5], bool up) {
    e[3] = add(e[3], up);
    // With a one-bit high part, carry and borrow are the same flip, and the other bits of d4 are
    // kept. 255 up becomes 256, and 511 up becomes 0.
    if (e[3] == (up ? 0 : 255)) e[4] = uint8_t(e[4] ^ 1);
}

PropertyRow text_row(const char* label, const std::string& text) {
    PropertyRow r;
    r.label = label;
    r.text = text;
    return r;
}

PropertyRow number_row(const char* label, unsigned value) {
    PropertyRow r;
    r.label = label;
    r.number = uint16_t(value);
    r.is_number = true;
    return r;
}

const char* flag(unsigned v) { return v ? "YES" : "NO"; }

}  // namespace

const char* block_name(unsigned type) { return type < unsigned(block_type_count) ? block_type_names[type] : ""; }
const char* prize_name(unsigned index) { return prize_names[index & 15]; }
const char* collision_name(unsigned shape) { return collision_names[shape & 3]; }

int largest_property_row(uint8_t type_byte) {
    uint8_t b = masked(type_byte);
    if (is_plain(b) || b == COLLISION_BYTE) return 1;
    switch (b) {
    case PRIZE_BYTE: return 3;
    case GHOST_BYTE: case TELEPAD_BYTE: return 4;
    case VANISHING_BYTE: case DRILL_BYTE: return 5;
    default: return -1;
    }
}

void wrap_property_selector(int8_t& selector, uint8_t type_byte) {
    int largest = largest_property_row(type_byte);
    if (largest < 0) return;
    // Too large resets to 0, not to the last row: selector 5 carried from a drill to a rock, whose
    // largest is 1, becomes 0.
    if (selector > largest) selector = 0;
    else if (selector < 0) selector = int8_t(largest);
}

void step_block_property(uint8_t e[5], int selector, bool up, uint8_t block_view) {
    uint8_t b = masked(e[0]);
    if (selector == 0) {
        step_type(e, up, block_view);
        return;
    }
    // Tested before the HIDDEN toggle, since selector 1 means the shape for a collision block. The
    // & 3 wraps it: 3 up is 0, 0 down is 3.
    if (b == COLLISION_BYTE) {
        if (selector == 1) e[1] = uint8_t(add(e[1], up) & 3);
        return;
    }
    if (largest_property_row(e[0]) < 0) return;
    if (selector == 1) {
        e[0] = uint8_t(e[0] ^ HIDDEN);
        return;
    }
    switch (b) {
    case PRIZE_BYTE:
        if (selector == 2) e[1] = uint8_t(e[1] ^ 0x10);
        else if (selector == 3) prize_step(e[1], up);
        break;
    case GHOST_BYTE:
        if (selector == 2) delay_step(e[1], up);
        else if (selector == 3) show_time_step(e, up);
        else if (selector == 4) e[4] = add(e[4], up);
        break;
    // The selectors follow the panel's order, not the order of the bytes: X POS sits in d3 and d4,
    // Y POS in d2.
    case TELEPAD_BYTE:
        if (selector == 2) e[1] = add(e[1], up);
        else if (selector == 3) x_pos_step(e, up);
        else if (selector == 4) e[2] = add(e[2], up);
        break;
    case VANISHING_BYTE:
    case DRILL_BYTE:
        // Selectors 2..5 are the direction bits 3..0 (left, down, right, up).
        if (selector >= 2 && selector <= 5) e[1] = uint8_t(e[1] ^ (0x08 >> (selector - 2)));
        break;
    default:
        break;
    }
}

std::vector<PropertyRow> property_rows(const uint8_t e[5], uint8_t block_view) {
    std::vector<PropertyRow> rows;
    uint8_t b = masked(e[0]);
    if (b == COLLISION_BYTE) {
        if (block_view != 2) return rows;
        rows.push_back(text_row("BLOCK", block_name(e[0] & block_type_mask)));
        rows.push_back(text_row("COLLISION", collision_name(e[1] & 3)));
        return rows;
    }
    if (largest_property_row(e[0]) < 0) return rows;
    rows.push_back(text_row("BLOCK", block_name(e[0] & 0x0F)));
    rows.push_back(text_row("HIDDEN", flag(e[0] & HIDDEN)));
    switch (b) {
    case PRIZE_BYTE:
        rows.push_back(text_row("DISGUISED", flag(e[1] & 0x10)));
        rows.push_back(text_row("PRIZE", prize_name(e[1] & 0x0F)));
        break;
    case GHOST_BYTE:
        rows.push_back(number_row("DELAY TIME", e[1]));
        rows.push_back(number_row("SHOW TIME", unsigned(e[3]) * 256 + e[2]));
        rows.push_back(number_row("HIDE TIME", e[4]));
        break;
    case TELEPAD_BYTE:
        rows.push_back(number_row("WARP MAP", e[1]));
        rows.push_back(number_row("X POS", unsigned(e[4]) * 256 + e[3]));
        rows.push_back(number_row("Y POS", e[2]));
        break;
    case VANISHING_BYTE:
        rows.push_back(text_row("L CANNON", flag(e[1] & 8)));
        rows.push_back(text_row("D CANNON", flag(e[1] & 4)));
        rows.push_back(text_row("R CANNON", flag(e[1] & 2)));
        rows.push_back(text_row("U CANNON", flag(e[1] & 1)));
        break;
    case DRILL_BYTE:
        rows.push_back(text_row("L DRILL", flag(e[1] & 8)));
        rows.push_back(text_row("D DRILL", flag(e[1] & 4)));
        rows.push_back(text_row("R DRILL", flag(e[1] & 2)));
        rows.push_back(text_row("U DRILL", flag(e[1] & 1)));
        break;
    default:
        break;
    }
    return rows;
}

#include "editor/core/base/canvas.h"
#include "editor/core/draw/text.h"

void draw_property_panel(const Map& map, const Graphics& graphics, const View& view, const BlockBrush& brush,
                         Canvas& back) {
    if (view.block_view == 0) return;
    const size_t square = map.square_index(view.cursor_x, view.cursor_y);
    if (square >= map.file.tiles.size()) return;
    const uint8_t* e = map.block_at(square);
    if (!(e[0] & BLOCK_PRESENT)) return;
    const std::vector<PropertyRow> rows = property_rows(e, view.block_view);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PropertyRow& row = rows[r];
        const int y = 64 + 12 * int(r);
        // Eight pixels a character right-aligns the labels against x 88: HIDDEN, six long, starts
        // at 40. Values start at 96.
        const int label_x = 88 - 8 * int(row.label.size());
        const int label_colour = int(r) == brush.property_selector ? 0x81 : 0x80;
        draw_text(graphics, view, back, TEXT_MAP_VIEW, label_x, y, 8, label_colour, row.label.c_str());
        if (row.is_number)
            draw_hex(graphics, view, back, TEXT_MAP_VIEW, row.number, 96, y);
        else
            draw_text(graphics, view, back, TEXT_MAP_VIEW, 96, y, 8, 0x7C, row.text.c_str());
    }
}
