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
// Candidates are found through chains of earlier positions by a hash of
// their first bytes (eight, then three, then two), walked nearest first. A
// candidate is compared only when it agrees with the input at the one byte
// that would make it longer than the best so far, word by word; the walk
// stops at the first 255-byte match, which nothing can beat, and passes over
// the middle of byte runs, which cannot win. Nothing costs more than the
// input's size per call: tables are small and sized to the input.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "rom/compression.h"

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

// The search at one position b: candidates are offered nearest first, and
// the result is what the exhaustive search gives over the same candidates.
struct Search {
    const uint8_t* in;
    uint32_t b;
    uint32_t remaining;
    uint32_t limit;  // the longest comparison that matters
    bool to_end;     // a match may run into the input end
    Match best;
    int32_t farthest_to_end = -1;

    Search(const uint8_t* padded, uint32_t at, uint32_t n)
        : in(padded), b(at), remaining(n - at), limit(n - at <= max_match ? n - at : max_match + 1),
          to_end(n - at <= max_match) {}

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

    Match result() const {
        if (farthest_to_end < 0) return best;
        Match m;
        m.length = remaining;
        m.distance = b - uint32_t(farthest_to_end);
        return m;
    }
};

// The number of bytes from p on that equal in[p], at most cap; reads up to
// p + cap + 7.
uint32_t run_length(const uint8_t* in, uint32_t p, uint32_t cap) {
    const uint64_t pattern = in[p] * 0x0101010101010101u;
    uint32_t k = 1;
    while (k < cap) {
        const uint64_t x = load64(in + p + k) ^ pattern;
        if (x) {
            k += uint32_t(__builtin_ctzll(x) >> 3);
            break;
        }
        k += 8;
    }
    return k < cap ? k : cap;
}

// The first position of the run of in[p] through p, not before floor.
uint32_t run_start(const uint8_t* in, uint32_t p, uint32_t floor) {
    const uint64_t pattern = in[p] * 0x0101010101010101u;
    while (p >= floor + 8) {
        const uint64_t x = load64(in + p - 8) ^ pattern;
        if (x) return p - uint32_t(__builtin_clzll(x) >> 3);
        p -= 8;
    }
    while (p > floor && in[p - 1] == in[p]) --p;
    return p;
}

// Chains of earlier positions by a hash of their first key_length bytes,
// nearest first. They hold positions + 1 (0 ends a chain) in 16 bits:
// inputs are at most 65535 bytes. A position's link lives in a ring indexed
// by the position, big enough that it is not overwritten while the position
// can still be a candidate; a walk stops at the first position too far back,
// before reading that position's link.
template <uint32_t key_length, uint32_t ring, uint32_t max_bits>
struct Chains {
    uint32_t shift;
    uint32_t chained = 0;  // positions from the reach of the latest search up to this are chained
    uint16_t head[1u << max_bits];
    uint16_t prev[ring];

    // A table of about twice the input's size, within 2^8 and 2^max_bits
    // slots: a walk meets only positions within the ring's reach, so more
    // slots would only cost time to clear.
    explicit Chains(uint32_t n) {
        uint32_t bits = 8;
        while (bits < max_bits && (1u << bits) < 2 * n) ++bits;
        shift = 64 - bits;
        std::memset(head, 0, sizeof(uint16_t) << bits);
    }

    uint32_t hash(const uint8_t* in, uint32_t p) const {
        const uint64_t key = load64(in + p) << (64 - 8 * key_length);
        return uint32_t((key * 0x9E3779B97F4A7C15u) >> shift);
    }

    // Chains every position from `from` (or the first not yet chained, if
    // later) up to `end`, keeping key_length bytes within n.
    void chain(const uint8_t* in, uint32_t n, uint32_t from, uint32_t end) {
        if (end + key_length > n) end = n >= key_length ? n - key_length + 1 : 0;
        uint32_t p = chained > from ? chained : from;
        for (; p < end; ++p) {
            const uint32_t h = hash(in, p);
            prev[p % ring] = head[h];
            head[h] = uint16_t(p + 1);
        }
        if (p > chained) chained = p;
    }

