// Drawing the whole-level view of the sample cartridge's largest map (by
// squares) into the 480 x 480 map view, from its theme's metatile pictures,
// with its blocks and the view's outline. The goal is at most 8 ms; the
// median of many draws is printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "editor/core/tools/overview/overview.h"
#include "tools/sample_rom.h"

namespace {

constexpr int WARM_UP = 20;
constexpr int TIMED = 500;

// Metatile t of the theme as the map view draws it: four 8 x 8 patterns of
// 4 bits a pixel (name-table words: pattern bits 10-0 counted from 0xBC, h
// flip bit 11, v flip bit 12), without the forest theme's colour remap,
// which changes no timing. (The editor's own drawing cannot be used here:
// the sample's header has names of its own that clash with the editor's.)
void draw_metatile(const ThemeData& theme, Canvas& c, uint8_t t, int x0, int y0) {
    for (int k = 0; k < 4; ++k) {
        const uint16_t word = theme.metatiles[size_t(t) * 4 + size_t(k)];
        const size_t at = size_t((word & 0x7FF) - 0xBC) * 32;
        if ((word & 0x7FF) < 0xBD || at + 32 > theme.patterns.size()) continue;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const uint8_t byte = theme.patterns[at + size_t(row * 4 + col / 2)];
                const uint8_t v = col % 2 ? byte & 0x0F : byte >> 4;
                const int x = (word & 0x800) ? 7 - col : col, y = (word & 0x1000) ? 7 - row : row;
                c.set(x0 + (k & 1) * 8 + x, y0 + (k >> 1) * 8 + y, v);
            }
    }
}

}  // namespace

int main() {
    const std::vector<MapPlan> maps = make_maps();
    const MapPlan* largest = &maps.front();
    for (const MapPlan& m : maps)
        if (m.tiles.size() > largest->tiles.size()) largest = &m;
    const int columns = largest->width * 20, rows = largest->height * 14;

    // The pictures of the map's own theme.
    const ThemeData theme = make_theme(largest->theme);
    const MetatilePictures pictures = build_metatile_pictures(
        [&](Canvas& c, uint8_t t, int x, int y) { draw_metatile(theme, c, t, x, y); });
    BlockColours colours = no_block_colours();
    for (int type = 0; type < 13; ++type) colours[size_t(type)] = 0x81 + type;

    const Overview o = make_overview(columns, rows, 480, 480, 0, 0);
    Canvas back(640, 480);
    std::vector<double> times;
    unsigned checksum = 0;
    for (int i = 0; i < WARM_UP + TIMED; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        draw_overview(o, largest->tiles, largest->blocks, pictures, colours, i % 4, 0, back);
        const auto t1 = std::chrono::steady_clock::now();
        checksum += back.pixels[size_t(i) * 7919 % back.pixels.size()];
        if (i >= WARM_UP) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("map %02X, %d x %d squares at %d pixels each; slowest %.0f us (checksum %u)\n", largest->map, columns,
                rows, o.pixels, times.back(), checksum);
    std::printf("overview: %.0f us\n", times[times.size() / 2]);
    return 0;
}
