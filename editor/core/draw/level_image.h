#pragma once
// The whole level as one picture, drawn by render_map with the flags of the
// view given: what the map view would show if it were as large as the level.
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// Draws the level into a canvas of (width x 320) x (height x 224) pixels.
// Reads only: each strip is drawn with a view of its own.
Canvas render_level(const Map& map, const Graphics& graphics, const View& view);
