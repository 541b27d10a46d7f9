#pragma once
// The block brush's values: its drawing mode and its brush code, which the
// block tool (tools/blocks) draws with and the tile tools (tools/tiles)
// read, so they sit below both.
#include <cstdint>

#include "editor/core/model/parts.h"

constexpr uint8_t DRAW_NONE = 0;
constexpr uint8_t DRAW_LINE = 1;
constexpr uint8_t DRAW_RECTANGLE = 2;
constexpr uint8_t BRUSH_COLLISION = 0x10;
constexpr uint8_t BRUSH_DELETE = 0x80;

inline uint8_t drawing_mode(const BlockBrush& b) { return uint8_t(b.brush >> 8); }
inline uint8_t brush_code(const BlockBrush& b) { return uint8_t(b.brush & 0xFF); }
inline bool anchor_set(const BlockBrush& b) { return b.anchor_x != NO_ANCHOR || b.anchor_y != NO_ANCHOR; }
