// The blocks of a sample map: groups of each kind the map asks for, placed
// in open air (or standing on the ground) with a free margin around them,
// so that no run of the encoder passes through another group and the
// editor's attachments (telepad halves, drill heads) fall on empty squares.
#include <algorithm>

#include "tools/map_builder.h"

// Fills the map's block layer once its ground and tiles exist. For a group the recipe asks for,
// place_blocks has find_spot draw random positions until area_free accepts one; the spot is then
// claimed with a one-square ring, and set_block writes the squares. All searches share the claimed
// grid and the random generator, so adding, dropping or reordering a group can move those placed
// after it. A group that finds no room is left out without a report.
void MapBuilder::claim_area(int x0, int y0, int w, int h) {
    for (int y = y0 - 1; y <= y0 + h; ++y)
        for (int x = x0 - 1; x <= x0 + w; ++x)
            if (inside(x, y)) claimed[size_t(y * cols + x)] = 1;
}

// The ring around the group must be unclaimed, but only the group's own squares must be air, so a
// group may touch ground or walls. Claimed and checked rings may not overlap: a block at column 10
// claims 9 to 11, and the next group to its right starts at 13 or later.
bool MapBuilder::area_free(int x0, int y0, int w, int h) {
    for (int y = y0 - 1; y <= y0 + h; ++y)
        for (int x = x0 - 1; x <= x0 + w; ++x) {
            if (!inside(x, y)) continue;
            if (claimed[size_t(y * cols + x)]) return false;
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h && !air(x, y)) return false;
        }
    // Keeps at least one square between the group and each edge of the map.
    return x0 >= 1 && y0 >= 1 && x0 + w < cols && y0 + h < rows;
}

// Finds room for a w x h group, standing on solid ground when grounded.
bool MapBuilder::find_spot(int w, int h, bool grounded, int& fx, int& fy) {
    // Bounded, because a crowded or hilly map may have no fitting place at all; fx and fy are then
    // left unchanged.
    for (int tries = 0; tries < 400; ++tries) {
        // The lower limit of 1 matters on narrow maps: 20 columns less 12 and a width of 8 leave
        // 0.
        int x = 6 + rng.below(std::max(1, cols - 12 - w));
        int y;
        if (grounded) {
            if (pit(x)) continue;
            // The bottom row of the group rests just above the surface: with ground at row 20 and
            // h 3 it fills rows 17 to 19. Every column below it must have that same height, or
            // part of it would hang in the air or be buried.
            y = ground[size_t(x)] - h;
            bool flat = true;
            for (int i = 0; i < w; ++i) flat = flat && !pit(x + i) && ground[size_t(x + i)] == ground[size_t(x)];
            if (!flat) continue;
        } else {
            y = 2 + rng.below(std::max(1, rows - 4 - h));
        }
        if (area_free(x, y, w, h)) {
            fx = x;
            fy = y;
            claim_area(x, y, w, h);
            return true;
        }
    }
    return false;
}

void MapBuilder::set_block(int x, int y, uint8_t code, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4) {
    uint8_t* sq = &blocks[size_t(y * cols + x) * 5];
    // The high bit marks the square as occupied; without it a block of type 0 with no data would
    // look like an empty square.
    sq[0] = uint8_t(0x80 | code);
    sq[1] = d1;
    sq[2] = d2;
    sq[3] = d3;
    sq[4] = d4;
}

