#include "editor/core/draw/render.h"

#include "editor/core/model/enemy_kinds.h"
#include "editor/core/draw/patterns.h"
#include "editor/core/draw/text.h"

namespace {

struct Quads {
    uint16_t p[4];  // TL, TR, BL, BR
};

// Block pictures by type byte AND 0x9F, for the plain block types 0x80 to 0x8C.
constexpr Quads NO_PICTURE = {{0, 0, 0, 0}};
constexpr Quads BLOCK_PICTURES[13] = {
    {{0x12, 0x14, 0x13, 0x15}},  // 0x80 ROCK BLOCK
    {{0x1B, 0x1D, 0x1C, 0x1E}},  // 0x81 PRIZE BLOCK
    {{0x2F, 0x31, 0x30, 0x32}},  // 0x82 ICE BLOCK
    {{0x38, 0x3A, 0x39, 0x3B}},  // 0x83 GHOST BLOCK
    {{0x44, 0x46, 0x45, 0x47}},  // 0x84 TELEPAD
    {{0x4C, 0x4E, 0x4D, 0x4F}},  // 0x85 IRON BLOCK
    {{0x60, 0x62, 0x61, 0x63}},  // 0x86 RUBBER BLOCK
    {{0x68, 0x6A, 0x69, 0x6B}},  // 0x87 SHIFTING BLOCK
    {{0, 0, 0, 0}},              // 0x88 has no picture
    {{0x6C, 0x6E, 0x6D, 0x6F}},  // 0x89 MUSHROOM BLOCK
    {{0, 0, 0, 0}},              // 0x8A VANISHING BLOCK: chosen by d1
    {{0xB1, 0xB3, 0xB2, 0xB4}},  // 0x8B LIFT
    {{0x4C, 0x4E, 0x4D, 0x4F}},  // 0x8C DRILL BLOCK, drawn as IRON BLOCK
};

constexpr uint8_t TELEPAD = TELEPAD_BYTE;
constexpr uint8_t VANISHING = VANISHING_BYTE;
constexpr uint8_t DRILL = DRILL_BYTE;
constexpr uint8_t COLLISION = COLLISION_BYTE;

// VANISHING BLOCK quadrants: [quadrant][first bit set + 2 x second bit set].
// Direction bits of d1: 1 up, 2 right, 4 down, 8 left.
constexpr uint8_t VANISHING_BITS[4][2] = {{8, 1}, {2, 1}, {8, 4}, {2, 4}};
constexpr uint16_t VANISHING_PATTERNS[4][4] = {
    {0x76, 0x7E, 0x7A, 0x82},
    {0x78, 0x80, 0x7C, 0x84},
    {0x77, 0x7F, 0x7B, 0x83},
    {0x79, 0x81, 0x7D, 0x85},
};

// Pictures that a block throws into a neighbouring square.
struct Attachment {
    Quads quads;
    bool hflip;
    bool vflip;
};
constexpr Attachment TELEPAD_RIGHT_HALF = {{{0x46, 0x44, 0x47, 0x45}}, true, false};
constexpr Attachment DRILL_RIGHT = {{{0xA1, 0xA3, 0xA2, 0xA4}}, false, false};
constexpr Attachment DRILL_LEFT = {{{0xA3, 0xA1, 0xA4, 0xA2}}, true, false};
constexpr Attachment DRILL_UP = {{{0x8D, 0x8F, 0x8E, 0x90}}, false, false};
constexpr Attachment DRILL_DOWN = {{{0x8E, 0x90, 0x8D, 0x8F}}, false, true};

// Holographic icons by metatile attribute 4 to 7; anything else is blank.
constexpr Quads HOLO_ICONS[4] = {
    {{0, 8, 9, 4}},
    {{5, 0, 6, 7}},
    {{1, 2, 3, 4}},
    {{10, 11, 12, 13}},
};

constexpr uint8_t FOREST_REMAP[16] = {0, 1, 11, 12, 13, 1, 10, 9, 13, 7, 14, 2, 1, 1, 8, 1};
constexpr uint8_t FOREST_THEME = 9;

constexpr uint16_t FIRST_THEME_PATTERN = 0xBD;
constexpr uint16_t LAST_THEME_PATTERN = 0x21F;
constexpr uint16_t THEME_PATTERN_BASE = 0xBC;



const uint8_t BLANK[pattern_size] = {};

const uint8_t* theme_pattern(const Graphics& graphics, uint16_t p) {
    const size_t at = size_t(p - THEME_PATTERN_BASE) * pattern_size;
    return at + pattern_size <= graphics.theme.patterns.size() ? &graphics.theme.patterns[at] : BLANK;
}

// What one render reads: the map, the graphics it is drawn with, the view.
struct Scene {
    const Map& map;
    const Graphics& graphics;
    const View& view;
};

// The renderer's scratch: the four quadrant pattern numbers of the picture
// being drawn. It lives with the renderer, not in the parts it draws.
struct Scratch {
    uint16_t quadrant_patterns[4] = {0, 0, 0, 0};
};

void set_quadrants(Scratch& sc, const Quads& q) {
    for (int k = 0; k < 4; ++k) sc.quadrant_patterns[k] = q.p[k];
}

int quad_x(int k) { return (k & 1) * 8; }
int quad_y(int k) { return (k >> 1) * 8; }

void draw_ground(const Scene& scene, Canvas& back, int sx, int sy, size_t square) {
    draw_metatile(scene.map, scene.graphics, back, scene.map.file.tiles[square], sx, sy);
}

}  // namespace

