#pragma once
// The resource file ("tessrin.dat", 10774 bytes, no magic): the graphics the
// editor needs whatever the theme. Colour words are big-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"
#include "formats/theme_file.h"  // pattern_size

constexpr const char* resource_file_name = "tessrin.dat";
constexpr size_t resource_file_size = 10774;

constexpr size_t resource_palette1_at = 0;      // 15 colour words
constexpr size_t resource_palette2_at = 30;     // 12 colour words
constexpr size_t resource_patterns_at = 54;     // 18 + 212 patterns
constexpr size_t resource_spare1_at = 7414;     // 12 patterns, not drawn
constexpr size_t resource_spare2_at = 7798;     // 12 patterns, not drawn
constexpr size_t resource_font_at = 8182;       // 45 glyphs
constexpr size_t resource_end_art1_at = 9622;   // 2 columns of 8 x 16
constexpr size_t resource_end_art2_at = 9750;   // 5 columns of 8 x 32
constexpr size_t resource_start_art_at = 10390; // 3 columns of 8 x 32

constexpr size_t resource_palette1_count = 15;
constexpr size_t resource_palette2_count = 12;
constexpr size_t resource_pattern_count = 230;  // the two pattern blocks
constexpr size_t resource_editor_pattern_count = 183;  // what the editor draws
constexpr size_t resource_spare_size = 384;
constexpr size_t resource_font_glyphs = 45;
constexpr size_t resource_end_art1_size = 128;
constexpr size_t resource_end_art2_size = 640;
constexpr size_t resource_start_art_size = 384;

struct ResourceFile {
    std::array<uint16_t, resource_palette1_count> palette1{};
    std::array<uint16_t, resource_palette2_count> palette2{};
    // Patterns 0-17 then the 212-pattern block; the editor uses 0 to 182.
    std::array<uint8_t, resource_pattern_count * pattern_size> patterns{};
    std::array<uint8_t, resource_spare_size> spare1{};
    std::array<uint8_t, resource_spare_size> spare2{};
    std::array<uint8_t, resource_font_glyphs * pattern_size> font{};
    std::array<uint8_t, resource_end_art1_size> end_art1{};
    std::array<uint8_t, resource_end_art2_size> end_art2{};
    std::array<uint8_t, resource_start_art_size> start_art{};
};

// Reads a resource file image of at least 10774 bytes; longer files load
// (the bytes past the layout are ignored). The problem carries `name` as
// its file. Larger than graphics_file_max_size is refused by the reader.
Result<ResourceFile> parse_resource_file(const Bytes& image, const std::string& name = "");
// Always exactly 10774 bytes.
Bytes write_resource_file(const ResourceFile& res);
