// The resource file reader: whatever it accepts writes back to the image's
// first 10774 bytes; a short image reads its missing bytes as 0.
#include <cstddef>
#include <cstdint>

#include "formats/resource_file.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file(data, data + size);
    ResourceFile res;
    const std::string problem = parse_resource_file(file, res);
    FUZZ_CHECK(problem.empty() == (size >= resource_file_size));
    const Bytes written = write_resource_file(res);
    FUZZ_CHECK(written.size() == resource_file_size);
    for (size_t i = 0; i < resource_file_size; ++i) FUZZ_CHECK(written[i] == (i < size ? file[i] : 0));
    return 0;
}
