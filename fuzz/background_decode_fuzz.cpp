// The background layout decoder over any ROM bytes at any offset and theme:
// the section has its form's shape and fits its room, and encoding it for
// the ROM and decoding that again gives the same section (or the encoder
// refuses a list the game would read as a list header).
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "rom/background_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    const uint8_t theme = uint8_t(in.u8() & 0x0F);
    const size_t room = in.u16();
    const std::vector<uint8_t>& rom = fuzz_rom(base, in);
    const DecodedBackground d = decode_background_layout(rom, offset, theme, room);
    if (d.past_end || d.cut_short) return 0;  // extraction writes no file then
    const Bytes& section = d.section;
    switch (background_form(theme)) {
    case BackgroundForm::none: FUZZ_CHECK(section.empty()); break;
    case BackgroundForm::block: FUZZ_CHECK(section.size() == background_block_form_size); break;
    case BackgroundForm::list:
        // The pieces and the end word fit the room.
        FUZZ_CHECK(section.size() <= room);
        FUZZ_CHECK(section.size() % background_piece_size == 2);
        FUZZ_CHECK(get_be16(section, section.size() - 2) == background_list_end);
        break;
    }

    const Result<Bytes> encoded = encode_background_layout(section, theme);
    // A list whose first piece word is the header mark cannot be written
    // back as a plain list (the game would read it as a header): refused.
    if (background_form(theme) == BackgroundForm::list && section.size() > 2 &&
        get_be16(section, 0) == background_list_header) {
        FUZZ_CHECK(!encoded.ok());
        return 0;
    }
    FUZZ_CHECK(encoded.ok());
    const DecodedBackground again = decode_background_layout(encoded.value(), 0, theme, room);
    FUZZ_CHECK(!again.past_end && !again.cut_short);
    FUZZ_CHECK(again.section == section);
    return 0;
}