void draw_metatile(const Map& map, const Graphics& graphics, Canvas& back, uint8_t t, int sx, int sy) {
    PixelRule rule = identity_rule();
    if (map.theme_field() == FOREST_THEME)
        for (int v = 0; v < 16; ++v) rule.index[v] = FOREST_REMAP[v];
    for (int k = 0; k < 4; ++k) {
        const uint16_t word = graphics.theme.metatiles[size_t(t) * 4 + size_t(k)];
        const uint16_t p = word & 0x7FF;
        if (p < FIRST_THEME_PATTERN || p > LAST_THEME_PATTERN) continue;
        draw_pattern(back, theme_pattern(graphics, p), sx + quad_x(k), sy + quad_y(k), (word & 0x800) != 0,
                     (word & 0x1000) != 0, rule);
    }
}

namespace {

const Quads& holographic_icon(const Scene& scene, size_t square) {
    const uint8_t* b = scene.map.block_at(square);
    const uint8_t b0 = b[0];
    int attribute = -1;
    if (b0 == GHOST_BYTE || (b0 & HIDDEN)) {
        attribute = -1;
    } else if (b0 == COLLISION) {
        switch (b[1]) {
            case 1:
            case 5: attribute = 5; break;
            case 2:
            case 4: attribute = 4; break;
            case 3: attribute = 6; break;
            default: attribute = -1;
        }
    } else {
        attribute = scene.graphics.theme.attributes[scene.map.file.tiles[square]];
    }
    if (attribute >= 4 && attribute <= 7) return HOLO_ICONS[attribute - 4];
    return NO_PICTURE;
}

void draw_holographic(const Scene& scene, Scratch& sc, Canvas& back, int sx, int sy, size_t square) {
    set_quadrants(sc, holographic_icon(scene, square));
    const PixelRule rule = identity_rule(0x80);
    for (int k = 0; k < 4; ++k)
        draw_pattern(back, resource_pattern(scene.graphics, sc.quadrant_patterns[k]), sx + quad_x(k), sy + quad_y(k), false,
                     false, rule);
}

void block_picture(Scratch& sc, uint8_t b, uint8_t d1) {
    if (b == VANISHING) {
        for (int k = 0; k < 4; ++k) {
            const int which = ((d1 & VANISHING_BITS[k][0]) ? 1 : 0) + ((d1 & VANISHING_BITS[k][1]) ? 2 : 0);
            sc.quadrant_patterns[k] = VANISHING_PATTERNS[k][which];
        }
    } else if (b >= ROCK_BYTE && b <= DRILL) {
        set_quadrants(sc, BLOCK_PICTURES[b - ROCK_BYTE]);
    } else {
        set_quadrants(sc, NO_PICTURE);
    }
}

void invert_quadrant(Canvas& back, int x0, int y0) {
    for (int y = y0; y < y0 + 8; ++y)
        for (int x = x0; x < x0 + 8; ++x)
            if (x >= 0 && y >= 0 && x < back.width && y < back.height) back.rows[size_t(y)][x] = uint8_t(back.rows[size_t(y)][x] + 0x40);
}

void draw_block(const Scene& scene, Scratch& sc, Canvas& back, int sx, int sy, size_t square) {
    const uint8_t* e = scene.map.block_at(square);
    const uint8_t b = e[0] & 0x9F;
    const bool hidden = (e[0] & HIDDEN) != 0;
    block_picture(sc, b, e[1]);
    const PixelRule rule = identity_rule(hidden ? 0x40 : 0, true);
    for (int k = 0; k < 4; ++k) {
        const uint16_t p = sc.quadrant_patterns[k];
        if (p == 0) {
            if (scene.view.block_view == 2 && b == COLLISION) invert_quadrant(back, sx + quad_x(k), sy + quad_y(k));
            continue;
        }
        draw_pattern(back, resource_pattern(scene.graphics, p), sx + quad_x(k), sy + quad_y(k), false, false, rule);
    }
}

void draw_attachment(const Scene& scene, Scratch& sc, Canvas& back, int sx, int sy, const Attachment& a,
                     bool hidden) {
    set_quadrants(sc, a.quads);
    const PixelRule rule = identity_rule(hidden ? 0x40 : 0, true);
    for (int k = 0; k < 4; ++k)
        draw_pattern(back, resource_pattern(scene.graphics, sc.quadrant_patterns[k]), sx + quad_x(k), sy + quad_y(k), a.hflip,
                     a.vflip, rule);
}

void draw_attachments(const Scene& scene, Scratch& sc, Canvas& back, int sx, int sy, int gx, int gy) {
    // Neighbours outside the grid are empty.
    auto neighbour = [&](int x, int y) -> const uint8_t* {
        static const uint8_t EMPTY[BLOCK_ENTRY_BYTES] = {};
        if (x < 0 || y < 0 || x >= scene.map.columns() || y >= scene.map.rows()) return EMPTY;
        return scene.map.block_at(scene.map.square_index(x, y));
    };
    const uint8_t* left = neighbour(gx - 1, gy);
    const uint8_t* right = neighbour(gx + 1, gy);
    const uint8_t* lower = neighbour(gx, gy + 1);
    const uint8_t* upper = neighbour(gx, gy - 1);
    auto is = [](const uint8_t* e, uint8_t type) { return (e[0] & 0x9F) == type; };
    auto hid = [](const uint8_t* e) { return (e[0] & HIDDEN) != 0; };
    if (is(left, TELEPAD)) draw_attachment(scene, sc, back, sx, sy, TELEPAD_RIGHT_HALF, hid(left));
    if (is(left, DRILL) && (left[1] & 2)) draw_attachment(scene, sc, back, sx, sy, DRILL_RIGHT, hid(left));
    if (is(right, DRILL) && (right[1] & 8)) draw_attachment(scene, sc, back, sx, sy, DRILL_LEFT, hid(right));
    if (is(lower, DRILL) && (lower[1] & 1)) draw_attachment(scene, sc, back, sx, sy, DRILL_UP, hid(lower));
    if (is(upper, DRILL) && (upper[1] & 4)) draw_attachment(scene, sc, back, sx, sy, DRILL_DOWN, hid(upper));
}

void draw_enemy_labels(const Scene& scene, Canvas& back) {
    if (scene.map.file.enemies.size() < 7) return;
    const unsigned n = scene.map.file.enemies[6];
    for (unsigned k = n; k >= 1; --k) {
        const size_t at = 7 + 8 * size_t(k - 1);
        if (at + 8 > scene.map.file.enemies.size()) continue;
        const char* name = enemy_name(scene.map.file.enemies[at]);
        if (name[0] == '\0') continue;
        const uint16_t ex = uint16_t((scene.map.file.enemies[at + 4] << 8) | scene.map.file.enemies[at + 5]);
        const uint16_t ey = uint16_t((scene.map.file.enemies[at + 6] << 8) | scene.map.file.enemies[at + 7]);
        // Placed in full-width arithmetic: a level more than 4096 squares wide
        // has views whose distance to an enemy does not fit in 16 bits, and
        // wrapping it would show the label where no enemy stands.
        const int x = int(ex) - 16 * int(scene.view.camera_x);
        const int y = int(ey) - 16 * int(scene.view.camera_y);
        draw_text(scene.graphics, scene.view, back, TEXT_MAP_VIEW, x, y, 8, 0x81, name);
    }
}

// An object picture stored as columns 8 pixels wide, 4 bytes per row. A
// picture whose corner lies left of or above the level is not drawn at all
// (its corner, taken as an unsigned 16-bit value, would lie far right or
// below, which in a level wider than 65535 pixels is a place in the level).
void draw_object(const Scene& scene, Canvas& back, const uint8_t* art, int columns, int rows, long cx, long cy,
                 uint8_t base) {
    if (cx < 0 || cy < 0) return;
    const long view_x = 16L * scene.view.camera_x;
    const long view_y = 16L * scene.view.camera_y;
    for (int col = 0; col < columns; ++col) {
        const uint8_t* column = art + size_t(col) * size_t(rows) * 4;
        for (int row = 0; row < rows; ++row) {
            const long py = long(cy) + row;
            if (py < view_y || py >= view_y + scene.view.map_view_height) continue;
            for (int i = 0; i < 8; ++i) {
                const uint8_t byte = column[row * 4 + i / 2];
                const uint8_t v = (i & 1) ? uint8_t(byte & 0x0F) : uint8_t(byte >> 4);
                if (v == 0) continue;
                const long px = long(cx) + col * 8 + i;
                if (px < view_x || px >= view_x + scene.view.map_view_width) continue;
                back.set(int(px - view_x), int(py - view_y), uint8_t(base + v));
            }
        }
    }
}

}  // namespace

