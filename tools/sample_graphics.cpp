// The editor's own graphics for the sample cartridge: the two resource
// palettes, the holographic view's shape icons, a picture for every block the
// editor draws (with the telepad's mirror half, the drill heads and the
// vanishing block's cannons), two spare pattern sets and the start and end
// objects. Block and end-object pixels are theme palette values; the sample
// themes keep the same colours at those values (black 2, greys 3 and 4,
// white 5, gold 6, blue-grey 7, red 8, cyan 15).
#include "tools/sample_rom.h"

namespace {

constexpr uint8_t black = 2, dark = 3, light = 4, white = 5, gold = 6, steel = 7, red = 8, cyan = 15;

// Resource patterns 18 and up live in the large block.
constexpr int large_first = 18;

void store_pattern(Bytes& block, int first, int number, const Picture& p, int x0, int y0) {
    auto pattern = cut_pattern(p, x0, y0);
    size_t at = size_t(number - first) * 32;
    for (size_t i = 0; i < 32; ++i) block[at + i] = pattern[i];
}

// A 16 x 16 block picture at pattern `base`: the game keeps it column by
// column, so top-left, bottom-left, top-right, bottom-right.
void store_block(Bytes& block, int base, const Picture& p) {
    store_pattern(block, large_first, base, p, 0, 0);
    store_pattern(block, large_first, base + 1, p, 0, 8);
    store_pattern(block, large_first, base + 2, p, 8, 0);
    store_pattern(block, large_first, base + 3, p, 8, 8);
}

void outline(Picture& p, int x0, int y0, int w, int h, uint8_t v) {
    for (int x = x0; x < x0 + w; ++x) {
        p.set(x, y0, v);
        p.set(x, y0 + h - 1, v);
    }
    for (int y = y0; y < y0 + h; ++y) {
        p.set(x0, y, v);
        p.set(x0 + w - 1, y, v);
    }
}

// A bevelled square block: light top and left edges, dark bottom and right.
Picture bevel_block(uint8_t face, uint8_t hi, uint8_t lo) {
    Picture p(16, 16);
    p.fill(0, 0, 16, 16, face);
    p.fill(1, 1, 14, 1, hi);
    p.fill(1, 1, 1, 14, hi);
    p.fill(1, 14, 14, 1, lo);
    p.fill(14, 1, 1, 14, lo);
    outline(p, 0, 0, 16, 16, black);
    return p;
}

Picture rock_block() {
    Picture p = bevel_block(dark, light, black);
    const int crack[][2] = {{4, 3}, {5, 4}, {5, 5}, {6, 6}, {8, 6}, {9, 7}, {10, 9}, {10, 10}, {11, 11}, {3, 10}, {4, 11}};
    for (auto& c : crack) p.set(c[0], c[1], black);
    p.set(7, 11, light);
    p.set(11, 4, light);
    return p;
}

Picture prize_block() {
    Picture p = bevel_block(gold, white, red);
    const char* mark[] = {"..####..", ".##..##.", ".....##.", "....##..", "...##...", "........", "...##...", "...##..."};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (mark[y][x] == '#') p.set(4 + x, 4 + y, black);
    return p;
}

Picture ice_block() {
    Picture p = bevel_block(cyan, white, steel);
    for (int i = 3; i < 9; ++i) p.set(i, 11 - i, white);
    for (int i = 7; i < 12; ++i) p.set(i, 17 - i, white);
    return p;
}

Picture ghost_block() {
    Picture p(16, 16);
    for (int i = 0; i < 16; i += 2) {
        p.set(i, 0, light);
        p.set(i + 1, 15, light);
        p.set(0, i + 1, light);
        p.set(15, i, light);
    }
    for (int y = 3; y < 13; y += 3)
        for (int x = 3 + (y % 2); x < 13; x += 3) p.set(x, y, steel);
    p.fill(5, 6, 2, 2, white);
    p.fill(9, 6, 2, 2, white);
    return p;
}

// The left half of the two-square telepad; the editor mirrors it for the right half.
Picture telepad_half() {
    Picture p(16, 16);
    p.fill(0, 12, 16, 4, dark);
    p.fill(0, 12, 16, 1, light);
    outline(p, 0, 11, 17, 5, black);
    p.fill(2, 3, 2, 9, light);
    p.fill(2, 3, 1, 9, white);
    outline(p, 1, 2, 4, 10, black);
    for (int y = 4; y < 11; ++y)
        for (int x = 6 + (y % 2); x < 16; x += 2) p.set(x, y, cyan);
    p.fill(6, 10, 10, 1, cyan);
    return p;
}

Picture iron_block() {
    Picture p = bevel_block(dark, light, black);
    const int rivets[][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
    for (auto& r : rivets) {
        p.set(r[0], r[1], white);
        p.set(r[0] + 1, r[1] + 1 > 14 ? r[1] : r[1] + 1, black);
    }
    p.fill(5, 7, 6, 2, black);
    return p;
}

Picture rubber_block() {
    Picture p = bevel_block(red, white, black);
    p.fill(2, 5, 12, 2, white);
    p.fill(2, 9, 12, 2, white);
    const int corners[][2] = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};
    for (auto& c : corners) p.set(c[0], c[1], 0);
    return p;
}

Picture shifting_block() {
    Picture p = bevel_block(light, white, dark);
    for (int i = 0; i < 4; ++i) {
        p.fill(3 + i, 7 - i, 1, 2 + 2 * i, gold);   // arrow pointing left
        p.fill(12 - i, 7 - i, 1, 2 + 2 * i, gold);  // arrow pointing right
    }
    p.fill(6, 7, 4, 2, gold);
    return p;
}

Picture mushroom_block() {
    Picture p(16, 16);
    for (int y = 0; y < 9; ++y) {
        int half = y < 3 ? 4 + 2 * y : 8;
        p.fill(8 - half, y, 2 * half, 1, red);
    }
    outline(p, 0, 3, 16, 6, black);
    p.fill(2, 0, 12, 1, black);
    p.fill(4, 2, 2, 2, white);
    p.fill(10, 3, 2, 2, white);
    p.fill(7, 5, 2, 2, white);
    p.fill(5, 9, 6, 7, white);
    p.fill(5, 9, 1, 7, light);
    outline(p, 4, 9, 8, 7, black);
    return p;
}

// The vanishing block with its cannon barrels: horizontal (left and right),
// vertical (up and down), or both.
Picture vanishing_block(bool horizontal, bool vertical) {
    Picture p(16, 16);
    p.fill(0, 0, 16, 16, steel);
    for (int i = 0; i < 16; i += 2) {
        p.set(i, 0, white);
        p.set(i, 15, white);
        p.set(0, i, white);
        p.set(15, i, white);
    }
    p.fill(6, 6, 4, 4, dark);
    p.fill(7, 7, 2, 2, black);
    if (horizontal) {
        p.fill(0, 6, 4, 4, black);
        p.fill(12, 6, 4, 4, black);
        p.fill(0, 7, 4, 1, dark);
        p.fill(12, 7, 4, 1, dark);
    }
    if (vertical) {
        p.fill(6, 0, 4, 4, black);
        p.fill(6, 12, 4, 4, black);
        p.fill(7, 0, 1, 4, dark);
        p.fill(7, 12, 1, 4, dark);
    }
    return p;
}

Picture lift_block() {
    Picture p(16, 16);
    p.fill(7, 0, 2, 5, dark);
    p.set(7, 1, light);
    p.set(8, 3, light);
    p.fill(0, 5, 16, 6, gold);
    p.fill(1, 6, 14, 1, white);
    outline(p, 0, 5, 16, 6, black);
    p.fill(3, 11, 2, 2, dark);
    p.fill(11, 11, 2, 2, dark);
    return p;
}

// A drill head pointing right: a collar on the left, a striped cone to the tip.
Picture drill_head_right() {
    Picture p(16, 16);
    p.fill(0, 2, 3, 12, dark);
    outline(p, 0, 2, 3, 12, black);
    for (int x = 3; x < 16; ++x) {
        int half = (16 - x) / 2;
        for (int y = 8 - half; y < 8 + half; ++y) p.set(x, y, ((x + y) % 4 == 0) ? dark : light);
        p.set(x, 8 - half - 1, black);
        p.set(x, 8 + half, black);
    }
    p.set(15, 7, black);
    p.set(15, 8, black);
    return p;
}

// The same drill turned to point up.
Picture drill_head_up() {
    Picture right = drill_head_right();
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.set(x, y, right.at(15 - y, x));
    return p;
}

// Holographic icons, drawn in palette values 6 (fill) and 7 (edge).
constexpr uint8_t icon_fill = 6, icon_edge = 7;

Picture icon(bool (*inside)(int, int), bool (*edge)(int, int)) {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (inside(x, y)) p.set(x, y, edge(x, y) ? icon_edge : icon_fill);
    return p;
}

Picture icon_solid() {
    return icon([](int, int) { return true; }, [](int x, int y) { return x == 0 || y == 0 || x == 15 || y == 15; });
}
Picture icon_slope_up() {
    return icon([](int x, int y) { return x + y >= 15; }, [](int x, int y) { return x + y == 15 || x == 15 || y == 15; });
}
Picture icon_slope_down() {
    return icon([](int x, int y) { return y >= x; }, [](int x, int y) { return x == y || x == 0 || y == 15; });
}
Picture icon_ledge() {
    return icon([](int x, int y) { return y < 6 || ((x == 1 || x == 14) && y % 2 == 0); },
                [](int x, int y) { return y == 0 || y == 5 || x == 0 || x == 15 || x == 1 || x == 14; });
}

void store_icon_quadrant(Bytes& block, int number, const Picture& p, int quadrant) {
    store_pattern(block, 0, number, p, (quadrant & 1) * 8, (quadrant >> 1) * 8);
}

// Twelve small sparkle frames: the game's spare sets, carried by the file.
Bytes sparkle_frames(int step) {
    Bytes out;
    for (int f = 0; f < 12; ++f) {
        Picture p(8, 8);
        int r = (f * step) % 4;
        p.set(3, 3 - r, white);
        p.set(3, 4 + r, white);
        p.set(3 - r, 3, white);
        p.set(4 + r, 3, white);
        p.set(3, 3, gold);
        auto pattern = cut_pattern(p, 0, 0);
        out.insert(out.end(), pattern.begin(), pattern.end());
    }
    return out;
}

// End object, lower part (16 x 16 below the end point): the flag pole's foot.
Picture end_lower() {
    Picture p(16, 16);
    p.fill(7, 0, 2, 6, white);
    p.fill(8, 0, 1, 6, light);
    p.fill(2, 6, 12, 10, dark);
    p.fill(3, 7, 10, 1, light);
    outline(p, 2, 6, 12, 10, black);
    p.fill(5, 10, 6, 2, gold);
    return p;
}

// End object, upper part (40 x 32 above the end point): a waving flag.
Picture end_upper() {
    Picture p(40, 32);
    p.fill(5, 0, 4, 4, gold);
    outline(p, 5, 0, 4, 4, black);
    p.fill(6, 4, 2, 28, white);
    p.fill(7, 4, 1, 28, light);
    for (int x = 8; x < 38; ++x) {
        int wave = (x / 5) % 2;
        for (int y = 5 + wave; y < 20 + wave; ++y) p.set(x, y, red);
        p.set(x, 4 + wave, black);
        p.set(x, 20 + wave, black);
    }
    for (int y = 5; y < 21; ++y) p.set(37, y, black);
    // A gold diamond on the cloth.
    for (int i = 0; i < 5; ++i) {
        p.fill(22 - i, 8 + i, 2 * i + 1, 1, gold);
        p.fill(22 - i, 16 - i, 2 * i + 1, 1, gold);
    }
    return p;
}

// Start object (24 x 32 above the start point): a glass capsule. Its values
// pick colours of the second resource palette (value v shows colour v - 1).
Picture start_capsule() {
    constexpr uint8_t cap = 1, glass = 2, edge = 4, base = 8, glow = 9, shine = 6, lamp = 11;
    Picture p(24, 32);
    p.fill(4, 0, 16, 5, cap);
    outline(p, 4, 0, 16, 5, edge);
    p.fill(5, 5, 14, 20, glass);
    for (int y = 7; y < 22; ++y) p.set(7, y, shine);
    for (int y = 9; y < 14; ++y) p.set(9, y, shine);
    outline(p, 4, 4, 16, 22, edge);
    p.fill(1, 25, 22, 7, base);
    outline(p, 1, 25, 22, 7, edge);
    for (int x = 4; x < 21; x += 4) p.set(x, 28, x % 8 == 0 ? glow : lamp);
    return p;
}

}  // namespace

