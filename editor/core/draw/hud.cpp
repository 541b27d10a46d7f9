/*
 * Prints the fixed readouts over the map view, labels through draw_text and numbers through
 * draw_hex. The right-hand column and the date are placed from the view's current width and
 * height, so they follow its size; nothing is kept between calls.
 */
#include "editor/core/draw/hud.h"

#include "editor/core/draw/text.h"

// The extern declaration in hud.h gives this const external linkage, which help.cpp needs to print
// the same date.
const char* const BUILD_DATE = "Feb 10 2010";

namespace {

constexpr int LABEL = 0x80;
constexpr int DATE_COLOUR = 0x7C;

}  // namespace

void draw_hud(const Map& map, const Graphics& graphics, const View& view, const TileBrush& brush,
              const History& history, Canvas& back) {
    const int w = view.map_view_width;
    const int h = view.map_view_height;
    // Eleven characters of 8 pixels make 88, so starting 44 left of the middle centres the date.
    draw_text(graphics, view, back, TEXT_MAP_VIEW, w / 2 - 44, h - 32, 8, DATE_COLOUR, BUILD_DATE);

    // Label starts differ so that all end at x = 88, one character before the values: 24 + 8 * 8,
    // 32 + 7 * 8, 56 + 4 * 8.
    draw_text(graphics, view, back, TEXT_MAP_VIEW, 24, 16, 8, LABEL, "GRID POS");
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, view.cursor_x, 96, 16);
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, view.cursor_y, 128, 16);
    draw_text(graphics, view, back, TEXT_MAP_VIEW, 32, 28, 8, LABEL, "CAM POS");
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, view.camera_x, 96, 28);
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, view.camera_y, 128, 28);
    draw_text(graphics, view, back, TEXT_MAP_VIEW, 56, 40, 8, LABEL, "TILE");
    const size_t square = map.square_index(view.cursor_x, view.cursor_y);
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, square < map.file.tiles.size() ? map.file.tiles[square] : 0, 96, 40);

    draw_text(graphics, view, back, TEXT_MAP_VIEW, w - 136, 16, 8, LABEL, "CLIPBOARD");
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, brush.copied, w - 56, 16);
    draw_text(graphics, view, back, TEXT_MAP_VIEW, w - 96, 28, 8, LABEL, "UNDO");
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, uint32_t(undo_steps(history)), w - 56, 28);
    draw_text(graphics, view, back, TEXT_MAP_VIEW, w - 120, 40, 8, LABEL, "SCREENS");
    draw_hex(graphics, view, back, TEXT_MAP_VIEW, uint32_t(map.file.width) * map.file.height(), w - 56, 40);
}
