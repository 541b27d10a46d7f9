/*
 * Converts between the resource file's bytes and its arrays. Reading picks each part from its
 * fixed offset, while writing appends the parts one after another, so the order of the appends
 * alone puts them back at those offsets.
 */
#include "formats/resource_file.h"

#include <algorithm>

namespace {

// The array's own length decides how much is copied; nothing is bounds-checked here, so the caller
// must have checked the file size.
template <size_t N>
void take(const Bytes& file, size_t at, std::array<uint8_t, N>& dst) {
    std::copy_n(file.begin() + long(at), N, dst.begin());
}

template <size_t N>
void take_words(const Bytes& file, size_t at, std::array<uint16_t, N>& dst) {
    for (size_t i = 0; i < N; ++i) dst[i] = get_be16(file, at + 2 * i);
}

template <typename Array>
void put(Bytes& out, const Array& a) {
    out.insert(out.end(), a.begin(), a.end());
}

}  // namespace

Result<ResourceFile> parse_resource_file(const Bytes& file, const std::string& name) {
    // This one test covers every read below, since the last part ends at 10390 + 384 = 10774.
    if (file.size() < resource_file_size)
        return file_problem(name, "resource file is " + std::to_string(file.size()) + " bytes, expected " +
                                      std::to_string(resource_file_size));
    ResourceFile r;
    take_words(file, resource_palette1_at, r.palette1);
    take_words(file, resource_palette2_at, r.palette2);
    take(file, resource_patterns_at, r.patterns);
    take(file, resource_spare1_at, r.spare1);
    take(file, resource_spare2_at, r.spare2);
    take(file, resource_font_at, r.font);
    take(file, resource_end_art1_at, r.end_art1);
    take(file, resource_end_art2_at, r.end_art2);
    take(file, resource_start_art_at, r.start_art);
    return r;
}

Bytes write_resource_file(const ResourceFile& r) {
    Bytes out;
    out.reserve(resource_file_size);
    // The palettes take 30 + 24 bytes, which puts the patterns at byte 54.
    for (uint16_t c : r.palette1) append_be16(out, c);
    for (uint16_t c : r.palette2) append_be16(out, c);
    put(out, r.patterns);
    put(out, r.spare1);
    put(out, r.spare2);
    put(out, r.font);
    put(out, r.end_art1);
    put(out, r.end_art2);
    put(out, r.start_art);
    return out;
}
