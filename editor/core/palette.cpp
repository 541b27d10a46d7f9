/*
 * Unpacks two-byte colours into channels of 0 to 56 in steps of 8, and hands documents one shared
 * default palette.
 */
#include "editor/core/palette.h"

Rgb convert_colour(uint8_t hi, uint8_t lo) {
    Rgb c;
    // The masked value is already even, so 0x0E times 4 gives 56.
    c.r = uint8_t((lo & 0x0E) * 4);
    c.g = uint8_t((lo >> 5) * 8);
    c.b = uint8_t((hi & 0x0E) * 4);
    return c;
}
Rgb convert_colour_word(uint16_t word) { return convert_colour(uint8_t(word >> 8), uint8_t(word & 0xFF)); }
Rgb invert_colour(Rgb c) { return Rgb{uint8_t(63 - c.r), uint8_t(63 - c.g), uint8_t(63 - c.b)}; }

const Palette& default_palette() {
    static const Palette p{};
    return p;
}
bool palette_entry_is_set(int) { return false; }
void build_palette(Document& doc) { doc.palette = default_palette(); }
