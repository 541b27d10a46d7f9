#pragma once
// Block editing: the block palette in the side panel, the brush and its
// preview, line and rectangle drags, Insert and Delete.
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/core/input/modes.h"
#include "editor/core/model/brush.h"
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"


// The squares a line or a rectangle from the anchor (ax, ay) to the cursor
// square (cx, cy) fills, in fill order.
using Square = std::pair<int, int>;  // column, row
std::vector<Square> line_squares(int ax, int ay, int cx, int cy);
std::vector<Square> rectangle_squares(int ax, int ay, int cx, int cy);
// The squares the current drag would fill now (empty without a mode or anchor).
std::vector<Square> drag_squares(const BlockBrush& block_brush, const View& view);

// Sets the four quadrant pattern numbers to the brush picture of a brush code.
void set_brush_picture(uint16_t quadrants[4], uint8_t code);

// Puts the brush into one square: type byte code ^ 0x80, data bytes 0.
void fill_square(Map& map, int x, int y, uint8_t code);

// The palette's hit test for this frame. An entry is chosen (its brush in
// line mode) only by a press that begins inside it and a release inside it;
// press_began and released are this frame's changes of the left button
// before debouncing, so a quick click chooses too. The drawn states follow
// the debounced button flag. Uses pointer.panel_x and panel_y.
void update_block_palette(BlockBrush& block_brush, Interaction& ui, const Pointer& pointer, bool press_began,
                          bool released);

// The block part of a frame, after the cursor sprite, in this order:
// draw_brush_preview, update_block_drag, draw_drag_preview.
//
// The blinking brush preview at the cursor (drawn in two of every three ticks).
void draw_brush_preview(const Graphics& graphics, const View& view, const BlockBrush& block_brush, uint32_t tick,
                        Canvas& back);
// The commit of a finished drag (one edit step), the L and R keys (given as
// fired flags) and the anchor of a new drag. mouse_x/mouse_y are the clamped
// pointer. While the press drags the start or end object, or selects a
// region (no_anchor), it sets no anchor: moving an object must not draw or
// erase blocks on the way.
void update_block_drag(Map& map, History& history, const View& view, BlockBrush& block_brush, Interaction& ui,
                       const Pointer& pointer, int mouse_x, int mouse_y, bool key_l, bool key_r, bool no_anchor);
// The line or rectangle being dragged, clipped to the map view.
void draw_drag_preview(const Graphics& graphics, const View& view, const BlockBrush& block_brush,
                       const Pointer& pointer, Canvas& back);

// Insert: a ROCK BLOCK on an empty square (blocks shown only).
void block_insert(Map& map, History& history, const View& view);
// Delete: empties the cursor square's block (blocks shown only). Returns
// whether a block was there to delete.
bool block_delete(Map& map, History& history, const View& view);
