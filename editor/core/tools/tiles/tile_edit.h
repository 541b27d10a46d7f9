#pragma once
// Tile edits at the cursor square and the one-tile clipboard. Plus, Minus and
// Delete act on the square's block instead when it has one and blocks are
// shown; every tile change is recorded in the undo history first.
#include <cstdint>

#include "editor/core/input/modes.h"
#include "editor/core/model/brush.h"
#include "editor/core/model/parts.h"

// True when Plus, Minus and Delete act on the tile of this square: blocks are
// hidden, or the square holds no block.
bool is_tile_square(const Map& map, const View& view, uint16_t square);

// Plus (up) and Minus: the tile +/- 1, or the selected block property.
void tile_step(Map& map, History& history, const View& view, const BlockBrush& block_brush, bool up);
// Asterisk (up) and Slash: the tile +/- 16, whatever the square holds.
void tile_step16(Map& map, History& history, const View& view, bool up);
// Delete: the block when one is shown there, otherwise the tile becomes 0.
void tile_delete(Map& map, History& history, const View& view);
// C and P.
void tile_copy(const Map& map, const View& view, TileBrush& tile_brush);
void tile_paste(Map& map, History& history, const View& view, const TileBrush& tile_brush);

// The tile brush. Choosing a tile (in the picker or with the right button)
// turns the block drawing mode off and makes the tile the brush, and the
// brush the tool unless the fill tool (which fills with it) is; choosing a
// block brush or a drawing mode drops it.
void choose_tile_brush(BlockBrush& block_brush, Interaction& ui, TileBrush& tile_brush, uint8_t tile);
// Sets the cursor square to the tile brush, and every square on the line
// from the square painted last in this drag, so a fast drag leaves no gaps.
// The squares of one drag make one edit step; end_tile_painting ends it.
void paint_tile(Map& map, History& history, const View& view, TileBrush& tile_brush);
void end_tile_painting(History& history, TileBrush& tile_brush);
