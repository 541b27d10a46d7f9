#pragma once
// The background layer of a map: a list of pieces with positions for some
// themes, a fixed 232-byte block for others, nothing for the rest. The suite
// carries the pieces and the block without interpreting them.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/endian.h"
#include "formats/map_file.h"
#include "rom/encoded_layout.h"

// BackgroundForm, background_form(theme), the 232-byte block size, the piece
// size and the end word come with the map file format.
// A ROM list may start with this word, an origin and a pointer to the list.
constexpr uint16_t background_list_header = 0x8000;

struct DecodedBackground {
    Bytes section;        // the map file's background section
    uint32_t consumed = 0;  // bytes of the ROM layout read (a list: its pieces and end word)
    bool cut_short = false; // the list went on past `room` bytes and was cut there
    std::optional<uint32_t> past_end;  // the first offset past the ROM's end that was needed
};

// The map file's background section for the layout at offset: list form as
// pieces with the origin taken off, then FF FF; block form as the 232
// bytes; nothing for themes without a background. A list without its end
// word stops at the ROM's end. The section never takes more than room
// bytes, its end word included; a list that does not fit is cut_short and
// its section is of no use.
DecodedBackground decode_background_layout(const Bytes& rom, uint32_t offset, uint8_t map_theme, size_t room);

// The ROM bytes for a map file's background section: a plain list (pieces
// up to the FF FF end or the section's end, then FF FF), the 232-byte block,
// or nothing. A block-form section shorter than 232 bytes is refused, and
// so is a list whose first piece word is the header mark 0x8000 (the game
// would read the plain list as a list header).
Result<Bytes> encode_background_layout(const std::vector<uint8_t>& section, uint8_t map_theme);