const char* enemy_name(unsigned kind) { return enemy_kind_name(kind); }

void render_map(const Map& map, const Graphics& graphics, const View& view, Canvas& back) {
    const Scene scene{map, graphics, view};
    Scratch sc;
    const int view_rows = scene.view.map_view_height / SQUARE_PIXELS;
    const int view_cols = scene.view.map_view_width / SQUARE_PIXELS;
    for (int r = 0; r < scene.map.rows() && r < view_rows; ++r) {
        const int gy = scene.view.camera_y + r;
        if (gy >= scene.map.rows()) break;
        for (int c = 0; c < scene.map.columns() && c < view_cols; ++c) {
            const int gx = scene.view.camera_x + c;
            if (gx >= scene.map.columns()) break;
            const size_t square = scene.map.square_index(gx, gy);
            const int sx = 16 * c;
            const int sy = 16 * r;
            if (scene.view.holographic)
                draw_holographic(scene, sc, back, sx, sy, square);
            else
                draw_ground(scene, back, sx, sy, square);
            if (scene.view.block_view != 0) {
                draw_block(scene, sc, back, sx, sy, square);
                draw_attachments(scene, sc, back, sx, sy, gx, gy);
            }
        }
    }
    if (!scene.view.objects_shown) return;
    draw_enemy_labels(scene, back);
    draw_object(scene, back, scene.graphics.resource.start_art.data(), 3, 32, long(scene.map.file.start_x) - 11, long(scene.map.file.start_y) - 32, 0x90);
    draw_object(scene, back, scene.graphics.resource.end_art1.data(), 2, 16, long(scene.map.file.end_x) - 8, long(scene.map.file.end_y), 0);
    draw_object(scene, back, scene.graphics.resource.end_art2.data(), 5, 32, long(scene.map.file.end_x) - 6, long(scene.map.file.end_y) - 32, 0);
}
