// The background layout decoder over any ROM bytes at any offset and theme:
// the section has its form's shape, and encoding it for the ROM and decoding
// that again gives the same section.
#include <cstddef>
#include <cstdint>

#include "converter/background_codec.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    const uint8_t theme = uint8_t(in.u8() & 0x0F);
    Run run;
    run.con = quiet_console();
    fill_fuzz_rom(run.rom, base, in);
    run.buf.reset();
    decode_background_layout(run, offset, theme);
    if (run.rom.read_past_end || run.buf.overflowed) return 0;  // extraction writes no file then
    const Bytes section = run.buf.bytes();
    switch (background_form(theme)) {
    case BackgroundForm::none: FUZZ_CHECK(section.empty()); break;
    case BackgroundForm::block: FUZZ_CHECK(section.size() == background_block_form_size); break;
    case BackgroundForm::list:
        FUZZ_CHECK(section.size() % background_piece_size == 2);
        FUZZ_CHECK(get_be16(section, section.size() - 2) == background_list_end);
        break;
    }

    // A list whose first piece word is the header mark cannot be written back
    // as a plain list: the game (and the decoder) would read it as a header.
    // The encoder still writes it so; that case is left out of the round trip.
    if (background_form(theme) == BackgroundForm::list && get_be16(section, 0) == background_list_header) return 0;
    const EncodedLayout encoded = encode_background_layout(section, theme);
    FUZZ_CHECK(encoded.ok());
    Run again;
    again.con = quiet_console();
    again.rom.bytes = encoded.bytes;
    again.buf.reset();
    decode_background_layout(again, 0, theme);
    FUZZ_CHECK(!again.rom.read_past_end);
    FUZZ_CHECK(again.buf.bytes() == section);
    return 0;
}
