#pragma once
// Drawing 8 x 8 Mega Drive patterns and 16 x 16 pictures of four of them.
#include <cstdint>

#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// How the pixel values of a pattern become palette indices.
struct PixelRule {
    uint8_t index[16];       // palette index for each pixel value
    bool skip_zero = false;  // value 0 is transparent
};

PixelRule identity_rule(uint8_t base = 0, bool skip_zero = false);

// Draws one pattern (32 bytes) with its top-left corner at (x0, y0), flipped
// as asked. Pixels outside the canvas are dropped.
void draw_pattern(Canvas& canvas, const uint8_t* pattern, int x0, int y0, bool hflip, bool vflip,
                  const PixelRule& rule);

// Resource pattern n (0 to 182); numbers past the end give a blank pattern.
const uint8_t* resource_pattern(const Graphics& graphics, unsigned n);

// Draws a 16 x 16 picture of four resource patterns (TL, TR, BL, BR), opaque
// and without flips, with its top-left corner at (x, y).
void draw_picture(const Graphics& graphics, Canvas& canvas, const uint16_t quadrants[4], int x, int y);

// Rebuilds the 16 x 16 cursor sprite from the back buffer under the cursor
// square: an outline without corners in the inverted colours of the map
// (white in the holographic view); index 0 is transparent.
void build_cursor_sprite(const View& view, const Canvas& back, Canvas& sprite);
