#pragma once
// Bitmap text with the game's font.
#include <cstdint>

#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// Text modes: where the origin is and what clips a character cell.
constexpr int TEXT_SCREEN = 0;
constexpr int TEXT_MAP_VIEW = 1;
constexpr int TEXT_SIDE_PANEL = 2;

// Draws the NUL-terminated text with its first cell at (x, y) (in text mode 2
// x counts from the map view's right edge). Cells are 8 pixels wide; a line
// height above 8 makes every cell that tall, filled below with the fill glyph.
void draw_text(const Graphics& graphics, const View& view, Canvas& canvas, int mode, int x, int y, int line_height, int colour_base,
               const char* text);

// Draws the low 16 bits of value as four upper-case hex digits.
void draw_hex(const Graphics& graphics, const View& view, Canvas& canvas, int mode, uint32_t value, int x, int y);