// The feature bit is tested before find_spot, so a feature that is not asked for uses no random
// numbers. x and y hold a position only after find_spot has returned true.
void MapBuilder::place_blocks() {
    uint32_t f = recipe.features;
    int x, y;
    if ((f & f_rock_runs) && find_spot(5, 1, false, x, y))
        for (int i = 0; i < 5; ++i) set_block(x + i, y, 0);
    if ((f & f_rock_runs) && find_spot(1, 3, true, x, y))
        for (int i = 0; i < 3; ++i) set_block(x, y + i, 0);
    // Steps of 5 give neighbours different contents: map 1 gets 1, 6, 11 and 0, the last being 16
    // cut to four bits.
    if ((f & f_prizes) && find_spot(4, 1, false, x, y))
        for (int i = 0; i < 4; ++i) set_block(x + i, y, 1, uint8_t((i * 5 + recipe.map) & 0x0F));
    if ((f & f_prizes) && find_spot(1, 2, false, x, y)) {
        set_block(x, y, 1, 0x13);  // disguised
        set_block(x, y + 1, 1, 0x07);
    }
    if ((f & f_ice) && find_spot(4, 2, true, x, y))
        for (int i = 0; i < 4; ++i) {
            set_block(x + i, y + 1, 2);
            // Only the first and last columns get an upper block, which makes a U shape whose two
            // inner squares stay empty but claimed.
            if (i % 3 == 0) set_block(x + i, y, 2);
        }
    if ((f & f_ghosts) && find_spot(6, 1, false, x, y)) {
        // Two timings in one row: the run is cut where the data changes.
        for (int i = 0; i < 6; ++i) {
            bool late = i >= 3;
            uint16_t show = late ? 0x2A0 : 0x0F0;
            // The 16-bit time is stored low byte first: 0x2A0 becomes 0xA0, 0x02.
            set_block(x + i, y, 3, late ? 0x40 : 0x10, uint8_t(show), uint8_t(show >> 8), late ? 0x60 : 0x30);
        }
    }
    if ((f & f_ghosts) && find_spot(1, 3, false, x, y))
        for (int i = 0; i < 3; ++i) set_block(x, y + i, 3, 0x00, 0x78, 0x00, 0x78);
    if (f & f_telepads) {
        int ax, ay, bx, by;
        // Both places must be known before either pad is written, since each stores the other's
        // position. The spots are two squares wide though one is set, leaving room for the pad's
        // other half.
        if (find_spot(2, 1, true, ax, ay) && find_spot(2, 1, true, bx, by)) {
            // Each pad sends the player to the other one (X in 9 bits, Y in 8).
            set_block(ax, ay, 4, recipe.map, uint8_t(by), uint8_t(bx), uint8_t((bx >> 8) & 1));
            set_block(bx, by, 4, recipe.map, uint8_t(ay), uint8_t(ax), uint8_t((ax >> 8) & 1));
        }
        if (find_spot(2, 1, false, x, y)) set_block(x, y, 4, 0x4A, 0x05, 0x2C, 0x01);  // X 0x12C: the 9th bit
    }
    if ((f & f_iron) && find_spot(2, 2, true, x, y)) {
        set_block(x, y, 5);
        set_block(x + 1, y, 5);
        set_block(x, y + 1, 5);
        set_block(x + 1, y + 1, 5);
    }
    if ((f & f_rubber) && find_spot(3, 1, true, x, y))
        for (int i = 0; i < 3; ++i) set_block(x + i, y, 6);
    if ((f & f_shifting) && find_spot(1, 2, false, x, y)) {
        set_block(x, y, 7);
        set_block(x, y + 1, 7);
    }
    if ((f & f_mushroom) && find_spot(1, 1, true, x, y)) set_block(x, y, 9);
    if ((f & f_vanishing) && find_spot(4, 1, false, x, y)) {
        const uint8_t cannons[] = {0x01, 0x0A, 0x05, 0x0F};
        for (int i = 0; i < 4; ++i) set_block(x + i, y, 10, cannons[i]);
    }
    if ((f & f_vanishing) && find_spot(1, 2, false, x, y)) {
        set_block(x, y, 10, 0x08);
        set_block(x, y + 1, 10, 0x04);
    }
    if (f & f_lifts)
        for (int i = 0; i < 2; ++i)
            if (find_spot(1, 1, false, x, y)) set_block(x, y, 11);
    if (f & f_drills) {
        // Drill heads show in the neighbouring squares, which the margin keeps free.
        const uint8_t directions[] = {0x02, 0x08, 0x01, 0x04, 0x0F, 0x00};
        for (uint8_t d : directions)
            if (find_spot(1, 1, false, x, y)) set_block(x, y, 12, d);
        if (find_spot(3, 1, false, x, y))
            for (int i = 0; i < 3; ++i) set_block(x + i, y, 12, 0x05);
    }
    // One row carries all eight data values from 0 to 7.
    if ((f & f_collision) && find_spot(8, 1, true, x, y))
        for (int i = 0; i < 8; ++i) set_block(x + i, y, 16, uint8_t(i));
    if (f & f_hidden) {
        if (find_spot(3, 1, false, x, y))
            for (int i = 0; i < 3; ++i) set_block(x + i, y, 0x20 | 0);
        if (find_spot(2, 1, false, x, y)) {
            set_block(x, y, 0x20 | 1, 0x05);
            set_block(x + 1, y, 0x20 | 1, 0x1C);
        }
        if (find_spot(1, 2, false, x, y)) {
            set_block(x, y, 0x20 | 5);
            set_block(x, y + 1, 0x20 | 5);
        }
        // Same byte order as the visible ghosts: 0x50, 0x01 is the time 0x150.
        if (find_spot(1, 1, false, x, y)) set_block(x, y, 0x20 | 3, 0x20, 0x50, 0x01, 0x20);
    }
    // This bit and f_unknown lie outside f_all, so a recipe must name them to get these blocks.
    if (f & f_hidden_rest) {
        const uint8_t hidden = 0x20;
        if (find_spot(2, 1, true, x, y)) {
            set_block(x, y, hidden | 2);
            set_block(x + 1, y, hidden | 2);
        }
        // The target is this same map, at Y 2 and X 0x030, which is 48.
        if (find_spot(2, 1, false, x, y)) set_block(x, y, hidden | 4, recipe.map, 0x02, 0x30, 0x00);
        if (find_spot(1, 1, true, x, y)) set_block(x, y, hidden | 6);
        if (find_spot(1, 2, false, x, y)) {
            set_block(x, y, hidden | 7);
            set_block(x, y + 1, hidden | 7);
        }
        if (find_spot(1, 1, true, x, y)) set_block(x, y, hidden | 9);
        if (find_spot(2, 1, false, x, y)) {
            set_block(x, y, hidden | 10, 0x05);
            set_block(x + 1, y, hidden | 10, 0x0A);
        }
        if (find_spot(1, 1, false, x, y)) set_block(x, y, hidden | 11);
        if (find_spot(1, 1, false, x, y)) set_block(x, y, hidden | 12, 0x0A);
    }
    if (f & f_unknown) {
        // Position-only entries, one list per type code, the last one hidden.
        const uint8_t codes[] = {8, 13, 14, 15, 0x20 | 13};
        for (uint8_t code : codes)
            if (find_spot(1, 1, false, x, y)) set_block(x, y, code);
        if (find_spot(2, 1, true, x, y)) {
            set_block(x, y, 8);
            set_block(x + 1, y, 8);
        }
    }
}
