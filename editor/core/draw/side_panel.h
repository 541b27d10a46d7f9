#pragma once
// The side panel right of the map view: frame, map and theme paths, and the
// block palette with each entry's state from brush.palette_states.
#include <cstdint>

#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

struct BlockPaletteEntry {
    const char* name;
    uint8_t brush_code;
    uint16_t picture[4];  // resource patterns TL, TR, BL, BR
};
extern const BlockPaletteEntry BLOCK_PALETTE[BLOCK_PALETTE_ENTRIES];

void draw_side_panel(const Map& map, const Graphics& graphics, const View& view, const BlockBrush& brush,
                     Canvas& back);
