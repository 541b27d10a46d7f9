// The enemy layout decoder over any ROM bytes at any offset: a section it
// writes is 7 + 8 n bytes, and encoding it for the ROM and decoding that
// again gives the same section.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "rom/enemy_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    const std::vector<uint8_t>& rom = fuzz_rom(base, in);
    const DecodedEnemies d = decode_enemy_layout(rom, offset);
    if (d.finding) {
        FUZZ_CHECK(d.section.empty());
        return 0;
    }
    if (d.past_end) return 0;  // extraction writes no file then
    const Bytes& section = d.section;
    FUZZ_CHECK(section.size() == enemy_header_size + enemy_record_size * enemy_count(section));

    Result<Bytes> encoded = encode_enemy_layout(section);
    FUZZ_CHECK(encoded.ok());
    FUZZ_CHECK(encoded.value().size() == enemy_rom_header_size + 2 + enemy_record_size * enemy_count(section));
    encoded.value()[3] = uint8_t(enemy_rom_header_size);  // the data right behind its header
    const DecodedEnemies again = decode_enemy_layout(encoded.value(), 0);
    FUZZ_CHECK(!again.finding);
    FUZZ_CHECK(!again.past_end);
    FUZZ_CHECK(again.section == section);
    return 0;
}
