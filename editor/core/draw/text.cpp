/*
 * Draws text cell by cell: each byte becomes a glyph number, the cell is tested against the area
 * of the text mode, and the glyph's rows are written to the canvas with the colour base added to
 * every pixel. Clipping works on two levels, whole cells by the view and single pixels by the
 * canvas. draw_hex only builds a string and hands it to draw_text.
 */
#include "editor/core/draw/text.h"

namespace {

constexpr int FILL_GLYPH = 44;
constexpr int NO_GLYPH = -1;
constexpr uint8_t COPYRIGHT = 0xA9;

// Small letters share the capitals' glyphs. The digits run from 1 to 9 with 0 after them, so '3'
// is 29 and '0' is 36.
int glyph_of(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '1' && c <= '9') return 27 + (c - '1');
    switch (c) {
        case '*':
        case '-': return 26;
        case '0': return 36;
        case '.': return 37;
        case '\'': return 38;
        case ',': return 39;
        case '!': return 40;
        case '?': return 41;
        case ' ': return FILL_GLYPH;
        default: return NO_GLYPH;
    }
}

// Two colour bases stand for other palette entries: the plain label colour
// and the value colour of the font's own palette.
uint8_t replace_colour_base(int base) {
    if (base == 0x80) return 0x93;
    if (base == 0x7C) return 0x97;
    return uint8_t(base);
}

// A cell is drawn whole or not at all. Only its first 8 rows are tested here; draw_text limits the
// fill rows below them by the screen height.
bool cell_fits(const View& view, int mode, int cell_x, int y) {
    if (y < 0 || cell_x < 0) return false;
    switch (mode) {
        case TEXT_MAP_VIEW: return cell_x + 8 <= view.map_view_width && y + 8 <= view.map_view_height;
        case TEXT_SIDE_PANEL:
            return cell_x >= view.map_view_width && cell_x + 8 <= view.screen_width && y + 8 <= view.screen_height;
        default: return cell_x + 8 <= view.screen_width && y + 8 <= view.screen_height;
    }
}

// One row of a glyph, 8 pixels, written opaque over the colour base.
void draw_glyph_row(const Graphics& graphics, Canvas& canvas, int glyph, int glyph_row, int x, int y, uint8_t base) {
    if (y < 0 || y >= canvas.height) return;
    // A row takes 4 bytes with two pixels in each, the high half being the left pixel.
    const uint8_t* row = &graphics.resource.font[size_t(glyph) * pattern_size + size_t(glyph_row) * 4];
    uint8_t* line = canvas.rows[size_t(y)];
    if (x >= 0 && x + 8 <= canvas.width) {
        // The whole row is on the canvas: no test per pixel.
        uint8_t* out = line + x;
        for (int i = 0; i < 4; ++i) {
            out[2 * i] = uint8_t(base + (row[i] >> 4));
            out[2 * i + 1] = uint8_t(base + (row[i] & 0x0F));
        }
        return;
    }
    for (int col = 0; col < 8; ++col) {
        const int px = x + col;
        if (px < 0 || px >= canvas.width) continue;
        const uint8_t v = (col & 1) ? uint8_t(row[col / 2] & 0x0F) : uint8_t(row[col / 2] >> 4);
        line[px] = uint8_t(base + v);
    }
}

}  // namespace

void draw_text(const Graphics& graphics, const View& view, Canvas& canvas, int mode, int x, int y, int line_height, int colour_base,
               const char* text) {
    const uint8_t base = replace_colour_base(colour_base);
    if (mode == TEXT_SIDE_PANEL) x += view.map_view_width;
    int k = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const uint8_t c = uint8_t(*p);
        if (c == '\n') {
            y += line_height;
            k = 0;
            continue;
        }
        int glyph = glyph_of(c);
        bool pair_follows = false;
        if (c == COPYRIGHT) {
            glyph = 42;
            // A 0xA9 that ends the text is drawn alone; stepping over a following character would
            // then run past the terminating NUL.
            pair_follows = p[1] != '\0';
        }
        // k advances for skipped cells too, so an unknown or clipped character leaves a gap and
        // the rest of the line keeps its columns.
        for (int cell = 0; cell < (pair_follows ? 2 : 1); ++cell, ++k) {
            const int g = cell == 0 ? glyph : 43;
            const int cell_x = x + 8 * k;
            if (g == NO_GLYPH || !cell_fits(view, mode, cell_x, y)) continue;
            for (int r = 0; r < 8; ++r) draw_glyph_row(graphics, canvas, g, r, cell_x, y + r, base);
            if (line_height > 8 && y + 8 < view.screen_height)
                for (int r = 8; r < line_height && y + r < view.screen_height; ++r)
                    draw_glyph_row(graphics, canvas, FILL_GLYPH, r & 7, cell_x, y + r, base);
        }
        if (pair_follows) ++p;  // the character after 0xA9 gave its cell to glyph 43
    }
}

void draw_hex(const Graphics& graphics, const View& view, Canvas& canvas, int mode, uint32_t value, int x, int y) {
    static const char DIGITS[] = "0123456789ABCDEF";
    char text[5];
    // Highest digit first: the shifts are 12, 8, 4 and 0, so 0x1A2B gives "1A2B".
    for (int i = 0; i < 4; ++i) text[i] = DIGITS[(value >> (12 - 4 * i)) & 0xF];
    text[4] = '\0';
    draw_text(graphics, view, canvas, mode, x, y, 8, 0x7C, text);
}
