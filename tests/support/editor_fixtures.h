#pragma once
// Small synthetic editor data for tests: a resource file, a theme file and a
// map, built in memory with known pixel functions so that a test can compute
// what any drawn pixel should be.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/frame/document.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace fixture {

// Pixel values (0 to 15) of the fixture's patterns. Every one of them has
// zeros, so that transparency shows, and differs from its neighbours.
uint8_t resource_pixel(unsigned pattern, int x, int y);
uint8_t glyph_pixel(unsigned glyph, int x, int y);
uint8_t theme_pixel(unsigned theme_pattern, int x, int y);  // pattern of the theme block (game number - 0xBC)
uint8_t start_art_pixel(int x, int y);                      // 24 x 32
uint8_t end_art1_pixel(int x, int y);                       // 16 x 16
uint8_t end_art2_pixel(int x, int y);                       // 40 x 32

// Colour words of the fixture.
uint16_t theme_colour_word(int i);
uint16_t resource_palette1_word(int i);
uint16_t resource_palette2_word(int i);

// Name-table word of quadrant k of metatile m.
uint16_t metatile_word(unsigned m, int k);

ResourceFile make_resource();
ThemeFile make_theme();
// A map of width x height screens with the given theme; tile of square i is
// i mod 256, no blocks, no enemies.
MapFile make_map(uint8_t width, uint8_t height, uint8_t theme);

Bytes resource_bytes();
Bytes theme_bytes();
Bytes map_bytes(const MapFile& map, int header_size = 28);

// Enemy section with the given (kind, x, y) records.
struct Enemy {
    uint8_t kind;
    uint16_t x;
    uint16_t y;
};
Bytes enemy_section(const std::vector<Enemy>& enemies);

// A document loaded from the fixture files through the editor's own loading
// steps, with its palette built; map_path and theme_path are the given names.
Document load_document(const MapFile& map, const std::string& map_path = "map01.zvm",
                       const std::string& theme_path = "theme1.zvt");

// Sets a block entry of the document.
void put_block(Document& doc, int x, int y, uint8_t type, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0,
               uint8_t d4 = 0);

// True when the 8 x rows cell at (x, y) shows the fixture glyph over the
// colour base (base + glyph pixel value at each pixel).
bool cell_shows_glyph(const Canvas& canvas, unsigned glyph, int x, int y, uint8_t base, int rows = 8);
// True when every pixel of the rectangle has the given index.
bool area_is(const Canvas& canvas, int x, int y, int w, int h, uint8_t index);

// Writes bytes to a file; false on failure.
bool write_bytes(const std::string& path, const Bytes& data);

// The bytes of a file the test expects to read; a failure to read it fails
// the test (and gives no bytes).
Bytes read_back(const std::string& path);

}  // namespace fixture