ResourceData make_resources() {
    ResourceData r;
    r.palette1 = {md_colour(0, 0, 3), md_colour(1, 2, 5), md_colour(3, 4, 7), md_colour(7, 7, 3), md_colour(7, 7, 7),
                  md_colour(1, 5, 2), md_colour(4, 7, 4), md_colour(6, 3, 0), md_colour(7, 5, 1), md_colour(5, 1, 1),
                  md_colour(7, 3, 3), md_colour(1, 1, 2), md_colour(3, 3, 3), md_colour(5, 5, 5), md_colour(2, 2, 4)};
    r.palette2 = {md_colour(1, 2, 6), md_colour(4, 6, 7), md_colour(1, 1, 3), md_colour(0, 0, 0),
                  md_colour(1, 6, 1), md_colour(7, 7, 7), md_colour(0, 0, 0), md_colour(2, 2, 2),
                  md_colour(7, 4, 0), md_colour(5, 7, 2), md_colour(6, 1, 1), md_colour(7, 4, 6)};

    // Patterns 0-17: the shape icons of the holographic view (0 stays blank).
    r.patterns_small.assign(576, 0);
    Picture solid = icon_solid(), up = icon_slope_up(), down = icon_slope_down(), ledge = icon_ledge();
    for (int q = 0; q < 4; ++q) store_icon_quadrant(r.patterns_small, 1 + q, solid, q);
    store_icon_quadrant(r.patterns_small, 8, up, 1);
    store_icon_quadrant(r.patterns_small, 9, up, 2);
    store_icon_quadrant(r.patterns_small, 5, down, 0);
    store_icon_quadrant(r.patterns_small, 6, down, 2);
    store_icon_quadrant(r.patterns_small, 7, down, 3);
    for (int q = 0; q < 4; ++q) store_icon_quadrant(r.patterns_small, 10 + q, ledge, q);

    r.patterns_large.assign(6784, 0);
    Bytes& big = r.patterns_large;
    store_block(big, 0x12, rock_block());
    store_block(big, 0x1B, prize_block());
    store_block(big, 0x2F, ice_block());
    store_block(big, 0x38, ghost_block());
    store_block(big, 0x44, telepad_half());
    store_block(big, 0x4C, iron_block());
    store_block(big, 0x60, rubber_block());
    store_block(big, 0x68, shifting_block());
    store_block(big, 0x6C, mushroom_block());
    store_block(big, 0x76, vanishing_block(false, false));
    store_block(big, 0x7A, vanishing_block(false, true));
    store_block(big, 0x7E, vanishing_block(true, false));
    store_block(big, 0x82, vanishing_block(true, true));
    store_block(big, 0x8D, drill_head_up());
    store_block(big, 0xA1, drill_head_right());
    store_block(big, 0xB1, lift_block());

    r.spare1 = sparkle_frames(1);
    r.spare2 = sparkle_frames(3);
    r.font = make_font();
    r.end_art1 = picture_columns(end_lower());
    r.end_art2 = picture_columns(end_upper());
    r.start_art = picture_columns(start_capsule());
    return r;
}
