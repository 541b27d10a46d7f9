// The import's compressor: whatever it encodes, the decompressor gives back
// byte for byte with the input's length as its target.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "rom/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > max_stream_size) return 0;  // a tile layout is 1 to 65535 bytes
    const std::vector<uint8_t> input(data, data + size);
    const std::vector<uint8_t> stream = compress(input);
    const Decompressed d = decompress(stream, 0, uint32_t(size));
    FUZZ_CHECK(!d.past_end);
    FUZZ_CHECK(!d.cut_short);
    FUZZ_CHECK(d.bytes == input);
    return 0;
}
