/*
 * Builds rules that map 16 pixel values onto consecutive colour indices, and finds patterns by
 * number in the document.
 */
#include "editor/core/patterns.h"

PixelRule identity_rule(uint8_t base, bool skip_zero) {
    PixelRule r{};
    for (int v = 0; v < 16; ++v) r.index[v] = uint8_t(base + v);
    r.skip_zero = skip_zero;
    return r;
}
void draw_pattern(Canvas&, const uint8_t*, int, int, bool, bool, const PixelRule&) {}
const uint8_t* resource_pattern(const Document& doc, unsigned n) {
    // Numbers past the last pattern wrap round to the first.
    return &doc.resource_patterns[(n % RESOURCE_PATTERN_COUNT) * PATTERN_BYTES];
}
void draw_metatile(const Document&, Canvas&, int16_t, int16_t) {}
void build_cursor_sprite(const Document&, const Canvas&, Canvas& sprite) { sprite.clear(0); }