    // Offers the candidates of b's chain from window_start on. When b starts
    // a run of one byte value v at least key_length long, so do many
    // candidates, in runs of their own that the chain lists position by
    // position. For the candidates i of a run of v from start up to c
    // (nearest), lcp(i, b) is min(z(i), z(b)) for the run lengths z, except
    // where the two are equal and the bytes after the runs decide: only c,
    // that one (if in the run) and start can make the result, so the rest of
    // the run is passed over. (All its positions are in the chain, since
    // their runs are at least as long as c's; positions of other keys met on
    // the way match fewer than key_length bytes and cannot beat c.)
    void walk(Search& s, uint32_t window_start) const {
        const uint8_t* in = s.in;
        const uint32_t own_run = run_length(in, s.b, s.limit);
        const uint32_t threshold = own_run < max_match ? own_run : max_match;
        int32_t c = int32_t(head[hash(in, s.b)]) - 1;
        while (c >= int32_t(window_start)) {
            const uint32_t i = uint32_t(c);
            if (threshold < key_length || in[i] != in[s.b] || run_length(in, i, key_length) < key_length) {
                if (s.offer(i)) return;
                c = int32_t(prev[i % ring]) - 1;
                continue;
            }
            const uint32_t start = run_start(in, i, window_start);
            const uint32_t z = run_length(in, i, threshold + 1);
            const uint32_t equal = z > threshold || i - start < threshold - z ? i : i - (threshold - z);
            if (s.offer(i) || (equal < i && s.offer(equal)) || (start < equal && s.offer(start))) return;
            c = int32_t(prev[start % ring]) - 1;
        }
    }
};

// Long matches are looked for among the positions that share eight bytes
// with b: when any matches that far, the best one is among them. Otherwise
// among those that share three bytes; and when none matches three bytes, the
// nearest that shares two within 255 bytes is the match. Only the first
// chains take every position; the others take those within reach of a search
// that needs them, so stretches covered by long copies cost them nothing.
constexpr uint32_t long_key = 8;
constexpr uint32_t window_ring = 2048;  // > the window
constexpr uint32_t short_ring = 256;    // > the reach of a 2-byte copy

struct MatchFinder {
    const uint8_t* in;  // padded
    uint32_t n;
    Chains<long_key, window_ring, 13> long_chains;
    Chains<3, window_ring, 13> chains;
    Chains<2, short_ring, 10> short_chains;

    MatchFinder(const uint8_t* padded, uint32_t size)
        : in(padded), n(size), long_chains(size), chains(size), short_chains(size) {}

    Match find(uint32_t b) {
        const uint32_t remaining = n - b;
        const uint32_t window_start = b > compression_window ? b - compression_window : 0;
        long_chains.chain(in, n, 0, b);
        if (remaining < 2) return Match();  // a match of one byte is a literal anyway
        if (remaining == 2) return two_byte_end_match(b, window_start);

        if (remaining >= long_key) {
            Search s(in, b, n);
            long_chains.walk(s, window_start);
            if (s.farthest_to_end >= 0 || s.best.length >= long_key) return s.result();
        }
        Search s(in, b, n);
        chains.chain(in, n, window_start, b);
        chains.walk(s, window_start);
        if (s.farthest_to_end >= 0 || s.best.length >= 3) return s.result();

        // No candidate matches three bytes: the nearest 2-byte match, which
        // is written as a copy only within 255 bytes (a farther one is a
        // literal, as is no match at all).
        const uint32_t reach_start = b > short_reach ? b - short_reach : 0;
        short_chains.chain(in, n, reach_start, b);
        Match m;
        for (int32_t c = int32_t(short_chains.head[short_chains.hash(in, b)]) - 1; c >= int32_t(reach_start);
             c = int32_t(short_chains.prev[uint32_t(c) % short_ring]) - 1) {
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
