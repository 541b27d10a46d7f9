#pragma once
// Mega Drive colour words and the editor's 256-entry palette layout.
#include <cstdint>

#include "editor/core/model/parts.h"

// A colour word given as its two bytes, high first (0000BBB0 GGG0RRR0).
Rgb convert_colour(uint8_t hi, uint8_t lo);
Rgb convert_colour_word(uint16_t word);
Rgb invert_colour(Rgb c);

// The palette that the 8-bit graphics mode installs; entries the editor does
// not set keep these colours.
const Palette& default_palette();

// True for the 81 entries the editor sets itself.
bool palette_entry_is_set(int index);

// Converts the theme colours (and their inverses) from the theme data and
// fills graphics.palette: the default palette with the editor's entries over it.
void build_palette(Graphics& graphics);
