#pragma once
// The tile picker: an overlay over the map view that shows the theme's 256
// metatiles as a 16 x 16 grid, with the number of the tile under the pointer
// above it. A click on a tile makes it the tile brush.
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

constexpr int PICKER_TILES_PER_ROW = 16;
constexpr int PICKER_SIZE = PICKER_TILES_PER_ROW * SQUARE_PIXELS;  // the grid is square

// The grid's top-left corner on the screen: in the middle of the map view.
int picker_left(const View& view);
int picker_top(const View& view);

// The tile whose picture lies under screen pixel (x, y), or -1 outside the grid.
int picker_tile_at(const View& view, int x, int y);

// Draws the picker over the frame: the grid with a white frame, the hovered
// tile outlined and its number above the grid.
void draw_tile_picker(const Map& map, const Graphics& graphics, const View& view, Canvas& back, int mouse_x, int mouse_y);
