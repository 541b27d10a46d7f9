// The enemy layout decoder over any ROM bytes at any offset: a section it
// writes is 7 + 8 n bytes, and encoding it for the ROM and decoding that
// again gives the same section.
#include <cstddef>
#include <cstdint>

#include "converter/enemy_codec.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    Run run;
    run.con = quiet_console();
    fill_fuzz_rom(run.rom, base, in);
    run.buf.reset();
    const bool decoded = decode_enemy_layout(run, offset);
    if (!decoded) {
        FUZZ_CHECK(run.buf.size == 0);
        return 0;
    }
    if (run.rom.read_past_end) return 0;  // extraction writes no file then
    const Bytes section = run.buf.bytes();
    FUZZ_CHECK(section.size() == enemy_header_size + enemy_record_size * enemy_count(section));

    EncodedLayout encoded = encode_enemy_layout(section);
    FUZZ_CHECK(encoded.ok());
    FUZZ_CHECK(encoded.bytes.size() == enemy_rom_header_size + 2 + enemy_record_size * enemy_count(section));
    encoded.bytes[3] = uint8_t(enemy_rom_header_size);  // the data right behind its header
    Run again;
    again.con = quiet_console();
    again.rom.bytes = encoded.bytes;
    again.buf.reset();
    FUZZ_CHECK(decode_enemy_layout(again, 0));
    FUZZ_CHECK(!again.rom.read_past_end);
    FUZZ_CHECK(again.buf.bytes() == section);
    return 0;
}
