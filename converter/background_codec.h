#pragma once
// The background layer of a map: a list of pieces with positions for some
// themes, a fixed 232-byte block for others, nothing for the rest. The suite
// carries the pieces and the block without interpreting them.
#include <cstdint>
#include <vector>

#include "converter/encoded_layout.h"
#include "converter/run.h"
#include "formats/map_file.h"

// BackgroundForm, background_form(theme), the 232-byte block size, the piece
// size and the end word come with the map file format.
// A ROM list may start with this word, an origin and a pointer to the list.
constexpr uint16_t background_list_header = 0x8000;

// Appends the map file's background section for the layout at offset:
// list form as pieces with the origin taken off, then FF FF; block form as
// the 232 bytes; nothing for themes without a background.
void decode_background_layout(Run& run, uint32_t offset, uint8_t map_theme);

// The ROM bytes for a map file's background section: a plain list (pieces
// up to the FF FF end or the section's end, then FF FF), the 232-byte block,
// or nothing. A block-form section shorter than 232 bytes is refused.
EncodedLayout encode_background_layout(const std::vector<uint8_t>& section, uint8_t map_theme);
