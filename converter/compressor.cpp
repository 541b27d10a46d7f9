// The encoder of the back-reference format. The bytes it writes go into the
// ROM, so the match chosen at every position must be exactly the one the
// greedy exhaustive search picks. With lcp(i, b) the number of equal bytes
// at i and at b (a copy may overlap what it produces, so this is the plain
// common prefix of the two suffixes), a candidate i counts min(lcp, 255),
// and the search over the window, farthest first, gives:
// - when at most 255 bytes remain and some candidate matches all of them,
//   the farthest such candidate (the exhaustive search stops at it);
// - otherwise the longest count, the nearest of equally long ones.
//
// Matches of three bytes or more are found through chains of earlier
// positions by a hash of their first three bytes, walked nearest first; a
// candidate is compared only when it agrees with the input at the one byte
// that would make it longer than the best so far, and the walk stops at the
// first 255-byte match, which nothing can beat. Two-byte matches, which only
// count within 255 bytes when nothing longer exists, are looked for directly.
#include <cstddef>
#include <cstring>
#include <vector>

#include "converter/compression.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "common_length reads the first differing byte from the low end of a word"
#endif

namespace {

struct Bits {
    std::vector<uint8_t> flags;
    std::vector<uint8_t> data;
    size_t flag_count = 0;

    void bit(int b) {
        if (flag_count % 8 == 0) flags.push_back(0);
        if (b) flags.back() = uint8_t(flags.back() | (0x80 >> (flag_count % 8)));
        ++flag_count;
    }
    void bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bit(int((value >> i) & 1));
    }
};

struct Match {
    uint32_t length = 0;
    uint32_t distance = 0xFFFF;
};

constexpr uint32_t max_match = 255;
constexpr uint32_t short_reach = 255;  // the farthest a 2-byte copy reaches
constexpr size_t padding = 8;          // zero bytes after the input, for word loads

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The number of equal bytes at a and b, at most limit; both may be read up
// to 8 bytes past limit.
uint32_t common_length(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t k = 0;
    while (k < limit) {
        uint64_t x = load64(a + k) ^ load64(b + k);
        if (x) {
            // The first differing byte in memory order (the low end of a
            // little-endian word).
            const uint32_t bytes = uint32_t(__builtin_ctzll(x) >> 3);
            return k + bytes < limit ? k + bytes : limit;
        }
        k += 8;
    }
    return limit;
}

struct MatchFinder {
    const uint8_t* in;  // padded
    uint32_t n;
    uint32_t hash_shift;
    std::vector<int32_t> head;  // per hash, the nearest position chained so far
    std::vector<int32_t> prev;  // per position, the next farther one of its hash
    uint32_t chained = 0;       // positions below this are chained

    MatchFinder(const uint8_t* padded, uint32_t size) : in(padded), n(size) {
        // A table about twice the input's size (within 2^8 to 2^16 slots), so
        // that small inputs cost little.
        uint32_t bits = 8;
        while (bits < 16 && (1u << bits) < 2 * size) ++bits;
        hash_shift = 32 - bits;
        head.assign(size_t(1) << bits, -1);
        prev.assign(size, -1);
    }

    uint32_t hash3(uint32_t p) const {
        const uint32_t key = uint32_t(in[p]) | uint32_t(in[p + 1]) << 8 | uint32_t(in[p + 2]) << 16;
        return (key * 2654435761u) >> hash_shift;
    }

    void chain_up_to(uint32_t end) {
        for (; chained < end && chained + 2 < n; ++chained) {
            const uint32_t h = hash3(chained);
            prev[chained] = head[h];
            head[h] = int32_t(chained);
        }
    }

