// The decompressor over any ROM bytes at any offset: it never reads or writes
// outside the image or its 65535-byte stream, and a given target size is
// always met unless the stream overflowed.
#include <cstddef>
#include <cstdint>

#include "converter/compression.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint32_t base = in.u32();
    const uint32_t offset = in.u32();
    const uint16_t target = in.u16();
    Run run;
    run.con = quiet_console();
    fill_fuzz_rom(run.rom, base, in);
    run.buf.reset();
    const uint32_t got = decompress(run, offset, target);
    FUZZ_CHECK(run.buf.size <= ByteBuffer::max_size);
    if (target != 0 && !run.buf.overflowed) {
        FUZZ_CHECK(got == target);
        // A last copy may run past the target; its bytes stay in the stream.
        FUZZ_CHECK(run.buf.size >= target);
    }
    return 0;
}
