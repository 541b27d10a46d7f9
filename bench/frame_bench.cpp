// One editor frame as the 60 Hz loop runs it, and the block line fill: a
// frame must stay well inside its 16.7 ms.
#include <benchmark/benchmark.h>

#include "editor/core/block_edit.h"
#include "editor/core/frame.h"
#include "formats/theme_file.h"

namespace {

struct NullPlatform : Platform {
    void pause(int) override {}
    bool toggle_full_screen() override { return true; }
    void save_screen_shot(const char*) override {}
    void clear_screen_after_save() override {}
    void show_message(const std::string&) override {}
};

// A 4 x 4-screen map whose every square shows a theme metatile and every
// third square a block, with all graphics non-blank.
Document busy_document() {
    Document doc;
    doc.width = 4;
    doc.height = 4;
    doc.theme_field = 1;
    doc.grid_size = 4 * 4 * 280;
    doc.grid_size16 = uint16_t(doc.grid_size);
    doc.tiles.resize(doc.grid_size);
    doc.blocks.assign(size_t(doc.grid_size) * BLOCK_ENTRY_BYTES, 0);
    for (size_t i = 0; i < doc.grid_size; ++i) {
        doc.tiles[i] = uint8_t(i * 7);
        if (i % 3 == 0) doc.blocks[i * BLOCK_ENTRY_BYTES] = uint8_t(0x80 + i % 13);
    }
    doc.background = {0xFF, 0xFF};
    doc.enemies.assign(7, 0);
    doc.theme.assign(theme_file_size, 0x5A);
    for (size_t m = 0; m < 256 * 4; ++m) {
        const uint16_t word = uint16_t(0xBD + m % 300);
        doc.theme[THEME_METATILES_AT + 2 * m] = uint8_t(word);
        doc.theme[THEME_METATILES_AT + 2 * m + 1] = uint8_t(word >> 8);
    }
    for (uint8_t& b : doc.resource_patterns) b = 0x3C;
    for (uint8_t& b : doc.font) b = 0x12;
    doc.set_screen_size(640, 480);
    doc.help_shown = 0;
    return doc;
}

void BM_Frame(benchmark::State& state) {
    Document doc = busy_document();
    doc.help_shown = uint8_t(state.range(0));
    Canvas back(640, 480), sprite(16, 16);
    NullPlatform platform;
    InputSnapshot in;
    in.mouse_x = 200;
    in.mouse_y = 200;
    for (auto _ : state) {
        ++in.tick;
        run_frame(doc, back, sprite, in, platform);
        benchmark::DoNotOptimize(back.pixels.data());
    }
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LineSquares(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(line_squares(0, 0, 79, 55));
}
BENCHMARK(BM_LineSquares);

}  // namespace
