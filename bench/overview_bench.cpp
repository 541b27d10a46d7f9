// Drawing the whole-level view of the sample cartridge's largest map (by
// squares) into the 480 x 480 map view, from its theme's metatile pictures,
// with its blocks and the view's outline. The goal is at most 8 ms; the
// median of many draws is printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/core/document.h"
#include "editor/core/overview.h"
#include "editor/core/render.h"
#include "tools/sample_rom.h"

namespace {

constexpr int WARM_UP = 20;
constexpr int TIMED = 500;

}  // namespace

int main() {
    const std::vector<MapPlan> maps = make_maps();
    const MapPlan* largest = &maps.front();
    for (const MapPlan& m : maps)
        if (m.tiles.size() > largest->tiles.size()) largest = &m;
    const int columns = largest->width * 20, rows = largest->height * 14;

    // The map's theme as its theme file holds it: the pictures the editor draws.
    const ThemeData theme = make_theme(largest->theme);
    Map map;
    map.file.attr1 = largest->theme;
    Graphics graphics;
    std::memcpy(graphics.theme.patterns.data(), theme.patterns.data(),
                std::min(theme.patterns.size(), graphics.theme.patterns.size()));
    std::copy(theme.metatiles.begin(), theme.metatiles.end(), graphics.theme.metatiles.begin());
    const MetatilePictures pictures = build_metatile_pictures(
        [&](Canvas& c, uint8_t t, int x, int y) { draw_metatile(map, graphics, c, t, x, y); });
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
