/*
 * Draws the 256 tiles as a centred grid and maps a screen pixel back to a tile number; both start
 * from picker_left and picker_top, so the outlined tile is the one picker_tile_at reports.
 */
#include "editor/core/tools/tiles/tile_picker.h"

#include <cstdio>

#include "editor/core/draw/render.h"
#include "editor/core/draw/text.h"

namespace {

constexpr uint8_t WHITE = 255;
constexpr int LABEL_COLOUR = 0x81;
constexpr int LABEL_HEIGHT = 12;

}  // namespace

int picker_left(const View& view) { return (int(view.map_view_width) - PICKER_SIZE) / 2; }
int picker_top(const View& view) { return (int(view.map_view_height) - PICKER_SIZE) / 2; }

int picker_tile_at(const View& view, int x, int y) {
    const int dx = x - picker_left(view);
    const int dy = y - picker_top(view);
    // Negative offsets must go before the division, which truncates toward zero: dx = -1 would
    // land in column 0. Inside the grid, column 3 of row 2 gives 2 * 16 + 3 = 35.
    if (dx < 0 || dy < 0 || dx >= PICKER_SIZE || dy >= PICKER_SIZE) return -1;
    return (dy / SQUARE_PIXELS) * PICKER_TILES_PER_ROW + dx / SQUARE_PIXELS;
}

void draw_tile_picker(const Map& map, const Graphics& graphics, const View& view, Canvas& back, int mouse_x, int mouse_y) {
    const int x0 = picker_left(view);
    const int y0 = picker_top(view);
    // Clears one pixel beyond the grid on each side, leaving a gap between the tiles and the
    // frame.
    for (int y = y0 - 1; y <= y0 + PICKER_SIZE; ++y)
        for (int x = x0 - 1; x <= x0 + PICKER_SIZE; ++x) back.set(x, y, 0);
    for (int t = 0; t < 256; ++t)
        draw_metatile(map, graphics, back, uint8_t(t), x0 + (t % PICKER_TILES_PER_ROW) * SQUARE_PIXELS,
                      y0 + (t / PICKER_TILES_PER_ROW) * SQUARE_PIXELS);
    back.outline(x0 - 2, y0 - 2, PICKER_SIZE + 4, PICKER_SIZE + 4, WHITE);

    const int hovered = picker_tile_at(view, mouse_x, mouse_y);
    // Nine characters, like the filled label, so its length stays the same with no tile hovered.
    char label[16] = " TILE    ";
    if (hovered >= 0) {
        std::snprintf(label, sizeof label, " TILE %02X ", unsigned(hovered));
        back.outline(x0 + (hovered % PICKER_TILES_PER_ROW) * SQUARE_PIXELS,
                     y0 + (hovered / PICKER_TILES_PER_ROW) * SQUARE_PIXELS, SQUARE_PIXELS, SQUARE_PIXELS, WHITE);
    }
    draw_text(graphics, view, back, TEXT_MAP_VIEW, x0 - 2, y0 - 2 - LABEL_HEIGHT, LABEL_HEIGHT, LABEL_COLOUR, label);
}
