// The theme file reader: a refused image or one whose fields write back to
// the image's first 17842 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "formats/theme_file.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file(data, data + size);
    const Result<ThemeFile> theme = parse_theme_file(file);
    if (!theme) return 0;
    FUZZ_CHECK(size >= theme_file_size);
    const Bytes written = write_theme_file(theme.value());
    FUZZ_CHECK(written.size() == theme_file_size);
    FUZZ_CHECK(std::equal(written.begin(), written.end(), file.begin()));
    return 0;
}
