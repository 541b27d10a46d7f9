// The compressor against the plain exhaustive search, byte for byte, over
// many generated inputs of every kind that stresses the match search: random
// bytes, small alphabets, long runs, periodic data of many periods, tile
// layouts and mixtures of these, mostly small, a few up to the 65535-byte
// limit, and every tile layout of the sample cartridge. The generator is
// seeded, so every run checks the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/map_file.h"
#include "rom/compression.h"
#include "tests/converter/exhaustive_compress.h"
#include "tests/converter/sample_cartridge.h"

using Bytes = std::vector<uint8_t>;

namespace {

// A sanitizer build runs a tenth of the inputs: the same kinds, fewer of each.
// (GCC names AddressSanitizer with a macro, Clang through __has_feature.)
#if defined(__SANITIZE_ADDRESS__) || defined(ZT_SANITIZE)
#define ZT_CHECKING_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ZT_CHECKING_BUILD 1
#endif
#endif
#ifdef ZT_CHECKING_BUILD
constexpr int input_scale = 10;
#else
constexpr int input_scale = 1;
#endif

// Seeded generator whose numbers are the same on every platform.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return uint32_t(state >> 33);
    }
    uint32_t below(uint32_t n) { return next() % n; }
    // Mostly small sizes: even over [1, 64], [1, 512] or [1, 4096].
    size_t small_size() {
        static const uint32_t tops[] = {64, 512, 4096};
        return 1 + below(tops[below(3)]);
    }
    size_t large_size() { return 32768 + below(65535 - 32768 + 1); }
};

Bytes random_bytes(Rng& rng, size_t n, uint32_t alphabet) {
    Bytes b(n);
    const uint8_t base = uint8_t(rng.next());
    for (auto& x : b) x = uint8_t(base + rng.below(alphabet));
    return b;
}

// Runs of a few values with lengths up to far beyond a match.
Bytes runs(Rng& rng, size_t n) {
    Bytes b;
    const uint32_t values = 1 + rng.below(4), longest = 1 + rng.below(700);
    while (b.size() < n) b.insert(b.end(), std::min<size_t>(1 + rng.below(longest), n - b.size()), uint8_t(rng.below(values)));
    return b;
}

// A random block repeated; some copies carry a changed byte, so matches of
// every length end inside the repetition.
Bytes periodic(Rng& rng, size_t n, size_t period) {
    Bytes block = random_bytes(rng, period, 1 + rng.below(256));
    Bytes b(n);
    for (size_t k = 0; k < n; ++k) b[k] = block[k % period];
    const uint32_t changes = rng.below(4) == 0 ? 0 : rng.below(8);
    for (uint32_t c = 0; c < changes; ++c) b[rng.below(uint32_t(n))] ^= uint8_t(1 + rng.below(255));
    return b;
}

size_t period_for(Rng& rng, size_t n) {
    static const size_t edges[] = {1, 2, 3, 254, 255, 256, 257, 300, 1000, 2046, 2047, 2048, 2049};
    if (rng.below(3) == 0) return std::min(edges[rng.below(sizeof edges / sizeof edges[0])], n);
    return 1 + rng.below(uint32_t(std::min<size_t>(n, 2100)));
}

// Rows of screens 20 squares wide: ground at the bottom, ledges, pits and
// scattered tiles, mostly empty air, as a map's tile layout is.
Bytes tile_like(Rng& rng, size_t n) {
    const size_t cols = 20 * (1 + rng.below(10));
    Bytes b(n, 0);
    const size_t rows = (n + cols - 1) / cols;
    const uint32_t clutter = 2 + rng.below(20);
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < cols && y * cols + x < n; ++x) {
            uint8_t& t = b[y * cols + x];
            if (y + 2 >= rows) t = uint8_t(0x01 + (x % 3 == 0));
            else if (y % 5 == 0 && rng.below(10) < 6) t = uint8_t(0x10 + (x % 2));
            else if (rng.below(clutter) == 0) t = uint8_t(rng.below(0x44));
        }
    return b;
}

enum Kind { random_256, alphabet_2_to_4, long_runs, repeating, tile_layout, mixture, kinds };
const char* const kind_names[kinds] = {"random bytes", "2 to 4 symbols", "long runs", "periodic", "tile layout",
                                       "mixture"};

Bytes make_input(Rng& rng, Kind kind, size_t n) {
    switch (kind) {
        case random_256: return random_bytes(rng, n, 256);
        case alphabet_2_to_4: return random_bytes(rng, n, 2 + rng.below(3));
        case long_runs: return runs(rng, n);
        case repeating: return periodic(rng, n, period_for(rng, n));
        case tile_layout: return tile_like(rng, n);
        case mixture:
        default: {
            // Pieces of the other kinds one after another, so matches cross
            // from one kind of data into the next.
            Bytes b;
            while (b.size() < n) {
                const size_t piece = std::min(n - b.size(), size_t(1 + rng.below(uint32_t(n))));
                Bytes p = make_input(rng, Kind(rng.below(mixture)), piece);
                b.insert(b.end(), p.begin(), p.end());
            }
            return b;
        }
    }
}

// Checks `count` inputs of the kind (and `large` of 32 KiB or more) and
// stops at the first difference, naming the input so it can be rebuilt.
void check_kind(Kind kind, int count, int large) {
    Rng rng(0x5EED0000u + uint64_t(kind));
    const int small = count / input_scale;
    for (int k = 0; k < small + (large + input_scale - 1) / input_scale; ++k) {
        const bool is_large = k >= small;
        const size_t n = is_large ? rng.large_size() : rng.small_size();
        const Bytes in = make_input(rng, kind, n);
        ASSERT_EQ(compress(in), exhaustive_compress(in))
            << kind_names[kind] << " input " << k << " of " << in.size() << " bytes";
    }
}

}  // namespace

struct IdentityCase {
    Kind kind;
    int count;  // inputs up to 4 KiB
    int large;  // inputs of 32 KiB up to 65535 bytes
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << kind_names[c.kind] << ", " << c.count << " small and " << c.large << " large inputs";
}

std::string case_name(const ::testing::TestParamInfo<IdentityCase>& param) {
    std::string name = kind_names[param.param.kind];
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class CompressorIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(CompressorIdentity, SameBytesAsTheExhaustiveSearch) {
    check_kind(GetParam().kind, GetParam().count, GetParam().large);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompressorIdentity,
                         ::testing::Values(IdentityCase{random_256, 2400, 4}, IdentityCase{alphabet_2_to_4, 3600, 6},
                                           IdentityCase{long_runs, 3600, 6}, IdentityCase{repeating, 4000, 6},
                                           IdentityCase{tile_layout, 3600, 6}, IdentityCase{mixture, 3200, 6}),
                         case_name);

TEST(CompressorIdentity, EverySampleTileLayout) {
    SampleCartridge& sample = SampleCartridge::get();
    ASSERT_EQ(sample.build_status, 0) << sample.build_output;
    ASSERT_FALSE(sample.map_files.empty());
    for (const auto& entry : sample.map_files) {
        const Result<MapFile> mf = parse_map_file(entry.second);
        ASSERT_TRUE(mf.ok()) << "map " << int(entry.first) << ": " << mf.message();
        const Bytes& tiles = mf.value().tiles;
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(compress(tiles), exhaustive_compress(tiles)) << "map " << int(entry.first);
    }
}
