// The decompressor over any ROM bytes at any offset: its output stays within
// a stream's 65535 bytes (what does not fit is reported as cut short), a
// given target is always met unless it was cut short, and it never reads
// outside the image.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "rom/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    const uint16_t target = in.u16();
    const std::vector<uint8_t>& rom = fuzz_rom(base, in);
    const Decompressed d = decompress(rom, offset, target);
    FUZZ_CHECK(d.bytes.size() <= max_stream_size);
    FUZZ_CHECK(d.past_end.has_value() == (d.past_end.value_or(0) >= rom.size()));
    if (target != 0 && !d.cut_short) {
        FUZZ_CHECK(d.size == target);
        // A last copy may run past the target; its bytes stay in the stream.
        FUZZ_CHECK(d.bytes.size() >= target);
    }
    return 0;
}
