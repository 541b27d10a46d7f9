/*
 * Paints the panel in layers: the background with its border first, then the two path lines, then
 * one row per palette entry. Text goes through draw_text, whose side panel mode adds the map view
 * width itself, while pictures and outlines take canvas coordinates and need panel_x added here.
 * Nothing is kept between calls.
 */
#include "editor/core/draw/side_panel.h"

#include <cstring>

#include "editor/core/draw/patterns.h"
#include "editor/core/draw/text.h"

// A row's position is also its index in brush.palette_states, so the order matters. The code is
// not the index: MUSHROOM BLOCK is entry 8 with code 0x09.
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

namespace {

constexpr uint8_t WHITE = 255;
constexpr uint8_t PANEL_COLOUR = 0x8C;
constexpr int PATH_COLOUR = 0x7C;

void fill_background(const View& view, Canvas& back) {
    const int x_end = view.screen_width < back.width ? view.screen_width : back.width;
    const int y_end = view.screen_height < back.height ? view.screen_height : back.height;
    const int last_x = view.screen_width - 1;
    const int last_y = view.screen_height - 1;
    const int x0 = view.map_view_width;
    // Without this a map view as wide as the screen would give memset a negative length, which
    // size_t turns into a huge one.
    if (x0 >= x_end) return;
    // The panel's colour inside a white border: whole rows at once.
    for (int y = 0; y < y_end; ++y) {
        uint8_t* line = back.rows[size_t(y)];
        const bool edge_row = y == 0 || y == last_y;
        std::memset(line + x0, edge_row ? WHITE : PANEL_COLOUR, size_t(x_end - x0));
        line[x0] = WHITE;
        // On a canvas narrower than the screen the right border column lies outside the row.
        if (last_x < x_end) line[last_x] = WHITE;
    }
}

}  // namespace

void draw_side_panel(const Map& map, const Graphics& graphics, const View& view, const BlockBrush& brush,
                     Canvas& back) {
    fill_background(view, back);
    draw_text(graphics, view, back, TEXT_SIDE_PANEL, 8, 16, 8, PATH_COLOUR, map.path.c_str());
    draw_text(graphics, view, back, TEXT_SIDE_PANEL, 8, 28, 8, PATH_COLOUR, graphics.theme_path.c_str());

    const int panel_x = view.map_view_width;
    for (int i = 0; i < BLOCK_PALETTE_ENTRIES; ++i) {
        // The last entry, 13, starts at 380, so its frame covers rows 378 to 397.
        const int y = 120 + 20 * i;
        const int colour = 0x80 + brush.palette_states[i];
        // Fifteen blanks, as long as the longest name, give each row an even background before the
        // name goes over it.
        draw_text(graphics, view, back, TEXT_SIDE_PANEL, 25, y, 16, colour, "               ");
        draw_text(graphics, view, back, TEXT_SIDE_PANEL, 25, y, 16, colour, BLOCK_PALETTE[i].name);
        draw_picture(graphics, back, BLOCK_PALETTE[i].picture, panel_x + 8, y);
        back.outline(panel_x + 6, y - 2, 141, 20, WHITE);
    }
}
