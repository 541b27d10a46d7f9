/*
 * Edits the tile under the cursor by stepping, deleting, pasting or painting. Each edit first
 * checks that the cursor square is within the tile list, then changes it between a begin call and
 * end_edit so that the history has it. Where a block is shown on the square, stepping and deleting
 * act on the block instead. Painting keeps its last square in TileBrush between calls, until
 * end_tile_painting clears it.
 */
#include "editor/core/tools/tiles/tile_edit.h"

#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/tools/blocks/block_props.h"
#include "editor/core/model/undo.h"

// With block_view 0 every square counts as a tile; otherwise a square with a block present does
// not.
bool is_tile_square(const Map& map, const View& view, uint16_t square) {
    return view.block_view == 0 || (map.block_at(square)[0] & BLOCK_PRESENT) == 0;
}

void tile_step(Map& map, History& history, const View& view, const BlockBrush& block_brush, bool up) {
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size()) return;
    if (is_tile_square(map, view, i)) {
        begin_square_edit(map, history, StepKind::tile_step, {i});
        // The cast wraps at both ends: 255 stepped up gives 0, and 0 stepped down gives 255.
        map.file.tiles[i] = uint8_t(up ? map.file.tiles[i] + 1 : map.file.tiles[i] - 1);
    } else {
        begin_square_edit(map, history, StepKind::property, {i}, block_brush.property_selector);
        step_block_property(map.block_at(i), block_brush.property_selector, up, view.block_view);
    }
    end_edit(map, history);
}

// Changes the tile even where a block is shown, unlike tile_step. It wraps too: 250 + 16 = 266 is
// stored as 10.
void tile_step16(Map& map, History& history, const View& view, bool up) {
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size()) return;
    begin_square_edit(map, history, StepKind::tile_step, {i});
    map.file.tiles[i] = uint8_t(up ? map.file.tiles[i] + 16 : map.file.tiles[i] - 16);
    end_edit(map, history);
}

void tile_delete(Map& map, History& history, const View& view) {
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size()) return;
    if (!is_tile_square(map, view, i)) {
        block_delete(map, history, view);
        return;
    }
    // Returning here keeps a delete that changes nothing from making an edit step.
    if (map.file.tiles[i] == 0) return;
    begin_square_edit(map, history, StepKind::tile_set, {i});
    map.file.tiles[i] = 0;
    end_edit(map, history);
}

void tile_copy(const Map& map, const View& view, TileBrush& tile_brush) {
    const uint16_t i = cursor_square(map, view);
    if (i < map.file.tiles.size()) tile_brush.copied = map.file.tiles[i];
}

void tile_paste(Map& map, History& history, const View& view, const TileBrush& tile_brush) {
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size() || map.file.tiles[i] == tile_brush.copied) return;
    begin_square_edit(map, history, StepKind::tile_set, {i});
    map.file.tiles[i] = tile_brush.copied;
    end_edit(map, history);
}

void choose_tile_brush(BlockBrush& block_brush, Interaction& ui, TileBrush& tile_brush, uint8_t tile) {
    // Clearing the high byte drops the mode: 0x0210 becomes 0x0010.
    block_brush.brush = uint16_t(brush_code(block_brush));  // drawing mode none, the block brush kept
    if (ui.tool == Tool::pointer) choose_tool(ui, Tool::tile_brush);
    tile_brush.tile = tile;
}

void paint_tile(Map& map, History& history, const View& view, TileBrush& tile_brush) {
    if (cursor_square(map, view) >= map.file.tiles.size()) return;
    std::vector<Square> squares{{view.cursor_x, view.cursor_y}};
    // The cursor can jump several squares between calls, so the line from the last painted square
    // fills the gap. The first call of a drag has no such square and paints the cursor's alone.
    if (tile_brush.paint_x != NO_ANCHOR) squares = line_squares(tile_brush.paint_x, tile_brush.paint_y, view.cursor_x, view.cursor_y);
    for (const Square& sq : squares) {
        if (sq.first < 0 || sq.second < 0 || sq.first >= map.columns() || sq.second >= map.rows()) continue;
        const uint16_t i = uint16_t(map.square_index(sq.first, sq.second));
        begin_paint_edit(map, history, i);
        map.file.tiles[i] = tile_brush.tile;
        end_edit(map, history);
    }
    // The next call's line starts here. A call with the cursor off the map returns earlier and
    // leaves this point as it was, so a drag that comes back is joined to it.
    tile_brush.paint_x = int16_t(view.cursor_x);
    tile_brush.paint_y = int16_t(view.cursor_y);
}

// Must run when the drag ends; otherwise the next stroke would be joined to this one by a line.
void end_tile_painting(History& history, TileBrush& tile_brush) {
    tile_brush.paint_x = NO_ANCHOR;
    tile_brush.paint_y = NO_ANCHOR;
    end_paint_drag(history);
}
