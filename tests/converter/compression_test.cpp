// The back-reference codec: known-answer vectors for the decoder's codes and
// end rules, for the compressor's code choices, and the compressor checked
// byte for byte against the plain exhaustive search it must agree with.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter/output.h"
#include "converter/present.h"
#include "rom/compression.h"
#include "tests/converter/exhaustive_compress.h"
#include "tests/support/console_capture.h"

using Bytes = std::vector<uint8_t>;

namespace {

struct Decoded {
    Bytes stream;  // the prefix, then the output
    Decompressed out;
};

// Decodes the stream placed at offset 0x10 of a small ROM (bytes after it as
// given), with prefix already in the output stream.
Decoded decode(const Bytes& stream, uint32_t target, const Bytes& prefix = {}, const Bytes& after = {}) {
    Bytes rom(0x10, 0xEE);
    rom.insert(rom.end(), stream.begin(), stream.end());
    rom.insert(rom.end(), after.begin(), after.end());
    rom.resize(rom.size() + 16, 0);
    Decoded d;
    d.out = decompress(rom, 0x10, target, prefix);
    d.stream = prefix;
    d.stream.insert(d.stream.end(), d.out.bytes.begin(), d.out.bytes.end());
    return d;
}

// What the converter prints after decoding the stream at 0x10.
std::string printed(const Decompressed& out) {
    ActionReport report;
    if (out.cut_short) report_cut_short(report, 0x10);
    print_size_report(report, out);
    Console con;
    ConsoleCapture capture(con);
    present(con, report);
    return capture.str();
}

std::string report(int compressed, int decompressed, const char* ratio) {
    return "  COMPRESSED DATA SIZE:   " + std::to_string(compressed) + " bytes\n" +
           "  DECOMPRESSED DATA SIZE: " + std::to_string(decompressed) + " bytes\n" +
           "  RATIO:                  " + ratio + " %\n\n";
}

}  // namespace

struct DecodeCase {
    const char* name;
    Bytes stream;
    uint32_t target;
    Bytes prefix;
    Bytes expected;  // the output stream afterwards: the prefix, then the decoded bytes
    uint32_t size;
    int compressed;
};

TEST(Decompress, KnownStreams) {
    // 0x102 bytes whose first three and last two differ from zero, so a copy
    // from distance 0x102 and one from distance 2 give different bytes.
    Bytes far_prefix(0x102, 0);
    far_prefix[0] = 0xA1, far_prefix[1] = 0xA2, far_prefix[2] = 0xA3;
    far_prefix[0x100] = 0xB1, far_prefix[0x101] = 0xB2;
    Bytes far_prefix_copied = far_prefix;
    far_prefix_copied.insert(far_prefix_copied.end(), {0xA1, 0xA2, 0xA3});
    const DecodeCase cases[] = {
        {"empty flag area, no target", {0x00, 0x00}, 0, {}, {}, 0, 2},
        {"empty flag area is padded to the target", {0x00, 0x00}, 5, {}, Bytes(5, 0), 5, 2},
        {"one literal reaches the target", {0x00, 0x01, 0x80, 0x41, 0x99}, 1, {}, {0x41}, 1, 4},
        {"short copy overlaps its own output", {0x00, 0x01, 0x90, 0x41, 0x01}, 4, {}, Bytes(4, 0x41), 4, 5},
        {"counted long copy", {0x00, 0x01, 0xA3, 0x41, 0x01, 0x05}, 6, {}, Bytes(6, 0x41), 6, 6},
        {"distance 0 appends one zero fewer", {0x00, 0x01, 0xA3, 0x41, 0x00, 0x04}, 4, {}, {0x41, 0, 0, 0}, 4, 6},
        // 0 1 001 00: a 3-byte copy from distance 0x100 + 0x02
        {"long copy with high distance bits", {0x00, 0x01, 0x48, 0x02}, 3, far_prefix, far_prefix_copied, 3, 4},
        {"copy before the stream start reads zeros", {0x00, 0x01, 0x90, 0x41, 0x03}, 4, {}, {0x41, 0, 0, 0x41}, 4, 5},
        {"copy reaches into earlier content", {0x00, 0x01, 0x20, 0x03}, 3, {0x11, 0x22, 0x33, 0x44}, {0x11, 0x22, 0x33, 0x44, 0x22, 0x33, 0x44}, 3, 4},
        {"a final copy may pass the target", {0x00, 0x01, 0xA3, 0x41, 0x01, 0x05}, 3, {}, Bytes(6, 0x41), 3, 6},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.stream, c.target, c.prefix);
        EXPECT_EQ(d.stream, c.expected);
        EXPECT_EQ(d.out.size, c.size);
        EXPECT_EQ(d.out.consumed, uint32_t(c.compressed));
    }
}

