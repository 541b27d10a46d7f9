// Speed of the codec on tile-layout-like inputs: the compressor's match
// search (the import compresses every map) and the decoder. Then the
// compressor side by side with the exhaustive search it must agree with, on
// the sample cartridge's tile layouts and on inputs that make match searches
// slow; the last line sums it up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "rom/compression.h"
#include "tests/converter/exhaustive_compress.h"
#include "tools/sample_rom.h"

namespace {

// Builds a row-major map of 20 x 14 squares a screen, zero where nothing is drawn. The same seed
// gives the same bytes with one standard library, so runs stay comparable. Width 23 and height 2
// give 460 x 28 = 12880 bytes.
std::vector<uint8_t> tile_layout(int width_screens, int height_screens, unsigned seed) {
    std::mt19937 rng(seed);
    const int cols = width_screens * 20, rows = height_screens * 14;
    std::vector<uint8_t> b(size_t(cols * rows), 0);
    std::uniform_int_distribution<int> tile(1, 60), chance(0, 9);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            uint8_t& t = b[size_t(y * cols + x)];
            // The bottom two rows repeat 10, 11, 12 hex and draw nothing from the generator. On
            // every fifth row 60 % of squares take the first pattern; the other 40 % fall through
            // to a second draw, so about 4 % get a stray tile.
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
    // Only four values occur, so short matches turn up everywhere while long ones stay rare.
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
    // Compressed once outside the timed loop, so only decoding is measured.
    auto stream = compress(input);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decompress(stream, 0, uint32_t(input.size())));
    }
    // Counts the unpacked bytes, not the stream's, so the rate compares directly with the
    // compressor's.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_DecompressTileLayout);

using Bytes = std::vector<uint8_t>;
using Compressor = Bytes (*)(const Bytes&);

// The shortest of repeated runs, in seconds: at least `runs` of them and
// until `budget` seconds have gone by.
double seconds_per_call(Compressor compressor, const Bytes& input, int runs, double budget) {
    using clock = std::chrono::steady_clock;
    double best = 1e9, total = 0;
    // Both conditions must be met before it stops: with 5 runs and 0.3 s, a 0.1 ms call repeats
    // about 3000 times, while a 1 s call still runs 5 times.
    for (int k = 0; k < runs || total < budget; ++k) {
        auto start = clock::now();
        Bytes out = compressor(input);
        benchmark::DoNotOptimize(out.data());
        // Taken before out is destroyed, so allocating the result counts but freeing it does not.
        double t = std::chrono::duration<double>(clock::now() - start).count();
        best = std::min(best, t);
        total += t;
    }
    return best;
}

// Seconds summed over a set of inputs. The speedup is therefore a ratio of totals, in which slow
// inputs weigh more than quick ones; it needs at least one timed input.
struct Side {
    double exhaustive = 0;
    double fast = 0;
    bool identical = true;
    double speedup() const { return exhaustive / fast; }
};

Side compare(const std::vector<Bytes>& inputs) {
    Side s;
    for (const Bytes& in : inputs) {
        // Checked outside the timing. After the first difference the && skips further comparisons,
        // but the remaining inputs are still timed.
        s.identical = s.identical && compress(in) == exhaustive_compress(in);
        s.exhaustive += seconds_per_call(exhaustive_compress, in, 2, 0.3);
        s.fast += seconds_per_call(compress, in, 5, 0.3);
    }
    return s;
}

// symbols must be 1 to 256: zero would divide by zero, and more would wrap in the byte.
Bytes random_input(size_t n, int symbols, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng() % unsigned(symbols));
    return b;
}

// The period must not be zero. With 65535 bytes and period 300 the block appears 218 times,
// followed by its first 135 bytes.
Bytes periodic_input(size_t n, size_t period) {
    Bytes block = random_input(period, 256, unsigned(period));
    Bytes b(n);
    for (size_t k = 0; k < n; ++k) b[k] = block[k % period];
    return b;
}

int speedup_report() {
    std::vector<Bytes> corpus;
    size_t corpus_bytes = 0;
    for (const MapPlan& m : make_maps()) {
        corpus.push_back(m.tiles);
        corpus_bytes += m.tiles.size();
    }
    const Side sample = compare(corpus);
    std::printf("\nsample corpus: %zu tile layouts, %zu bytes: exhaustive %.1f ms, compressor %.2f ms, %.1fx%s\n",
                corpus.size(), corpus_bytes, sample.exhaustive * 1e3, sample.fast * 1e3, sample.speedup(),
                sample.identical ? "" : ", OUTPUT DIFFERS");

    const size_t n = 65535;
    const struct {
        const char* name;
        Bytes input;
    } classes[] = {
        {"65535 equal bytes", Bytes(n, 0x5A)},  {"period 2", periodic_input(n, 2)},
        {"period 300", periodic_input(n, 300)}, {"period 1000", periodic_input(n, 1000)},
        {"random over 2", random_input(n, 2, 2)}, {"random over 4", random_input(n, 4, 4)},
        {"random over 256", random_input(n, 256, 256)},
    };
    // Starts from the corpus result, so one mismatch in either part fails the whole report.
    bool identical = sample.identical;
    // Slowest means the lowest speedup over the exhaustive search, not the longest time.
    double slowest = 1e9;
    std::string slowest_name;
    for (const auto& c : classes) {
        const Side s = compare({c.input});
        std::printf("%-18s exhaustive %8.1f ms, compressor %7.3f ms, %7.1fx%s\n", c.name, s.exhaustive * 1e3,
                    s.fast * 1e3, s.speedup(), s.identical ? "" : ", OUTPUT DIFFERS");
        identical = identical && s.identical;
        if (s.speedup() < slowest) {
            slowest = s.speedup();
            slowest_name = c.name;
        }
    }
    std::printf("compressor: speedup %.1fx on the sample corpus, slowest class %.1fx (%s), %s\n", sample.speedup(),
                slowest, slowest_name.c_str(), identical ? "output identical" : "OUTPUT DIFFERS");
    // This becomes the exit status: differing output fails the program, a poor speedup does not.
    return identical ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left over is a mistake and
    // stops the program before any measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return speedup_report();
}
