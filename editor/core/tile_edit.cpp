/*
 * Edits the tile under the cursor: stepping, clearing, copying, pasting and painting with a brush.
 * Changes go straight into map.file.tiles between a begin call and end_edit, which makes them edit
 * steps. tile_step and tile_delete turn to the block instead when blocks are shown and the square
 * holds one. While painting, paint_x and paint_y carry the last painted square from one paint_tile
 * call to the next, until end_tile_painting resets them.
 */
#include "editor/core/tile_edit.h"

#include "editor/core/block_edit.h"
#include "editor/core/block_props.h"
#include "editor/core/undo.h"

// With block_view 0 a block on the square is ignored, so the tile is edited even where an
// undisplayed block lies.
bool is_tile_square(const Document& doc, uint16_t square) {
    return doc.view.block_view == 0 || (doc.map.block_at(square)[0] & BLOCK_PRESENT) == 0;
}

void tile_step(Document& doc, bool up) {
    const uint16_t i = cursor_square(doc.map, doc.view);
    if (i >= doc.map.file.tiles.size()) return;
    if (is_tile_square(doc, i)) {
        begin_square_edit(doc, StepKind::tile_step, {i});
        // The cast wraps within a byte: 255 steps up to 0 and 0 steps down to 255.
        doc.map.file.tiles[i] = uint8_t(up ? doc.map.file.tiles[i] + 1 : doc.map.file.tiles[i] - 1);
    } else {
        begin_square_edit(doc, StepKind::property, {i}, doc.input.blocks.property_selector);
        step_block_property(doc.map.block_at(i), doc.input.blocks.property_selector, up, doc.view.block_view);
    }
    end_edit(doc);
}

void tile_step16(Document& doc, bool up) {
    const uint16_t i = cursor_square(doc.map, doc.view);
    if (i >= doc.map.file.tiles.size()) return;
    // No block test here: the tile changes even under a shown block, and 250 plus 16 wraps to 10.
    begin_square_edit(doc, StepKind::tile_step, {i});
    doc.map.file.tiles[i] = uint8_t(up ? doc.map.file.tiles[i] + 16 : doc.map.file.tiles[i] - 16);
    end_edit(doc);
}

void tile_delete(Document& doc) {
    const uint16_t i = cursor_square(doc.map, doc.view);
    if (i >= doc.map.file.tiles.size()) return;
    if (!is_tile_square(doc, i)) {
        block_delete(doc);
        return;
    }
    if (doc.map.file.tiles[i] == 0) return;
    begin_square_edit(doc, StepKind::tile_set, {i});
    doc.map.file.tiles[i] = 0;
    end_edit(doc);
}

void tile_copy(Document& doc) {
    const uint16_t i = cursor_square(doc.map, doc.view);
    if (i < doc.map.file.tiles.size()) doc.input.tile_brush.copied = doc.map.file.tiles[i];
}

void tile_paste(Document& doc) {
    const uint16_t i = cursor_square(doc.map, doc.view);
    // Pasting an equal tile returns before begin_square_edit, so it makes no edit step.
    if (i >= doc.map.file.tiles.size() || doc.map.file.tiles[i] == doc.input.tile_brush.copied) return;
    begin_square_edit(doc, StepKind::tile_set, {i});
    doc.map.file.tiles[i] = doc.input.tile_brush.copied;
    end_edit(doc);
}

void choose_tile_brush(Document& doc, uint8_t tile) {
    doc.input.blocks.brush = uint16_t(brush_code(doc));  // drawing mode none, the block brush kept
    doc.input.tile_brush.on = 1;
    doc.input.tile_brush.tile = tile;
}

void paint_tile(Document& doc) {
    if (!doc.input.tile_brush.on || cursor_square(doc.map, doc.view) >= doc.map.file.tiles.size()) return;
    std::vector<Square> squares{{doc.view.cursor_x, doc.view.cursor_y}};
    // The line from the last square to the cursor closes the gaps a fast pointer leaves; without a
    // last square only the cursor's own is painted.
    if (doc.input.tile_brush.paint_x != NO_ANCHOR) squares = line_squares(doc.input.tile_brush.paint_x, doc.input.tile_brush.paint_y, doc.view.cursor_x, doc.view.cursor_y);
    for (const Square& sq : squares) {
        if (sq.first < 0 || sq.second < 0 || sq.first >= doc.map.columns() || sq.second >= doc.map.rows()) continue;
        const uint16_t i = uint16_t(doc.map.square_index(sq.first, sq.second));
        begin_paint_edit(doc, i);
        doc.map.file.tiles[i] = doc.input.tile_brush.tile;
        end_edit(doc);
    }
    doc.input.tile_brush.paint_x = int16_t(doc.view.cursor_x);
    doc.input.tile_brush.paint_y = int16_t(doc.view.cursor_y);
}

void end_tile_painting(Document& doc) {
    doc.input.tile_brush.paint_x = NO_ANCHOR;
    doc.input.tile_brush.paint_y = NO_ANCHOR;
    end_paint_drag(doc);
}
