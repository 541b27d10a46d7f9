// The resource file reader: it accepts exactly the images of at least 10774
// bytes, and what it accepts writes back to the image's first 10774 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "formats/resource_file.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file(data, data + size);
    const Result<ResourceFile> res = parse_resource_file(file);
    FUZZ_CHECK(res.ok() == (size >= resource_file_size));
    if (!res) return 0;
    const Bytes written = write_resource_file(res.value());
    FUZZ_CHECK(written.size() == resource_file_size);
    FUZZ_CHECK(std::equal(written.begin(), written.end(), file.begin()));
    return 0;
}
