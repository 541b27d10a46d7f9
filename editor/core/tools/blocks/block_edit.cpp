/*
 * Places and removes blocks with a palette, a drag brush and single-square commands. A palette
 * click stores a drawing mode and a brush code in block_brush.brush; a press on the map then sets
 * the anchor. drag_squares derives the squares between anchor and cursor, and both the preview and
 * the commit use its list. On release update_block_drag writes them through fill_square inside one
 * edit and clears the anchor. Insert and Delete skip the brush and change the cursor square
 * directly.
 */
#include "editor/core/tools/blocks/block_edit.h"

#include <cmath>

#include "editor/core/draw/patterns.h"
#include "editor/core/draw/side_panel.h"
#include "editor/core/model/undo.h"

namespace {

// Panel-relative hit box of palette entry i (inclusive bounds).
constexpr int PALETTE_BOX_LEFT = 7;
constexpr int PALETTE_BOX_RIGHT = 147;
constexpr int PALETTE_BOX_TOP = 119;
constexpr int PALETTE_BOX_BOTTOM = 138;
// Equal to the box height, as 119 to 138 inclusive is 20 pixels, so entries neither overlap nor
// leave a gap: entry 1 covers 139 to 158.
constexpr int PALETTE_ROW_STEP = 20;

int step_toward(int v) { return v >= 0 ? 1 : -1; }

// Rounds to the nearest integer with halves away from zero, the way the
// line fill has always rounded (through trunc of an offset value).
int trunc_to_int(float v) { return int(std::trunc(v)); }

}  // namespace

std::vector<Square> line_squares(int ax, int ay, int cx, int cy) {
    std::vector<Square> out;
    const int dx = int16_t(cx - ax);
    const int dy = int16_t(ay - cy);  // positive when the cursor is above the anchor
    float s;
    // A vertical line has no finite slope; with 32768 the column offset k / s + 0.5 truncates to 0
    // for k below 16384.
    if (dx == 0)
        s = dy >= 0 ? 32768.0f : -32768.0f;
    else
        s = float(dy) / float(dx);
    // Steep lines walk row by row and compute the column, so no row is skipped. The half added
    // before truncation rounds to the nearest column: with dx 2 and dy 4, s is 2 and the offsets
    // for k 0 to 4 are 0, 1, 1, 2, 2.
    if (s > 1.0f || s < -1.0f) {
        const int step = step_toward(dy);
        for (int k = 0;; k += step) {
            const float fk = float(k);
            const int c = dx < 0 ? trunc_to_int((fk - s / 2.0f) / s) : trunc_to_int((fk + s / 2.0f) / s);
            out.emplace_back(ax + c, ay - k);
            if (k == dy) break;
        }
    } else {
        // Flatter lines walk column by column. s * (k + 0.5 / s) is s * k + 0.5, so with dx 4 and
        // dy 2 the rises are 0, 1, 1, 2, 2. At dy 0 r stays 0, which avoids dividing by a zero
        // slope.
        const int step = step_toward(dx);
        for (int k = 0;; k += step) {
            const float fk = float(k);
            int r = 0;
            if (dy > 0)
                r = trunc_to_int(s * (fk + 0.5f / s));
            else if (dy < 0)
                r = trunc_to_int(s * (fk - 0.5f / s));
            out.emplace_back(ax + k, ay - r);
            if (k == dx) break;
        }
    }
    return out;
}

std::vector<Square> rectangle_squares(int ax, int ay, int cx, int cy) {
    std::vector<Square> out;
    const int dx = cx - ax;
    const int dy = ay - cy;
    const int sx = step_toward(dx);
    const int sy = step_toward(dy);
    // Starts at the anchor's row and works toward the cursor's. From (2, 5) to (4, 4) dx is 2 and
    // dy is 1, giving (2, 5), (3, 5), (4, 5), (2, 4), (3, 4), (4, 4).
    for (int r = 0;; r += sy) {
        for (int c = 0;; c += sx) {
            out.emplace_back(ax + c, ay - r);
            if (c == dx) break;
        }
        if (r == dy) break;
    }
    return out;
}

std::vector<Square> drag_squares(const BlockBrush& block_brush, const View& view) {
    if (!anchor_set(block_brush)) return {};
    switch (drawing_mode(block_brush)) {
    case DRAW_LINE: return line_squares(block_brush.anchor_x, block_brush.anchor_y, view.cursor_x, view.cursor_y);
    case DRAW_RECTANGLE: return rectangle_squares(block_brush.anchor_x, block_brush.anchor_y, view.cursor_x, view.cursor_y);
    default: return {};
    }
}

void set_brush_picture(uint16_t quadrants[4], uint8_t code) {
    // Clearing first means a code that the palette lacks leaves four zeros, not the caller's old
    // values.
    for (int k = 0; k < 4; ++k) quadrants[k] = 0;
    for (const BlockPaletteEntry& e : BLOCK_PALETTE) {
        if (e.brush_code != code) continue;
        for (int k = 0; k < 4; ++k) quadrants[k] = e.picture[k];
        return;
    }
}

void fill_square(Map& map, int x, int y, uint8_t code) {
    // The anchor and the cursor both lie in the grid, so every square of a
    // fill does too; the check only guards against a corrupted anchor.
    if (x < 0 || y < 0 || x >= map.columns() || y >= map.rows()) return;
    uint8_t* e = map.block_at(map.square_index(x, y));
    // The XOR toggles the present bit: code 0x01 becomes 0x81 and places a block, while code 0x80
    // becomes 0 and empties the square.
    e[0] = uint8_t(code ^ BLOCK_PRESENT);
    e[1] = e[2] = e[3] = e[4] = 0;
}