TEST(Decompress, ReportFormat) {
    EXPECT_EQ(printed(decode({0x00, 0x01, 0x80, 0x41}, 1).out), report(4, 1, "25.0"));
    EXPECT_EQ(printed(decode({0x00, 0x00}, 5).out), report(2, 5, "250.0"));
    // 1440 bytes out of a 600-byte stream: 68 flag bytes holding three empty
    // counted copies and 523 literals, then the one code read after the flag
    // area (from the first data byte, 0x01: a short copy), then zero padding.
    std::vector<int> bits;
    for (int k = 0; k < 3; ++k)
        for (int b : {0, 1, 0, 0, 0, 1, 1}) bits.push_back(b);
    bits.insert(bits.end(), 523, 1);
    ASSERT_EQ(bits.size(), 68u * 8u);
    Bytes stream = {0x00, 68};
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        for (size_t k = 0; k < 8; ++k) byte = uint8_t(byte << 1 | bits[i + k]);
        stream.push_back(byte);
    }
    for (int k = 0; k < 3; ++k) stream.insert(stream.end(), {0x01, 0x00});
    stream.insert(stream.end(), 523, 0x5A);
    stream.push_back(0x01);  // the short copy's distance
    ASSERT_EQ(stream.size(), 600u);
    Decoded d = decode(stream, 1440);
    EXPECT_EQ(d.out.consumed, 600u);
    EXPECT_EQ(d.out.size, 1440u);
    EXPECT_EQ(printed(d.out), report(600, 1440, "240.0"));
}

// Without a target the end-of-stream code does not stop the decoder: the
// code after it, which began in the last flag byte, is decoded too.
TEST(Decompress, EndRules) {
    const Bytes one_byte = {0x00, 0x01, 0xA3, 0x07, 0x00, 0x00};
    Decoded with_target = decode(one_byte, 1);
    EXPECT_EQ(with_target.stream, Bytes{0x07});
    EXPECT_EQ(with_target.out.consumed, 4u);
    EXPECT_EQ(with_target.out.size, 1u);

    // The padding bit 0 and the first data bits read as 0 0 0: a 2-byte copy
    // whose distance is the byte after the stream.
    Decoded zero_distance = decode(one_byte, 0, {}, {0x00});
    EXPECT_EQ(zero_distance.stream, (Bytes{0x07, 0x00}));
    EXPECT_EQ(zero_distance.out.size, 2u);
    EXPECT_EQ(zero_distance.out.consumed, 7u);
    EXPECT_EQ(printed(zero_distance.out), report(7, 2, "28.6"));

    Decoded distance_one = decode(one_byte, 0, {}, {0x01});
    EXPECT_EQ(distance_one.stream, (Bytes{0x07, 0x07, 0x07}));
}

TEST(Decompress, RefusesStreamsBeyond65535Bytes) {
    // A literal and a 255-byte copy, then 2-byte copies (flag bits 0 0 0)
    // that together pass the end of a stream already holding 65000 bytes.
    Bytes stream = {0x01, 0x00};
    Bytes flags(0x100, 0x00);
    flags[0] = 0xA3;
    Bytes data = {0x41, 0x01, 0xFF};
    Bytes copies(0x100 * 8, 0x01);
    stream.insert(stream.end(), flags.begin(), flags.end());
    stream.insert(stream.end(), data.begin(), data.end());
    stream.insert(stream.end(), copies.begin(), copies.end());
    Bytes prefix(65000, 0x11);
    Decoded d = decode(stream, 0, prefix);
    EXPECT_EQ(d.stream.size(), 65535u);
    EXPECT_TRUE(d.out.cut_short);
    const std::string text = printed(d.out);
    EXPECT_EQ(text.rfind("ERROR: the data at 0x10 does not fit in 65535 bytes; its output is cut short\n", 0), 0u)
        << text;
}

