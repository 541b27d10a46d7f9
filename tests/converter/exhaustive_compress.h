/*
 * Packs bytes into a big-endian 16-bit count of flag bytes, then the flag bytes, then the data
 * bytes. The loop turns the input into literals and copies, code bits going to one list and
 * literals, distances and lengths to the other, and the two are joined at the end. A choice once
 * made is final.
 */
#pragma once
// The greedy exhaustive search of the back-reference compressor, written as
// plainly as possible: every candidate of the window, farthest first, up to
// 256 comparisons each. The compressor must give the same bytes; the tests
// check it against this, and the benchmarks time it against this.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> exhaustive_compress(const std::vector<uint8_t>& in) {
    const size_t n = in.size();
    std::vector<int> flags;
    std::vector<uint8_t> data;
    auto bits = [&flags](uint32_t v, int count) {
        for (int i = count - 1; i >= 0; --i) flags.push_back(int((v >> i) & 1));
    };
    size_t b = 0;
    if (n > 0) {
        flags.push_back(1);
        data.push_back(in[0]);
        b = 1;
    }
    while (b < n) {
        uint32_t e = 0, d = 0xFFFF;
        for (size_t i = b > 2047 ? b - 2047 : 0; i < b; ++i) {
            size_t f = 0;
            bool ran_into_end = false;
            for (; f < 256; ++f) {
                if (b + f >= n) {
                    ran_into_end = true;
                    break;
                }
                // The modulo repeats the bytes from i up to b, so a copy may be longer than its
                // distance.
                if (in[i + f % (b - i)] != in[b + f]) break;
            }
            uint32_t length = f == 256 ? 255 : uint32_t(f);
            uint32_t distance = uint32_t(b - i);
            if (length > e || (length == e && distance < d)) {
                e = length;
                d = distance;
            }
            // The first candidate that matches up to the end of the input stops the search, though
            // a nearer one might match as far; going on could change the bytes.
            if (ran_into_end) break;
        }
        uint32_t h = (d >> 8) & 7;
        if (e <= 1 || (e == 2 && d > 255)) {
            flags.push_back(1);
            data.push_back(in[b]);
            b += 1;
            continue;
        }
        if (e == 2) {
            bits(0, 3);
            data.push_back(uint8_t(d));
        } else if (e == 3 && d <= 255) {
            bits(1, 3);
            data.push_back(uint8_t(d));
        } else if (e <= 5) {
            // Length 4 at distance 300 (0x12C) gives the bits 01 001 01 and the data byte 0x2C.
            bits(1, 2);
            bits(h, 3);
            bits(e - 3, 2);
            data.push_back(uint8_t(d));
        } else {
            bits(1, 2);
            bits(h, 3);
            bits(3, 2);
            data.push_back(uint8_t(d));
            data.push_back(uint8_t(e));
        }
        b += e;
    }
    // 0x23 in 7 bits is 01 000 11, the long-copy code; with the two zero bytes it means distance 0
    // and length 0, which no real copy has.
    bits(0x23, 7);
    data.push_back(0);
    data.push_back(0);
    while (flags.size() % 8) flags.push_back(0);
    std::vector<uint8_t> out;
    size_t flag_bytes = flags.size() / 8;
    out.push_back(uint8_t(flag_bytes >> 8));
    out.push_back(uint8_t(flag_bytes));
    for (size_t i = 0; i < flag_bytes; ++i) {
        uint8_t byte = 0;
        for (size_t k = 0; k < 8; ++k) byte = uint8_t((byte << 1) | flags[i * 8 + k]);
        out.push_back(byte);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
