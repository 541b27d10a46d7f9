#pragma once
// The two brushes: the block brush with its drawing mode (block_edit.h) and
// the tile brush (tile_edit.h). Choosing a block brush or a drawing mode
// drops the tile brush tool (input/modes.h).
#include <cstdint>

#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"

constexpr uint8_t DRAW_NONE = 0;
constexpr uint8_t DRAW_LINE = 1;
constexpr uint8_t DRAW_RECTANGLE = 2;
constexpr uint8_t BRUSH_COLLISION = 0x10;
constexpr uint8_t BRUSH_DELETE = 0x80;

inline uint8_t drawing_mode(const BlockBrush& b) { return uint8_t(b.brush >> 8); }
inline uint8_t brush_code(const BlockBrush& b) { return uint8_t(b.brush & 0xFF); }
inline bool anchor_set(const BlockBrush& b) { return b.anchor_x != NO_ANCHOR || b.anchor_y != NO_ANCHOR; }
