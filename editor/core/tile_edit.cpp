#include "editor/core/tile_edit.h"

#include "editor/core/block_edit.h"
#include "editor/core/block_props.h"
#include "editor/core/undo.h"

bool is_tile_square(const Document& doc, uint16_t square) {
    return doc.block_view == 0 || (doc.block_at(square)[0] & BLOCK_PRESENT) == 0;
}

void tile_step(Document& doc, bool up) {
    const uint16_t i = cursor_square(doc);
    if (i >= doc.tiles.size()) return;
    if (is_tile_square(doc, i)) {
        begin_square_edit(doc, StepKind::tile_step, {i});
        doc.tiles[i] = uint8_t(up ? doc.tiles[i] + 1 : doc.tiles[i] - 1);
    } else {
        begin_square_edit(doc, StepKind::property, {i}, doc.property_selector);
        step_block_property(doc.block_at(i), doc.property_selector, up, doc.block_view);
    }
    end_edit(doc);
}

void tile_step16(Document& doc, bool up) {
    const uint16_t i = cursor_square(doc);
    if (i >= doc.tiles.size()) return;
    begin_square_edit(doc, StepKind::tile_step, {i});
    doc.tiles[i] = uint8_t(up ? doc.tiles[i] + 16 : doc.tiles[i] - 16);
    end_edit(doc);
}

void tile_delete(Document& doc) {
    const uint16_t i = cursor_square(doc);
    if (i >= doc.tiles.size()) return;
    if (!is_tile_square(doc, i)) {
        block_delete(doc);
        return;
    }
    if (doc.tiles[i] == 0) return;
    begin_square_edit(doc, StepKind::tile_set, {i});
    doc.tiles[i] = 0;
    end_edit(doc);
}

void tile_copy(Document& doc) {
    const uint16_t i = cursor_square(doc);
    if (i < doc.tiles.size()) doc.clipboard = doc.tiles[i];
}

void tile_paste(Document& doc) {
    const uint16_t i = cursor_square(doc);
    if (i >= doc.tiles.size() || doc.tiles[i] == doc.clipboard) return;
    begin_square_edit(doc, StepKind::tile_set, {i});
    doc.tiles[i] = doc.clipboard;
    end_edit(doc);
}

void choose_tile_brush(Document& doc, uint8_t tile) {
    doc.brush = uint16_t(brush_code(doc));  // drawing mode none, the block brush kept
    doc.tile_brush_on = 1;
    doc.tile_brush = tile;
}

void paint_tile(Document& doc) {
    if (!doc.tile_brush_on || cursor_square(doc) >= doc.tiles.size()) return;
    std::vector<Square> squares{{doc.cursor_x, doc.cursor_y}};
    if (doc.paint_x != NO_ANCHOR) squares = line_squares(doc.paint_x, doc.paint_y, doc.cursor_x, doc.cursor_y);
    for (const Square& sq : squares) {
        if (sq.first < 0 || sq.second < 0 || sq.first >= doc.columns() || sq.second >= doc.rows()) continue;
        const uint16_t i = uint16_t(doc.square_index(sq.first, sq.second));
        begin_paint_edit(doc, i);
        doc.tiles[i] = doc.tile_brush;
        end_edit(doc);
    }
    doc.paint_x = int16_t(doc.cursor_x);
    doc.paint_y = int16_t(doc.cursor_y);
}

void end_tile_painting(Document& doc) {
    doc.paint_x = NO_ANCHOR;
    doc.paint_y = NO_ANCHOR;
    end_paint_drag(doc);
}