TEST(Compress, KnownVectors) {
    Bytes repeat_300_back = {0xAA, 0xBB};
    for (int k = 0; k < 149; ++k) repeat_300_back.push_back(uint8_t(0x10 + k));
    for (int k = 0; k < 149; ++k) repeat_300_back.push_back(uint8_t(0xB0 + 3 * k));
    repeat_300_back.push_back(0xAA);
    repeat_300_back.push_back(0xBB);
    ASSERT_EQ(repeat_300_back.size(), 302u);
    struct Case {
        const char* name;
        Bytes input;
        Bytes expected;
    };
    const Case cases[] = {
        {"one byte", {0x07}, {0x00, 0x01, 0xA3, 0x07, 0x00, 0x00}},
        {"ten equal bytes", Bytes(10, 0x41), {0x00, 0x02, 0xA3, 0x46, 0x41, 0x01, 0x09, 0x00, 0x00}},
        {"301 equal bytes take the farthest match that reaches the end",
         Bytes(301, 0x41),
         {0x00, 0x03, 0xA3, 0x4E, 0x8C, 0x41, 0x01, 0xFF, 0x00, 0x2D, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compress(c.input), c.expected);
        EXPECT_EQ(exhaustive_compress(c.input), c.expected);
    }

    // A 2-byte repeat 300 bytes back is not worth a copy: all literals.
    Bytes out = compress(repeat_300_back);
    EXPECT_EQ(out, exhaustive_compress(repeat_300_back));
    size_t flag_bytes = size_t(out[0] << 8 | out[1]);
    EXPECT_EQ(flag_bytes, (302u + 7u + 7u) / 8u);
    EXPECT_EQ(out.size(), 2 + flag_bytes + 302 + 2);
    for (size_t i = 0; i < 302; ++i) ASSERT_EQ(out[2 + flag_bytes + i], repeat_300_back[i]) << i;
}

TEST(Compress, ShortAndLongCopyCodes) {
    // 1 2 3 4 | 1 2: a 2-byte copy at distance 4 (0 0 0); 5 a literal; 1 2 3: a 3-byte copy (0 0 1)
    Bytes in = {1, 2, 3, 4, 1, 2, 5, 1, 2, 3};
    Bytes out = compress(in);
    EXPECT_EQ(out, exhaustive_compress(in));
    // flags: 1 1 1 1 | 000 | 1 | 001 (distance 7) | end 0100011 | pad
    // 1111 0001 0010 1000 11xx -> F1 28 C0
    EXPECT_EQ(out, (Bytes{0x00, 0x03, 0xF1, 0x28, 0xC0, 1, 2, 3, 4, 0x04, 5, 0x07, 0x00, 0x00}));
}

namespace {

Bytes random_bytes(std::mt19937& rng, size_t n, int alphabet) {
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    Bytes b(n);
    for (auto& x : b) x = uint8_t(pick(rng));
    return b;
}

// Inputs that look like tile layouts: rows of ground, platforms and gaps, so
// matches come at every distance, including beyond the window.
Bytes tile_like(std::mt19937& rng, int width_screens, int height_screens) {
    const int cols = width_screens * 20, rows = height_screens * 14;
    Bytes b(size_t(cols * rows), 0);
    std::uniform_int_distribution<int> tile(1, 40), chance(0, 9);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            uint8_t& t = b[size_t(y * cols + x)];
            if (y >= rows - 2) t = uint8_t(0x10 + (x % 3));
            else if (y % 5 == 0 && chance(rng) < 6) t = uint8_t(0x20 + (x % 2));
            else if (chance(rng) == 0) t = uint8_t(tile(rng));
        }
    return b;
}

std::vector<Bytes> round_trip_inputs() {
    std::mt19937 rng(20101010);
    std::vector<Bytes> inputs;
    inputs.push_back({0x00});
    inputs.push_back({0x00, 0x00});
    inputs.push_back({0x01, 0x02});
    inputs.push_back(Bytes(255, 0x33));
    inputs.push_back(Bytes(256, 0x33));
    inputs.push_back(Bytes(257, 0x33));
    inputs.push_back(Bytes(511, 0x00));
    inputs.push_back(Bytes(5000, 0x00));
    for (size_t n : {3u, 17u, 300u, 2047u, 2048u, 2049u, 4100u})
        for (int alphabet : {2, 4, 256}) inputs.push_back(random_bytes(rng, n, alphabet));
    // A block repeated from just inside and just outside the window.
    Bytes block = random_bytes(rng, 40, 256);
    for (size_t gap : {2047u - 40u, 2048u - 40u, 2007u, 3000u}) {
        Bytes in = block;
        Bytes filler = random_bytes(rng, gap, 256);
        in.insert(in.end(), filler.begin(), filler.end());
        in.insert(in.end(), block.begin(), block.end());
        inputs.push_back(in);
    }
    // Periodic patterns: overlapping copies of every small period.
    for (int period = 1; period <= 9; ++period) {
        Bytes in;
        for (int i = 0; i < 700; ++i) in.push_back(uint8_t((i % period) * 17));
        inputs.push_back(in);
    }
    inputs.push_back(tile_like(rng, 1, 1));
    inputs.push_back(tile_like(rng, 4, 2));
    inputs.push_back(tile_like(rng, 12, 1));
    return inputs;
}

}  // namespace

TEST(Compress, MatchesExhaustiveSearchAndRoundTrips) {
    for (const Bytes& in : round_trip_inputs()) {
        SCOPED_TRACE("input of " + std::to_string(in.size()) + " bytes");
        Bytes out = compress(in);
        ASSERT_EQ(out, exhaustive_compress(in));
        Decoded d = decode(out, uint32_t(in.size()));
        EXPECT_EQ(d.stream, in);
        // Decoding stops at the last real code: the end code's two data bytes are not read.
        EXPECT_EQ(d.out.consumed, out.size() - 2);
    }
}

TEST(Compress, EmptyInputIsJustTheEndCode) {
    EXPECT_EQ(compress({}), (Bytes{0x00, 0x01, 0x46, 0x00, 0x00}));
}
