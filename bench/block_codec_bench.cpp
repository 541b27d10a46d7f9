// Speed of the block layout codec on a large map (10 x 6 screens, 16800
// squares) with one square in eight holding a block, many in short runs:
// a layout of a few thousand bytes, within the game's limit.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "rom/block_codec.h"

namespace {

constexpr uint8_t bench_width = 10, bench_height = 6;

std::vector<uint8_t> sample_squares() {
    std::mt19937 rng(7);
    const size_t squares = size_t(bench_width) * bench_height * 280;
    std::vector<uint8_t> g(squares * 5, 0);
    const uint8_t codes[] = {0, 1, 2, 3, 5, 6, 9, 10, 12, 16, 0x20, 0x22};
    for (size_t s = 0; s < squares; ++s) {
        if (rng() % 8) continue;
        uint8_t* sq = &g[s * 5];
        if (s > 0 && sq[-5] && rng() % 2) {
            std::copy(sq - 5, sq, sq);
            continue;
        }
        sq[0] = uint8_t(0x80 | codes[rng() % sizeof codes]);
        sq[1] = uint8_t(rng() % 8);
    }
    return g;
}

void BM_EncodeBlockLayout(benchmark::State& state) {
    const std::vector<uint8_t> squares = sample_squares();
    for (auto _ : state) {
        Result<Bytes> r = encode_block_layout(squares, bench_width, bench_height);
        benchmark::DoNotOptimize(r.value().data());
    }
    state.counters["bytes"] = double(encode_block_layout(squares, bench_width, bench_height).value().size());
}
BENCHMARK(BM_EncodeBlockLayout);

void BM_DecodeBlockLayout(benchmark::State& state) {
    Result<Bytes> r = encode_block_layout(sample_squares(), bench_width, bench_height);
    if (!r.ok()) {
        state.SkipWithError(r.problem().what.c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<uint8_t> grid = decode_block_grid(r.value(), 0, bench_width, bench_height, 0xFF).grid;
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_DecodeBlockLayout);

}  // namespace
