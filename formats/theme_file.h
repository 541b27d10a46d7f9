#pragma once
// The theme file ("themeX.zvt", magic "ZTHM", 17842 bytes): one graphics
// theme laid out so the editor can address it with fixed offsets. Colour
// words are big-endian as in the ROM; metatile words are little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"

constexpr char theme_magic[4] = {'Z', 'T', 'H', 'M'};
constexpr size_t theme_file_size = 17842;

constexpr size_t theme_colours1_at = 4;          // 15 colour words
constexpr size_t theme_colours2_at = 0x22;       // 8 colour words
constexpr size_t theme_patterns_at = 0x32;       // 356 patterns of 32 bytes
constexpr size_t theme_second_block_at = 0x2CB2; // 4096 bytes, unchanged
constexpr size_t theme_metatiles_at = 0x3CB2;    // 256 x 4 words
constexpr size_t theme_attributes_at = 0x44B2;   // 256 bytes

constexpr size_t theme_colours1_count = 15;
constexpr size_t theme_colours2_count = 8;
constexpr size_t theme_colour_count = 23;        // both blocks as one list
constexpr size_t pattern_size = 32;              // 8 x 8, 4 bits per pixel
constexpr size_t theme_pattern_count = 356;
constexpr uint16_t theme_first_pattern = 0xBC;   // game pattern of pattern 0
constexpr size_t theme_second_block_size = 4096;
constexpr size_t metatile_count = 256;

struct ThemeFile {
    std::array<uint16_t, theme_colour_count> colours{};  // 15 then 8
    std::array<uint8_t, theme_pattern_count * pattern_size> patterns{};
    std::array<uint8_t, theme_second_block_size> second_block{};
    // Four name-table words per metatile: top-left, top-right, bottom-left,
    // bottom-right (pattern bits 10-0, h flip 11, v flip 12).
    std::array<uint16_t, metatile_count * 4> metatiles{};
    std::array<uint8_t, metatile_count> attributes{};
};

// "theme" + one lower-case hex digit + ".zvt" (theme 10 is "themea.zvt").
std::string theme_file_name(uint8_t theme);

// Theme and resource files are far below this; anything larger is refused
// unread.
constexpr size_t graphics_file_max_size = 1u << 20;

// What parse_theme_file checks besides the size. The editor has never
// tested the magic, so it can leave it out.
enum class ThemeCheck { size_and_magic, size_only };

// Reads a theme file image of at least 17842 bytes (longer files load; the
// bytes past the layout are ignored) whose magic is "ZTHM" unless the check
// leaves it out. The problem carries `name` as its file.
Result<ThemeFile> parse_theme_file(const Bytes& image, ThemeCheck check = ThemeCheck::size_and_magic,
                                   const std::string& name = "");
// Always exactly 17842 bytes.
Bytes write_theme_file(const ThemeFile& theme);
