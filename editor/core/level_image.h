#pragma once
// The whole level as one picture, drawn by render_map with the document's
// view flags: what the map view would show if it were as large as the level.
#include "editor/core/canvas.h"
#include "editor/core/document.h"

// Draws the level into a canvas of (width x 320) x (height x 224) pixels.
// The document is only read: its camera and view stay as they are.
Canvas render_level(const Document& doc);
