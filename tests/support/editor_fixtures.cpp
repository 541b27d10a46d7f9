/*
 * Builds small but complete resource, theme and map data from formulas, so that a test can work
 * out each expected pixel or word with the function that produced it. The make functions fill the
 * file structures, the bytes functions serialise them, and load_document passes those bytes
 * through the editor's own loading step to get a ready Document. The remaining helpers change a
 * block, compare parts of a Canvas with expected values, and move bytes to and from disk.
 */
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"

namespace fixture {

namespace {

template <typename PixelFn>
void put_pattern(uint8_t* out, PixelFn pixel) {
    // Two pixels share a byte, the left one in the high four bits, so pixel must return 0 to 15.
    // Pixels (2, 1) and (3, 1) land in byte 1 * 4 + 1 = 5 of the 32.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2) out[y * 4 + x / 2] = uint8_t((pixel(x, y) << 4) | pixel(x + 1, y));
}

// Sprite columns 8 pixels wide, top to bottom, columns left to right.
template <typename PixelFn>
void put_columns(uint8_t* out, int columns, int rows, PixelFn pixel) {
    // A whole column is stored before the next begins: with 32 rows, pixel (8, 0) starts at byte
    // (1 * 32 + 0) * 4 = 128.
    for (int c = 0; c < columns; ++c)
        for (int y = 0; y < rows; ++y)
            for (int i = 0; i < 8; i += 2)
                out[(c * rows + y) * 4 + i / 2] = uint8_t((pixel(c * 8 + i, y) << 4) | pixel(c * 8 + i + 1, y));
}

}  // namespace

// The x * y term grows with every 16 patterns, so that no two resource
// patterns and no two glyphs are alike: a picture drawn from pattern 0x22
// where 0x12 belongs, or a character drawn with glyph 16 for glyph 0, shows.
uint8_t resource_pixel(unsigned pattern, int x, int y) {
    // At (1, 1) pattern 0x12 gives 131 % 16 = 3 and pattern 0x22 gives 244 % 16 = 4; without the
    // last term both would give 2.
    return uint8_t((pattern * 7 + unsigned(x) + unsigned(y) * 3 + (pattern >> 4) * unsigned(x * y)) % 16);
}
uint8_t glyph_pixel(unsigned glyph, int x, int y) {
    return uint8_t((glyph * 5 + unsigned(x) * 3 + unsigned(y) + (glyph >> 4) * unsigned(x * y)) % 16);
}
// Theme patterns likewise, with one pixel kept 0 so that every one has a zero.
uint8_t theme_pixel(unsigned p, int x, int y) {
    if (x == 3 && y == 5) return 0;
    // The p >> 8 term separates patterns 256 apart, for which the other terms agree modulo 16: at
    // (0, 1) pattern 0 gives 5 and pattern 256 gives 6.
    return uint8_t((p * 3 + unsigned(x) + unsigned(y) * 5 + (p >> 4) * unsigned(x * y) + (p >> 8) * unsigned(y * y)) % 16);
}
// The different divisors keep the three pictures apart and their values within four bits.
uint8_t start_art_pixel(int x, int y) { return uint8_t((x + y) % 13); }
uint8_t end_art1_pixel(int x, int y) { return uint8_t((x * 2 + y) % 11); }
uint8_t end_art2_pixel(int x, int y) { return uint8_t((x + y * 2) % 9); }

uint16_t theme_colour_word(int i) {
    // Distinct colours: components run through 0 to 7.
    const int r = i % 8, g = (i / 2) % 8, b = (i * 3) % 8;
    // Each component takes three bits, starting at bits 9, 5 and 1. For i = 5, r = 5, g = 2 and b
    // = 7 make 0x0E4A.
    return uint16_t((b << 9) | (g << 5) | (r << 1));
}
// The top component differs between the two palettes at every index, so a colour taken from the
// wrong one shows.
uint16_t resource_palette1_word(int i) { return uint16_t(((i % 8) << 9) | ((7 - i % 8) << 5) | (((i + 3) % 8) << 1)); }
uint16_t resource_palette2_word(int i) { return uint16_t((((i + 5) % 8) << 9) | ((i % 8) << 5) | ((7 - i % 8) << 1)); }

uint16_t metatile_word(unsigned m, int k) {
    // Pattern numbers 0xBD upward, with the flips cycling through all four
    // combinations so that every metatile shows a flipped quadrant.
    const uint16_t pattern = uint16_t(0xBD + (m * 4 + unsigned(k)) % 355);
    // The pattern number stays at or below 0x21F, clear of the flip bits 11 and 12. For m = 1 and
    // k = 2 the word is 0xC3 | 0x1800 = 0x18C3.
    const uint16_t flips = uint16_t(((m + unsigned(k)) % 4) << 11);
    return uint16_t(pattern | flips);
}

ResourceFile make_resource() {
    ResourceFile r;
    for (size_t i = 0; i < r.palette1.size(); ++i) r.palette1[i] = resource_palette1_word(int(i));
    for (size_t i = 0; i < r.palette2.size(); ++i) r.palette2[i] = resource_palette2_word(int(i));
    for (unsigned n = 0; n < resource_pattern_count; ++n)
        put_pattern(&r.patterns[n * pattern_size], [n](int x, int y) { return resource_pixel(n, x, y); });
    for (unsigned g = 0; g < resource_font_glyphs; ++g)
        put_pattern(&r.font[g * pattern_size], [g](int x, int y) { return glyph_pixel(g, x, y); });
    // The sizes in pixels are 24 x 32, 16 x 16 and 40 x 32.
    put_columns(r.start_art.data(), 3, 32, start_art_pixel);
    put_columns(r.end_art1.data(), 2, 16, end_art1_pixel);
    put_columns(r.end_art2.data(), 5, 32, end_art2_pixel);
    return r;
}

ThemeFile make_theme() {
    ThemeFile t;
    for (size_t i = 0; i < t.colours.size(); ++i) t.colours[i] = theme_colour_word(int(i));
    for (unsigned p = 0; p < theme_pattern_count; ++p)
        put_pattern(&t.patterns[p * pattern_size], [p](int x, int y) { return theme_pixel(p, x, y); });
    for (unsigned m = 0; m < metatile_count; ++m) {
        for (int k = 0; k < 4; ++k) t.metatiles[m * 4 + size_t(k)] = metatile_word(m, k);
        t.attributes[m] = uint8_t(m % 8);
    }
    return t;
}

MapFile make_map(uint8_t width, uint8_t height, uint8_t theme) {
    MapFile m;
    m.width = width;
    m.height_byte = height;
    m.attr1 = theme;
    m.attr2 = theme;
    m.start_x = 100;
    m.start_y = 100;
    m.end_x = 200;
    m.end_y = 120;
    const size_t grid = m.grid_size();
    m.tiles.resize(grid);
    // Tile numbers wrap at a byte, so square 256 holds tile 0 again.
    for (size_t i = 0; i < grid; ++i) m.tiles[i] = uint8_t(i);
    // A zero entry lacks the BLOCK_PRESENT bit, so the map starts without blocks.
    m.blocks.assign(grid * block_entry_size, 0);
    m.enemies = enemy_section({});
    // The background data must suit the form that the theme number selects; for a form other than
    // these two it is left as MapFile creates it.
    if (background_form(theme) == BackgroundForm::list) m.background = {0xFF, 0xFF};
    if (background_form(theme) == BackgroundForm::block) m.background.assign(background_block_form_size, 0);
    return m;
}

Bytes resource_bytes() { return write_resource_file(make_resource()); }
Bytes theme_bytes() { return write_theme_file(make_theme()); }

Bytes map_bytes(const MapFile& map, int header_size) {
    // A map that cannot be written gives empty bytes, and the error message is dropped.
    Result<Bytes> out = write_map_file(map, header_size);
    return out ? out.value() : Bytes();
}

Bytes enemy_section(const std::vector<Enemy>& enemies) {
    // Seven header bytes end with the count, which has to fit in one byte. Eight bytes follow for
    // each enemy, so two enemies make 23 bytes; only kind, x and y are taken from the list.
    Bytes b = {0, 1, 0, 2, 0, 3, uint8_t(enemies.size())};
    for (const Enemy& e : enemies) {
        b.push_back(e.kind);
        b.push_back(0);
        append_be16(b, 0);
        append_be16(b, e.x);
        append_be16(b, e.y);
    }
    return b;
}

Document load_document(const MapFile& map, const std::string& map_path, const std::string& theme_path) {
    Document doc;
    doc.map.path = map_path;
    doc.graphics.theme_path = theme_path;
    // The images are built in memory, not read from the two paths. A problem is only printed and
    // the document is returned anyway, so the calling test goes on.
    std::string problem = take_images(doc.map, doc.graphics, resource_bytes(), map_bytes(map), theme_bytes());
    if (!problem.empty()) std::fprintf(stderr, "fixture did not load: %s\n", problem.c_str());
    build_palette(doc.graphics);
    return doc;
}

void put_block(Document& doc, int x, int y, uint8_t type, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4) {
    uint8_t* e = doc.map.block_at(doc.map.square_index(x, y));
    e[0] = type;
    e[1] = d1;
    e[2] = d2;
    e[3] = d3;
    e[4] = d4;
}

bool cell_shows_glyph(const Canvas& canvas, unsigned glyph, int x, int y, uint8_t base, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c) {
            // A cell that reaches past the canvas counts as not showing the glyph.
            if (x + c < 0 || y + r < 0 || x + c >= canvas.width || y + r >= canvas.height) return false;
            // Glyph pixels of value 0 must appear as base itself, so a background showing through
            // them is a mismatch.
            if (canvas.at(x + c, y + r) != uint8_t(base + glyph_pixel(glyph, c, r))) return false;
        }
    return true;
}

// The rectangle is not clipped here, so it must lie within the canvas; an empty one gives true.
bool area_is(const Canvas& canvas, int x, int y, int w, int h, uint8_t index) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (canvas.at(i, j) != index) return false;
    return true;
}

bool write_bytes(const std::string& path, const Bytes& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

Bytes read_back(const std::string& path) {
    Bytes b;
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value;
    // after a failed read the test continues.
    EXPECT_TRUE(read_file(path.c_str(), b)) << path;
    return b;
}

}  // namespace fixture
