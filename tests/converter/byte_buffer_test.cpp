// The converter's output stream: get/put/seek/reset/patch and the 65535-byte limit.
#include <gtest/gtest.h>

#include <vector>

#include "converter/byte_buffer.h"

using Bytes = std::vector<uint8_t>;

// Holds the bytes 1 to n with the position left at the end, so a byte's value tells its original
// index: the byte at index i is i + 1.
static ByteBuffer filled(int n) {
    ByteBuffer b;
    for (int i = 0; i < n; ++i) b.put(uint8_t(i + 1));
    return b;
}

TEST(ByteBuffer, GetOnEmptyStreamYieldsZeroAndKeepsPosition) {
    ByteBuffer b;
    EXPECT_EQ(b.get(), 0);
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.size, 0);
}

TEST(ByteBuffer, PutAppendsAtTheEndAndOverwritesBeforeIt) {
    ByteBuffer b = filled(10);
    EXPECT_EQ(b.size, 10);
    EXPECT_EQ(b.position, 10);
    EXPECT_EQ(b.seek(0, 0), 0);
    // Position 0 is inside the stream, so this replaces the 1 there and size stays 10. Reading and
    // writing share one position, which is why the get below returns 2, the byte after the one
    // just written.
    b.put(0xAB);
    EXPECT_EQ(b.size, 10);
    EXPECT_EQ(b.position, 1);
    EXPECT_EQ(b.bytes(), (Bytes{0xAB, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(b.get(), 2);
    EXPECT_EQ(b.position, 2);
}

TEST(ByteBuffer, Seek) {
    struct Case {
        int16_t n;
        int whence;
        int result;
        uint16_t position;
    };
    // Whence 0 counts from the start, 1 from the current position and 2 back from the end: {3, 2}
    // gives 10 - 3 = 7, {-2, 1} gives 10 - 2 = 8. Any other whence tried here returns 1 and leaves
    // the position at 10.
    const Case cases[] = {
        {3, 2, 0, 7}, {4, 0, 0, 4}, {-2, 1, 0, 8}, {0, 2, 0, 10}, {3, 7, 1, 10}, {3, -1, 1, 10},
    };
    for (const Case& c : cases) {
        ByteBuffer b = filled(10);
        EXPECT_EQ(b.seek(c.n, c.whence), c.result) << c.n << " " << c.whence;
        EXPECT_EQ(b.position, c.position) << c.n << " " << c.whence;
        EXPECT_EQ(b.size, 10);
    }
}

TEST(ByteBuffer, ResetWithHeaderAndPatch) {
    ByteBuffer b = filled(40);
    const uint8_t header[4] = {'Z', 'T', 'H', 'M'};
    b.reset(header, 4);
    EXPECT_EQ(b.bytes(), (Bytes{'Z', 'T', 'H', 'M'}));
    EXPECT_EQ(b.position, 4);
    b.put(9);
    // A patch writes at its own index and leaves the position alone, so it still reads 5
    // afterwards.
    b.patch(1, 0x55);
    b.patch(9, 0x66);  // beyond the end: ignored
    EXPECT_EQ(b.bytes(), (Bytes{'Z', 0x55, 'H', 'M', 9}));
    EXPECT_EQ(b.position, 5);
    b.reset();
    EXPECT_EQ(b.size, 0);
    EXPECT_EQ(b.get(), 0);
}

TEST(ByteBuffer, RefusesToGrowPast65535BytesInsteadOfWrapping) {
    ByteBuffer b;
    for (uint32_t i = 0; i < 65535; ++i) b.put(uint8_t(i));
    EXPECT_FALSE(b.overflowed);
    EXPECT_EQ(b.size, 65535);
    // With 65535 bytes stored, one more would take a 16-bit size back to 0. The put drops its byte
    // and sets the flag instead, which stays set until a reset.
    b.put(0xEE);
    EXPECT_TRUE(b.overflowed);
    EXPECT_EQ(b.size, 65535);
    EXPECT_EQ(b.data[0], 0);  // the start was not overwritten
    b.reset();
    EXPECT_FALSE(b.overflowed);
}

TEST(ByteBuffer, SwapBytes) {
    // The second argument is the value's width in bytes.
    EXPECT_EQ(swap_bytes(0x1234, 2), 0x3412u);
    EXPECT_EQ(swap_bytes(0x12345678, 4), 0x78563412u);
    EXPECT_EQ(swap_bytes(0x00FF, 2), 0xFF00u);
}

// A position moved past the end by seek: the next put must not write outside
// the stream's storage; the bytes between the old end and the put read as 0.
TEST(ByteBuffer, PutBeyondTheEndFillsTheGapWithZeros) {
    struct Case {
        int16_t n;
        int whence;
        Bytes expected;
    };
    // A negative offset with whence 2 goes past the end: {-1, 2} on three bytes gives 3 + 1 = 4,
    // so index 3 is the gap and 9 lands at index 4.
    const Case cases[] = {
        {2, 1, {1, 2, 3, 0, 0, 9}},
        {-1, 2, {1, 2, 3, 0, 9}},
        {40, 0, [] {
             Bytes b(41, 0);
             b[0] = 1, b[1] = 2, b[2] = 3, b[40] = 9;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        ByteBuffer b = filled(3);
        ASSERT_EQ(b.seek(c.n, c.whence), 0);
        b.put(9);
        EXPECT_EQ(b.size, c.expected.size()) << c.n;
        EXPECT_EQ(b.position, c.expected.size()) << c.n;
        EXPECT_EQ(b.bytes(), c.expected) << c.n;
    }
    // A stream cut short keeps its old bytes in storage; they must not come back.
    ByteBuffer cut = filled(10);
    // Only the counters shrink, so the old 5 and 6 may still lie at indexes 4 and 5. The seek
    // moves to 4 + 2 = 6, and the put must zero those two before storing 9.
    cut.size = cut.position = 4;
    cut.seek(2, 1);
    cut.put(9);
    EXPECT_EQ(cut.bytes(), (Bytes{1, 2, 3, 4, 0, 0, 9}));
}
