/*
 * Turns packed 4-bit patterns into palette indices on a canvas. The caller picks a PixelRule and a
 * pattern, and draw_pattern maps each pixel value through the rule's table; draw_picture does this
 * for four resource patterns at once. The cursor sprite is made differently, from pixels already
 * in the back buffer, so the map must be drawn there first.
 */
#include "editor/core/draw/patterns.h"

namespace {

// All zeros: a rule with skip_zero draws nothing from it, while an opaque rule fills the 8 x 8
// area with index[0].
const uint8_t BLANK_PATTERN[pattern_size] = {};

}  // namespace

// Maps value v to base + v, so base 0x80 sends value 5 to index 0x85.
PixelRule identity_rule(uint8_t base, bool skip_zero) {
    PixelRule r{};
    for (int v = 0; v < 16; ++v) r.index[v] = uint8_t(base + v);
    r.skip_zero = skip_zero;
    return r;
}

void draw_pattern(Canvas& canvas, const uint8_t* pattern, int x0, int y0, bool hflip, bool vflip,
                  const PixelRule& rule) {
    // True when all 64 pixels fit, which lets both loops below do without bounds checks on each
    // pixel.
    const bool inside = x0 >= 0 && y0 >= 0 && x0 + 8 <= canvas.width && y0 + 8 <= canvas.height;
    if (inside && !hflip) {
        // The common case, the whole pattern on the canvas and not mirrored:
        // two pixels per byte, left one in the high nibble.
        for (int row = 0; row < 8; ++row) {
            uint8_t* out = canvas.rows[size_t(vflip ? y0 + 7 - row : y0 + row)] + x0;
            const uint8_t* in = pattern + row * 4;
            for (int i = 0; i < 4; ++i) {
                const uint8_t hi = uint8_t(in[i] >> 4), lo = uint8_t(in[i] & 0x0F);
                if (hi != 0 || !rule.skip_zero) out[2 * i] = rule.index[hi];
                if (lo != 0 || !rule.skip_zero) out[2 * i + 1] = rule.index[lo];
            }
        }
        return;
    }
    for (int row = 0; row < 8; ++row) {
        const int y = vflip ? y0 + 7 - row : y0 + row;
        if (!inside && (y < 0 || y >= canvas.height)) continue;
        uint8_t* line = canvas.rows[size_t(y < 0 ? 0 : y)];
        for (int col = 0; col < 8; ++col) {
            const uint8_t byte = pattern[row * 4 + col / 2];
            const uint8_t v = (col & 1) ? uint8_t(byte & 0x0F) : uint8_t(byte >> 4);
            // Transparency is decided by the pattern's own value, before the table, so a nonzero
            // value mapped to index 0 is still drawn.
            if (v == 0 && rule.skip_zero) continue;
            const int x = hflip ? x0 + 7 - col : x0 + col;
            if (!inside && (x < 0 || x >= canvas.width)) continue;
            line[x] = rule.index[v];
        }
    }
}

const uint8_t* resource_pattern(const Graphics& graphics, unsigned n) {
    // Callers always get 32 readable bytes, as draw_pattern needs; n is unsigned, so this one test
    // covers the whole range.
    if (n >= resource_editor_pattern_count) return BLANK_PATTERN;
    return &graphics.resource.patterns[size_t(n) * pattern_size];
}

void draw_picture(const Graphics& graphics, Canvas& canvas, const uint16_t quadrants[4], int x, int y) {
    const PixelRule opaque = identity_rule();
    // Bit 0 of k picks the column and bit 1 the row: k = 2 lands at (x, y + 8), bottom left.
    for (int k = 0; k < 4; ++k)
        draw_pattern(canvas, resource_pattern(graphics, quadrants[k]), x + (k & 1) * 8, y + (k >> 1) * 8, false, false,
                     opaque);
}

void build_cursor_sprite(const View& view, const Canvas& back, Canvas& sprite) {
    sprite.clear(0);
    const int px = (int(view.cursor_x) - int(view.camera_x)) * 16;
    const int py = (int(view.cursor_y) - int(view.camera_y)) * 16;
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            if (i != 0 && i != 15 && j != 0 && j != 15) continue;
            if ((i == 0 || i == 15) && (j == 0 || j == 15)) continue;  // corners stay clear
            uint8_t value = 255;
            if (!view.holographic) {
                const int bx = px + i;
                const int by = py + j;
                // The cursor square always lies in the map view; a square off the
                // back buffer (never seen in use) reads as index 0.
                const uint8_t under = (bx >= 0 && by >= 0 && bx < back.width && by < back.height) ? back.at(bx, by) : 0;
                // Moves the index 64 entries up, for example 5 to 69, where the inverted colours
                // lie.
                value = uint8_t(under + 64);
            }
            sprite.set(i, j, value);
        }
    }
}