    Match find(uint32_t b) {
        chain_up_to(b);
        const uint32_t remaining = n - b;
        const uint32_t window_start = b > compression_window ? b - compression_window : 0;
        Match best;
        if (remaining < 2) return best;  // a match of one byte is a literal anyway
        if (remaining == 2) return two_byte_end_match(b, window_start);

        const bool to_end = remaining <= max_match;  // a match may run into the input end
        const uint32_t limit = to_end ? remaining : max_match + 1;
        int32_t farthest_to_end = -1;
        for (int32_t c = head[hash3(b)]; c >= int32_t(window_start); c = prev[size_t(c)]) {
            const uint32_t i = uint32_t(c);
            // Only a longer match changes the best, or, once one runs into the
            // end, another that does so too (a farther one).
            const uint32_t needed = farthest_to_end >= 0 ? remaining : best.length + 1;
            if (in[i + needed - 1] != in[b + needed - 1]) continue;
            const uint32_t length = common_length(in + i, in + b, limit);
            if (to_end && length == remaining) {
                farthest_to_end = c;
                best.length = length;
                continue;
            }
            if (length < needed) continue;
            best.length = length > max_match ? max_match : length;
            best.distance = b - i;
            if (best.length == max_match) break;  // nearest of the longest: nothing can beat it
        }
        if (farthest_to_end >= 0) {
            best.length = remaining;
            best.distance = b - uint32_t(farthest_to_end);
            return best;
        }
        if (best.length >= 3) return best;
        return two_byte_match(b, window_start);
    }

    // No candidate matches three bytes: the nearest 2-byte match, which is
    // written as a copy only within 255 bytes (a farther one is a literal,
    // as is no match at all).
    Match two_byte_match(uint32_t b, uint32_t window_start) const {
        Match m;
        const uint32_t stop = b - window_start < short_reach ? window_start : b - short_reach;
        for (uint32_t i = b; i-- > stop;)
            if (in[i] == in[b] && in[i + 1] == in[b + 1]) {
                m.length = 2;
                m.distance = b - i;
                break;
            }
        return m;
    }

    // Two bytes left: the farthest candidate that matches both ends the
    // search; at a distance beyond 255 it makes a literal.
    Match two_byte_end_match(uint32_t b, uint32_t window_start) const {
        Match m;
        for (uint32_t i = window_start; i < b; ++i)
            if (in[i] == in[b] && in[i + 1] == in[b + 1]) {
                m.length = 2;
                m.distance = b - i;
                break;
            }
        return m;
    }
};

}  // namespace

std::vector<uint8_t> compress(const std::vector<uint8_t>& input) {
    const uint32_t n = uint32_t(input.size());
    std::vector<uint8_t> padded(input);
    padded.resize(input.size() + padding, 0);
    MatchFinder finder(padded.data(), n);
    Bits out;

    uint32_t b = 0;
    if (n > 0) {
        out.bit(1);
        out.data.push_back(input[0]);
        b = 1;
    }
    while (b < n) {
        const Match best = finder.find(b);
        const uint32_t e = best.length, d = best.distance;
        const uint32_t high = (d >> 8) & 7;
        if (e <= 1 || (e == 2 && d > short_reach)) {
            out.bit(1);
            out.data.push_back(input[b]);
            b += 1;
            continue;
        }
        if (e <= 3 && d <= short_reach) {
            out.bits(e == 2 ? 0 : 1, 3);  // 0 0 L
            out.data.push_back(uint8_t(d));
        } else if (e <= 5) {
            out.bits(0x8 | high, 5);  // 0 1 H H H
            out.bits(e - 3, 2);
            out.data.push_back(uint8_t(d));
        } else {
            out.bits(0x8 | high, 5);
            out.bits(3, 2);
            out.data.push_back(uint8_t(d));
            out.data.push_back(uint8_t(e));
        }
        b += e;
    }

    // End of stream: a counted long copy from distance 0 of 0 bytes.
    out.bits(0x23, 7);
    out.data.push_back(0);
    out.data.push_back(0);

    std::vector<uint8_t> stream;
    stream.reserve(2 + out.flags.size() + out.data.size());
    stream.push_back(uint8_t(out.flags.size() >> 8));
    stream.push_back(uint8_t(out.flags.size()));
    stream.insert(stream.end(), out.flags.begin(), out.flags.end());
    stream.insert(stream.end(), out.data.begin(), out.data.end());
    return stream;
}