void update_block_palette(BlockBrush& block_brush, Interaction& ui, const Pointer& pointer, bool press_began,
                          bool released) {
    for (int i = 0; i < BLOCK_PALETTE_ENTRIES; ++i) {
        const int top = PALETTE_BOX_TOP + PALETTE_ROW_STEP * i;
        const int bottom = PALETTE_BOX_BOTTOM + PALETTE_ROW_STEP * i;
        const bool inside = pointer.panel_x >= PALETTE_BOX_LEFT && pointer.panel_x <= PALETTE_BOX_RIGHT &&
                            pointer.panel_y >= top && pointer.panel_y <= bottom;
        // The press is recorded before the release test, so a press and release reported in the
        // same frame still choose the entry.
        if (inside && press_began) block_brush.palette_press = int8_t(i);
        // A stroke that began on the map and ends here chooses nothing.
        if (inside && released && block_brush.palette_press == i) {
            block_brush.brush = uint16_t((DRAW_LINE << 8) | BLOCK_PALETTE[i].brush_code);
            drop_tool(ui);
        }
        // 0 is not pointed at, 1 is hovered, 2 is held down. Under a held button the state climbs
        // by one per call and stops at 2.
        uint8_t& state = block_brush.palette_states[i];
        if (!inside)
            state = 0;
        else if (!pointer.button_held)
            state = 1;
        else if (state < 2)
            ++state;
    }
    if (released) block_brush.palette_press = -1;
}

void draw_brush_preview(const Graphics& graphics, const View& view, const BlockBrush& block_brush, uint32_t tick,
                        Canvas& back) {
    if (drawing_mode(block_brush) == DRAW_NONE) return;
    // Blinking: shown in two of every three frames.
    if (tick % 3 == 0) return;
    uint16_t quadrants[4] = {0, 0, 0, 0};
    set_brush_picture(quadrants, brush_code(block_brush));
    draw_picture(graphics, back, quadrants, (int(view.cursor_x) - int(view.camera_x)) * 16,
                 (int(view.cursor_y) - int(view.camera_y)) * 16);
}

void update_block_drag(Map& map, History& history, const View& view, BlockBrush& block_brush, Interaction& ui,
                       const Pointer& pointer, int mouse_x, int mouse_y, bool key_l, bool key_r, bool no_anchor) {
    // Commit the drag once the button is up.
    if (!pointer.button_held && anchor_set(block_brush)) {
        // The whole line or rectangle is one edit step.
        const std::vector<Square> squares = drag_squares(block_brush, view);
        std::vector<uint16_t> indices;
        for (const Square& sq : squares)
            if (sq.first >= 0 && sq.second >= 0 && sq.first < map.columns() && sq.second < map.rows())
                indices.push_back(uint16_t(map.square_index(sq.first, sq.second)));
        // The index list passed the same grid test that fill_square makes, so the edit names
        // exactly the squares written below.
        begin_square_edit(map, history, StepKind::blocks, indices);
        for (const Square& sq : squares) fill_square(map, sq.first, sq.second, brush_code(block_brush));
        end_edit(map, history);
        block_brush.anchor_x = NO_ANCHOR;
        block_brush.anchor_y = NO_ANCHOR;
    }

    // Read after the commit, so a key that arrives with the release changes the mode of the next
    // drag and not of the one just finished.
    if (key_l)
        block_brush.brush = uint16_t((DRAW_LINE << 8) | brush_code(block_brush));
    else if (key_r)
        block_brush.brush = uint16_t((DRAW_RECTANGLE << 8) | brush_code(block_brush));
    if (key_l || key_r) drop_tool(ui);

    // An anchor already set stays until the release, so the start square holds still while the
    // cursor moves.
    if (pointer.button_held && !no_anchor && mouse_x < view.map_view_width && mouse_y < view.map_view_height &&
        !anchor_set(block_brush)) {
        block_brush.anchor_x = int16_t(view.cursor_x);
        block_brush.anchor_y = int16_t(view.cursor_y);
    }
}

void draw_drag_preview(const Graphics& graphics, const View& view, const BlockBrush& block_brush,
                       const Pointer& pointer, Canvas& back) {
    if (!pointer.button_held || !anchor_set(block_brush) || drawing_mode(block_brush) == DRAW_NONE) return;
    uint16_t quadrants[4] = {0, 0, 0, 0};
    set_brush_picture(quadrants, brush_code(block_brush));
    for (const Square& sq : drag_squares(block_brush, view)) {
        const int px = (sq.first - int(view.camera_x)) * 16;
        const int py = (sq.second - int(view.camera_y)) * 16;
        if (px < 0 || py < 0 || px + 16 > view.map_view_width || py + 16 > view.map_view_height) continue;
        draw_picture(graphics, back, quadrants, px, py);
    }
}

void block_insert(Map& map, History& history, const View& view) {
    if (view.block_view == 0) return;
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size()) return;
    uint8_t* e = map.block_at(i);
    // An existing block keeps its type and data, and no edit is opened for it.
    if (e[0] & BLOCK_PRESENT) return;
    begin_square_edit(map, history, StepKind::blocks, {i});
    e[0] = ROCK_BYTE;
    e[1] = e[2] = e[3] = e[4] = 0;
    end_edit(map, history);
}

bool block_delete(Map& map, History& history, const View& view) {
    if (view.block_view == 0) return false;
    const uint16_t i = cursor_square(map, view);
    if (i >= map.file.tiles.size()) return false;
    uint8_t* e = map.block_at(i);
    if (!(e[0] & BLOCK_PRESENT)) return false;
    begin_square_edit(map, history, StepKind::blocks, {i});
    e[0] = e[1] = e[2] = e[3] = e[4] = 0;
    end_edit(map, history);
    return true;
}
