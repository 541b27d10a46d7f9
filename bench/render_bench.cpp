// The renderer redraws the whole map view every frame at 60 frames a second:
// one frame must take well under 16 ms. These measure a full 30 x 30-square
// view in the normal and the holographic view, the text of the HUD and side
// panel, and the whole-level export.
#include <benchmark/benchmark.h>

#include "editor/core/draw/hud.h"
#include "editor/core/frame/document.h"
#include "editor/core/draw/level_image.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/draw/render.h"
#include "editor/core/draw/side_panel.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

// A busy 4 x 4-screen level: every square has a tile with four drawn
// quadrants, every third square a block, and a screenful of enemy labels.
Document busy_document() {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    ThemeFile theme;
    for (auto& b : theme.patterns) b = next();
    for (size_t i = 0; i < theme.metatiles.size(); ++i)
        theme.metatiles[i] = uint16_t(0xBD + (i * 7) % 355 + ((i % 4) << 11));
    for (size_t i = 0; i < theme.attributes.size(); ++i) theme.attributes[i] = uint8_t(i % 8);
    ResourceFile res;
    for (auto& b : res.patterns) b = next();
    for (auto& b : res.font) b = next();
    for (auto& b : res.start_art) b = next();
    for (auto& b : res.end_art1) b = next();
    for (auto& b : res.end_art2) b = next();

    MapFile map;
    map.width = 4;
    map.height_byte = 4;
    map.attr1 = map.attr2 = 2;
    map.start_x = 100;
    map.start_y = 200;
    map.end_x = 300;
    map.end_y = 200;
    const size_t grid = map.grid_size();
    for (size_t i = 0; i < grid; ++i) map.tiles.push_back(next());
    map.blocks.assign(grid * 5, 0);
    for (size_t i = 0; i < grid; i += 3) {
        map.blocks[i * 5] = uint8_t(0x80 | (i % 13));
        map.blocks[i * 5 + 1] = uint8_t(i & 0x0F);
    }
    map.background = {0xFF, 0xFF};
    map.enemies = {0, 0, 0, 0, 0, 0, 40};
    for (int k = 0; k < 40; ++k) {
        map.enemies.insert(map.enemies.end(), {uint8_t(k % 37), 0, 0, 0});
        append_be16(map.enemies, uint16_t(16 + (k % 5) * 90));
        append_be16(map.enemies, uint16_t(16 + (k / 5) * 56));
    }
    Bytes file = write_map_file(map, 28).value();

    Document doc;
    doc.map.path = "map05.zvm";
    doc.graphics.theme_path = "theme2.zvt";
    take_images(doc.map, doc.graphics, write_resource_file(res), file, write_theme_file(theme));
    build_palette(doc.graphics);
    return doc;
}

void BM_RenderMapView(benchmark::State& state) {
    Document doc = busy_document();
    doc.view.holographic = uint8_t(state.range(0));
    Canvas back(640, 480);
    for (auto _ : state) {
        back.clear(0);
        render_map(doc.map, doc.graphics, doc.view, back);
        benchmark::DoNotOptimize(back.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 30 * 30);
}
BENCHMARK(BM_RenderMapView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HudAndSidePanel(benchmark::State& state) {
    Document doc = busy_document();
    Canvas back(640, 480);
    for (auto _ : state) {
        draw_hud(doc.map, doc.graphics, doc.view, doc.input.tile_brush, doc.history, back);
        draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
        benchmark::DoNotOptimize(back.pixels.data());
    }
}
BENCHMARK(BM_HudAndSidePanel)->Unit(benchmark::kMicrosecond);

void BM_RenderLevel(benchmark::State& state) {
    Document doc = busy_document();
    for (auto _ : state) {
        Canvas level = render_level(doc.map, doc.graphics, doc.view);
        benchmark::DoNotOptimize(level.pixels.data());
    }
}
BENCHMARK(BM_RenderLevel)->Unit(benchmark::kMillisecond);

}  // namespace
