#pragma once
// The map renderer: the visible part of the level into the map view.
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// Draws the squares the map view shows from the camera: ground (or the
// holographic icons), blocks and their attachments, then enemy labels and
// the start and end objects. The canvas has been cleared to 0 before.
void render_map(const Map& map, const Graphics& graphics, const View& view, Canvas& back);

// Draws metatile t of the theme as the map shows it, with its top-left
// corner at (x, y); pattern pixels of value 0 are drawn too.
void draw_metatile(const Map& map, const Graphics& graphics, Canvas& back, uint8_t t, int x, int y);

// The enemy name of a kind; "" for kinds without a name or past the table.
const char* enemy_name(unsigned kind);
