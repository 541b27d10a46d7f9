// The encoder of the back-reference format. The bytes it writes go into the
// ROM, so the match chosen at every position must be exactly the one the
// greedy exhaustive search picks: the longest match in the window (at most
// 255 bytes), the nearest of equally long ones, except that when matches run
// into the end of the input the farthest of those is taken (the exhaustive
// search stops at the first one it meets, farthest first).
//
// Instead of trying all 2047 candidates, positions are chained by the two
// bytes they start with: any match worth a copy is at least two bytes long.
#include <cstddef>
#include <vector>

#include "converter/compression.h"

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
constexpr uint32_t no_position = 0xFFFFFFFF;

}  // namespace

std::vector<uint8_t> compress(const std::vector<uint8_t>& input) {
    const size_t n = input.size();
    Bits out;
    // Chains of earlier positions by the two bytes starting there, nearest first.
    std::vector<uint32_t> head(65536, no_position);
    std::vector<uint32_t> prev(n, no_position);
    size_t chained = 0;
    auto chain_up_to = [&](size_t end) {
        for (; chained < end && chained + 1 < n; ++chained) {
            uint32_t key = uint32_t(input[chained] << 8) | input[chained + 1];
            prev[chained] = head[key];
            head[key] = uint32_t(chained);
        }
    };

    size_t b = 0;
    if (n > 0) {
        out.bit(1);
        out.data.push_back(input[0]);
        b = 1;
    }
    while (b < n) {
        chain_up_to(b);
        Match best;
        const size_t remaining = n - b;
        if (remaining >= 2) {
            const size_t cap = remaining < 256 ? remaining : 256;
            const size_t window_start = b > compression_window ? b - compression_window : 0;
            uint32_t key = uint32_t(input[b] << 8) | input[b + 1];
            uint32_t end_match = no_position;  // farthest candidate that reaches the input end
            for (uint32_t i = head[key]; i != no_position && i >= window_start; i = prev[i]) {
                size_t f = 2;
                while (f < cap && input[i + f] == input[b + f]) ++f;
                // A match stopped by the input end (not by the 255 cap) ends
                // the exhaustive search at its farthest instance.
                if (f == remaining && remaining <= max_match) {
                    end_match = i;
                    continue;
                }
                uint32_t length = f > max_match ? max_match : uint32_t(f);
                if (length > best.length) {
                    best.length = length;
                    best.distance = uint32_t(b - i);
                    // Only a match running into the input end could still
                    // win, and none can when 256 bytes or more remain.
                    if (length == max_match && remaining >= 256) break;
                }
            }
            if (end_match != no_position) {
                best.length = uint32_t(remaining);
                best.distance = uint32_t(b - end_match);
            }
        }

        const uint32_t e = best.length, d = best.distance;
        const uint32_t high = (d >> 8) & 7;
        if (e <= 1 || (e == 2 && d > 255)) {
            out.bit(1);
            out.data.push_back(input[b]);
            b += 1;
            continue;
        }
        if (e <= 3 && d <= 255) {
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
