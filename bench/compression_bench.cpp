// Speed of the codec on tile-layout-like inputs: the compressor's match
// search (the import compresses every map) and the decoder.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "converter/compression.h"

namespace {

std::vector<uint8_t> tile_layout(int width_screens, int height_screens, unsigned seed) {
    std::mt19937 rng(seed);
    const int cols = width_screens * 20, rows = height_screens * 14;
    std::vector<uint8_t> b(size_t(cols * rows), 0);
    std::uniform_int_distribution<int> tile(1, 60), chance(0, 9);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            uint8_t& t = b[size_t(y * cols + x)];
            if (y >= rows - 2) t = uint8_t(0x10 + (x % 3));
            else if (y % 5 == 0 && chance(rng) < 6) t = uint8_t(0x20 + (x % 2));
            else if (chance(rng) == 0) t = uint8_t(tile(rng));
        }
    return b;
}

void BM_CompressTileLayout(benchmark::State& state) {
    auto input = tile_layout(int(state.range(0)), 2, 7);
    for (auto _ : state) benchmark::DoNotOptimize(compress(input));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressTileLayout)->Arg(1)->Arg(6)->Arg(23);

void BM_CompressRandom(benchmark::State& state) {
    std::mt19937 rng(11);
    std::vector<uint8_t> input(size_t(state.range(0)));
    for (auto& x : input) x = uint8_t(rng() % 4);
    for (auto _ : state) benchmark::DoNotOptimize(compress(input));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressRandom)->Arg(4096)->Arg(32768);

void BM_CompressUniform(benchmark::State& state) {
    std::vector<uint8_t> input(size_t(state.range(0)), 0);
    for (auto _ : state) benchmark::DoNotOptimize(compress(input));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressUniform)->Arg(65535);

void BM_DecompressTileLayout(benchmark::State& state) {
    auto input = tile_layout(23, 2, 7);
    auto stream = compress(input);
    Run run;
    std::FILE* sink = std::fopen("/dev/null", "w");
    run.con.out = sink;
    run.rom.bytes = stream;
    for (auto _ : state) {
        run.buf.reset();
        benchmark::DoNotOptimize(decompress(run, 0, uint32_t(input.size())));
    }
    std::fclose(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_DecompressTileLayout);

}  // namespace
