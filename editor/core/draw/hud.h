#pragma once
// The HUD's fixed rows over the map view: build date, cursor, camera, tile,
// clipboard, undo count and map size. The object hover readout and the block
// property rows are drawn after it by the input and property code.
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

extern const char* const BUILD_DATE;  // "Feb 10 2010"

void draw_hud(const Map& map, const Graphics& graphics, const View& view, const TileBrush& brush,
              const History& history, Canvas& back);
