/*
 * Names theme files and converts between their bytes and a ThemeFile. Reading uses fixed offsets
 * after a size check; writing relies on the order of its appends to reach the same offsets.
 */
#include "formats/theme_file.h"

#include <algorithm>
#include <cstdio>

// Only the low four bits count, so theme 0x1A also gives "themea.zvt" and the name always fits the
// buffer.
std::string theme_file_name(uint8_t theme) {
    char name[16];
    std::snprintf(name, sizeof name, "theme%x.zvt", unsigned(theme & 0x0F));
    return name;
}

Result<ThemeFile> parse_theme_file(const Bytes& file, ThemeCheck check, const std::string& name) {
    // The size comes first because the magic test and the copies below read without checking
    // bounds.
    if (file.size() < theme_file_size)
        return file_problem(name, "theme file is " + std::to_string(file.size()) + " bytes, expected " +
                                      std::to_string(theme_file_size));
    if (check == ThemeCheck::size_and_magic && !std::equal(theme_magic, theme_magic + 4, file.begin())) {
        Problem p = file_problem(name, "missing \"ZTHM\" magic");
        p.offset = 0;
        return p;
    }
    ThemeFile t;
    // One loop fills both colour blocks because they adjoin: 4 + 15 x 2 = 0x22.
    for (size_t i = 0; i < theme_colour_count; ++i) t.colours[i] = get_be16(file, theme_colours1_at + 2 * i);
    std::copy_n(file.begin() + theme_patterns_at, t.patterns.size(), t.patterns.begin());
    std::copy_n(file.begin() + theme_second_block_at, t.second_block.size(), t.second_block.begin());
    for (size_t i = 0; i < t.metatiles.size(); ++i) t.metatiles[i] = get_le16(file, theme_metatiles_at + 2 * i);
    std::copy_n(file.begin() + theme_attributes_at, t.attributes.size(), t.attributes.begin());
    return t;
}

Bytes write_theme_file(const ThemeFile& t) {
    // The magic is written even for a theme that was read without checking it.
    Bytes out(theme_magic, theme_magic + 4);
    out.reserve(theme_file_size);
    for (uint16_t c : t.colours) append_be16(out, c);
    out.insert(out.end(), t.patterns.begin(), t.patterns.end());
    out.insert(out.end(), t.second_block.begin(), t.second_block.end());
    for (uint16_t w : t.metatiles) append_le16(out, w);
    out.insert(out.end(), t.attributes.begin(), t.attributes.end());
    return out;
}
