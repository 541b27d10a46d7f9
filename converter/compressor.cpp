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
// count within 255 bytes when nothing longer exists, have chains of their own.
#include <cstddef>
#include <cstring>
#include <memory>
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

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Chains hold positions + 1 (0 ends a chain) in 16 bits: inputs are at most
// 65535 bytes. A position's link lives in a ring indexed by the position, big
// enough that it is not overwritten while the position can still be a
// candidate; a walk stops at the first position too far back, before reading
// that position's link.
constexpr uint32_t long_ring = 2048;  // > the window
constexpr uint32_t short_ring = 256;  // > the reach of a 2-byte copy
constexpr uint32_t max_hash_bits = 13;
constexpr uint32_t short_hash_bits = 10;

struct MatchFinder {
    const uint8_t* in;  // padded
    uint32_t n;
    uint32_t hash_shift;
    uint16_t head[1u << max_hash_bits];  // per hash of three bytes, the nearest position chained
    uint16_t prev[long_ring];           // per position, the next farther one of its hash
    uint16_t short_head[1u << short_hash_bits];  // the same for two bytes, within 255 bytes only
    uint16_t short_prev[short_ring];
    uint32_t chained = 0;        // positions below this are in the three-byte chains
    uint32_t short_chained = 0;  // positions from b - 255 up to this are in the two-byte chains

    MatchFinder(const uint8_t* padded, uint32_t size) : in(padded), n(size) {
        // A table of about twice the input's size, at most 2^13 slots: a walk
        // meets only the positions of the window, so more slots would only
        // cost time to clear.
        uint32_t bits = 8;
        while (bits < max_hash_bits && (1u << bits) < 2 * size) ++bits;
        hash_shift = 32 - bits;
        std::memset(head, 0, sizeof(uint16_t) << bits);
        std::memset(short_head, 0, sizeof short_head);
    }

    uint32_t hash3(uint32_t p) const { return ((load32(in + p) & 0xFFFFFF) * 2654435761u) >> hash_shift; }
    uint32_t hash2(uint32_t p) const {
        return ((uint32_t(in[p]) | uint32_t(in[p + 1]) << 8) * 2654435761u) >> (32 - short_hash_bits);
    }

    void chain_up_to(uint32_t end) {
        if (end + 2 > n) end = n > 2 ? n - 2 : 0;
        for (uint32_t p = chained; p < end; ++p) {
            const uint32_t h = hash3(p);
            prev[p % long_ring] = head[h];
            head[h] = uint16_t(p + 1);
        }
        if (end > chained) chained = end;
    }

    // The search at one position: candidates are offered nearest first.
    struct Search {
        const uint8_t* in;
        uint32_t b;
        uint32_t remaining;
        uint32_t limit;  // the longest comparison that matters
        bool to_end;     // a match may run into the input end
        Match best;
        int32_t farthest_to_end = -1;

        // Takes the candidate into account; true when nothing farther can
        // change the result.
        bool offer(uint32_t i) {
            // Only a longer match changes the best, or, once one runs into the
            // end, another that does so too (a farther one).
            const uint32_t needed = farthest_to_end >= 0 ? remaining : best.length + 1;
            if (in[i + needed - 1] != in[b + needed - 1]) return false;
            const uint32_t length = common_length(in + i, in + b, limit);
            if (to_end && length == remaining) {
                farthest_to_end = int32_t(i);
                best.length = length;
                return false;
            }
            if (length < needed) return false;
            best.length = length > max_match ? max_match : length;
            best.distance = b - i;
            return best.length == max_match;  // nearest of the longest: nothing can beat it
        }
    };

    // The number of bytes from p on that equal in[p], at most cap.
    uint32_t run_length(uint32_t p, uint32_t cap) const {
        uint32_t k = 1;
        while (k < cap && in[p + k] == in[p]) ++k;
        return k;
    }

    Match find(uint32_t b) {
        chain_up_to(b);
        const uint32_t remaining = n - b;
        const uint32_t window_start = b > compression_window ? b - compression_window : 0;
        if (remaining < 2) return Match();  // a match of one byte is a literal anyway
        if (remaining == 2) return two_byte_end_match(b, window_start);

        const bool to_end = remaining <= max_match;
        Search s{in, b, remaining, to_end ? remaining : max_match + 1, to_end, Match()};
        // When b starts a run of one byte value, so do many candidates, in
        // runs of their own that the chain lists position by position. Of a
        // run of v from start to c (nearest), lcp(i, b) is min(z(i), z(b))
        // for the run lengths z, except where they are equal and the bytes
        // after the runs decide: only c, that one (if in the run) and start
        // can make the result, so the rest of the run is passed over.
        const uint8_t v = in[b];
        const uint32_t own_run = run_length(b, s.limit);
        const uint32_t threshold = own_run < max_match ? own_run : max_match;
        int32_t c = int32_t(head[hash3(b)]) - 1;
        while (c >= int32_t(window_start)) {
            const uint32_t i = uint32_t(c);
            if (threshold < 3 || in[i] != v || in[i + 1] != v || in[i + 2] != v) {
                if (s.offer(i)) break;
                c = int32_t(prev[i % long_ring]) - 1;
                continue;
            }
            uint32_t start = i;
            while (start > window_start && in[start - 1] == v) --start;
            const uint32_t z = run_length(i, threshold + 1);
            const uint32_t equal = z > threshold || i - start < threshold - z ? i : i - (threshold - z);
            if (s.offer(i) || (equal < i && s.offer(equal)) || (start < equal && s.offer(start))) break;
            c = int32_t(prev[start % long_ring]) - 1;
        }
        if (s.farthest_to_end >= 0) {
            s.best.length = remaining;
            s.best.distance = b - uint32_t(s.farthest_to_end);
            return s.best;
        }
        if (s.best.length >= 3) return s.best;
        return two_byte_match(b);
    }

    // No candidate matches three bytes: the nearest 2-byte match, which is
    // written as a copy only within 255 bytes (a farther one is a literal,
    // as is no match at all). Positions join these chains only when such a
    // search needs them, so stretches covered by long copies cost nothing.
    Match two_byte_match(uint32_t b) {
        const uint32_t reach_start = b > short_reach ? b - short_reach : 0;
        if (short_chained < reach_start) short_chained = reach_start;
        for (; short_chained < b; ++short_chained) {
            const uint32_t h = hash2(short_chained);
            short_prev[short_chained % short_ring] = short_head[h];
            short_head[h] = uint16_t(short_chained + 1);
        }
        Match m;
        for (int32_t c = int32_t(short_head[hash2(b)]) - 1; c >= int32_t(reach_start);
             c = int32_t(short_prev[uint32_t(c) % short_ring]) - 1) {
            const uint32_t i = uint32_t(c);
            if (in[i] == in[b] && in[i + 1] == in[b + 1]) {
                m.length = 2;
                m.distance = b - i;
                break;
            }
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
    auto finder = std::make_unique<MatchFinder>(padded.data(), n);
    Bits out;

    uint32_t b = 0;
    if (n > 0) {
        out.bit(1);
        out.data.push_back(input[0]);
        b = 1;
    }
    while (b < n) {
        const Match best = finder->find(b);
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
