/*
 * Writes the status texts over the map view, reading the document without changing it. The left
 * block has fixed positions, while the right block and the date are placed from the view's size
 * and follow its edges.
 */
#include "editor/core/hud.h"

#include "editor/core/text.h"

const char* const BUILD_DATE = "Feb 10 2010";

namespace {

constexpr int LABEL = 0x80;
constexpr int DATE_COLOUR = 0x7C;

}  // namespace

void draw_hud(const Document& doc, Canvas& back) {
    const int w = doc.view.map_view_width;
    const int h = doc.view.map_view_height;
    // The date's 11 characters of 8 pixels are 88 wide, so half of that, 44, centres it.
    draw_text(doc, back, TEXT_MAP_VIEW, w / 2 - 44, h - 32, 8, DATE_COLOUR, BUILD_DATE);

    // Each label in this block starts where it will end at 88, one character before the values at
    // 96.
    draw_text(doc, back, TEXT_MAP_VIEW, 24, 16, 8, LABEL, "GRID POS");
    draw_hex(doc, back, TEXT_MAP_VIEW, doc.view.cursor_x, 96, 16);
    draw_hex(doc, back, TEXT_MAP_VIEW, doc.view.cursor_y, 128, 16);
    draw_text(doc, back, TEXT_MAP_VIEW, 32, 28, 8, LABEL, "CAM POS");
    draw_hex(doc, back, TEXT_MAP_VIEW, doc.view.camera_x, 96, 28);
    draw_hex(doc, back, TEXT_MAP_VIEW, doc.view.camera_y, 128, 28);
    draw_text(doc, back, TEXT_MAP_VIEW, 56, 40, 8, LABEL, "TILE");
    const size_t square = doc.map.square_index(doc.view.cursor_x, doc.view.cursor_y);
    // A square index past the end of the tiles shows 0 instead of reading beyond them.
    draw_hex(doc, back, TEXT_MAP_VIEW, square < doc.map.file.tiles.size() ? doc.map.file.tiles[square] : 0, 96, 40);

    draw_text(doc, back, TEXT_MAP_VIEW, w - 136, 16, 8, LABEL, "CLIPBOARD");
    draw_hex(doc, back, TEXT_MAP_VIEW, doc.input.tile_brush.copied, w - 56, 16);
    draw_text(doc, back, TEXT_MAP_VIEW, w - 96, 28, 8, LABEL, "UNDO");
    draw_hex(doc, back, TEXT_MAP_VIEW, uint32_t(undo_steps(doc.history)), w - 56, 28);
    draw_text(doc, back, TEXT_MAP_VIEW, w - 120, 40, 8, LABEL, "SCREENS");
    draw_hex(doc, back, TEXT_MAP_VIEW, uint32_t(doc.map.file.width) * doc.map.file.height(), w - 56, 40);
}
