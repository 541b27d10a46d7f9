// The import's compressor: whatever it encodes, the decompressor gives back
// byte for byte with the input's length as its target.
#include <cstddef>
#include <cstdint>

#include "converter/compression.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > ByteBuffer::max_size) return 0;  // a tile layout is 1 to 65535 bytes
    const std::vector<uint8_t> input(data, data + size);
    Run run;
    run.con = quiet_console();
    run.rom.bytes = compress(input);
    run.buf.reset();
    decompress(run, 0, uint32_t(size));
    FUZZ_CHECK(!run.rom.read_past_end);
    FUZZ_CHECK(run.buf.bytes() == input);
    return 0;
}
