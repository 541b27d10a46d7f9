// The shared byte-order and bit-stream pieces: known answers from byte strings.
#include <gtest/gtest.h>

#include "formats/bits.h"
#include "formats/endian.h"

namespace {

// The get_ readers treat missing bytes as 0 one at a time: a big-endian read at the last byte
// still has its high half, giving 0x9A00. The load_ readers take a bare pointer with no length, so
// their cases stay inside the five bytes.
TEST(Endian, ReadsBothOrdersAndZeroPastTheEnd) {
    const Bytes b = {0x12, 0x34, 0x56, 0x78, 0x9A};
    struct Case { const char* name; uint32_t got; uint32_t want; };
    const Case cases[] = {
        {"be16", get_be16(b, 0), 0x1234},        {"le16", get_le16(b, 0), 0x3412},
        {"be32", get_be32(b, 1), 0x3456789A},    {"le32", get_le32(b, 0), 0x78563412},
        {"be16 cut by the end", get_be16(b, 4), 0x9A00}, {"le16 past the end", get_le16(b, 9), 0},
        {"u8 past the end", get_u8(b, 5), 0},    {"load_be32", load_be32(b.data() + 1), 0x3456789A},
        {"load_le16", load_le16(b.data() + 3), 0x9A78},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Endian, WritesGrowTheVector) {
    Bytes b;
    // Writing at index 2 of an empty vector grows it to six bytes, with the two skipped ones set
    // to 0.
    put_be32(b, 2, 0x00100104);
    EXPECT_EQ(b, (Bytes{0, 0, 0x00, 0x10, 0x01, 0x04}));
    // A write that lies inside the vector replaces bytes in place and leaves the length at six.
    put_le16(b, 0, 0xBEEF);
    EXPECT_EQ(b, (Bytes{0xEF, 0xBE, 0x00, 0x10, 0x01, 0x04}));
    append_be16(b, 0x0102);
    append_le16(b, 0x0304);
    append_be32(b, 0xA1B2C3D4);
    EXPECT_EQ(b, (Bytes{0xEF, 0xBE, 0x00, 0x10, 0x01, 0x04, 0x01, 0x02, 0x04, 0x03, 0xA1, 0xB2, 0xC3, 0xD4}));
    uint8_t raw[4] = {};
    store_be32(raw, 0x11223344);
    EXPECT_EQ(Bytes(raw, raw + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
    store_le16(raw, 0x5566);
    EXPECT_EQ(Bytes(raw, raw + 2), (Bytes{0x66, 0x55}));
}

TEST(Bits, ReaderTakesBitsHighestFirstAcrossBytes) {
    const Bytes b = {0xEE, 0b10110010, 0b01111000};
    // Reading starts at byte 1, so the 0xEE must not appear in any result, yet byte offsets still
    // count from the start of the vector.
    BitReader r(b, 1);
    EXPECT_EQ(r.read(1), 1u);
    EXPECT_EQ(r.read(3), 0b011u);
    EXPECT_EQ(r.byte_offset(), 1u);
    EXPECT_EQ(r.read(6), 0b001001u);  // runs on into the next byte
    EXPECT_EQ(r.byte_offset(), 2u);
    EXPECT_EQ(r.bits_read(), 10u);
    EXPECT_FALSE(r.overran());
    EXPECT_EQ(r.read(10), 0b1110000000u);  // the last 6 bits, then 4 past the end as 0
    EXPECT_TRUE(r.overran());
    // The first missing byte is index 3, the length of the vector: 16 bits were there from byte 1
    // and 20 were asked for.
    EXPECT_EQ(r.first_missing(), 3u);
}

TEST(Bits, WriterPadsTheLastByteWithZeros) {
    BitWriter w;
    w.put(1, 1);
    w.put(0b011, 3);
    w.put(0b001001, 6);
    EXPECT_EQ(w.bit_count(), 10u);
    EXPECT_EQ(w.bytes(), (Bytes{0b10110010, 0b01000000}));
    // Looking at bytes() does not close the stream: these 32 ones start at bit 10, over the
    // padding seen above, and end two bits into the sixth byte.
    w.put(0xFFFFFFFF, 32);
    EXPECT_EQ(w.bit_count(), 42u);
    EXPECT_EQ(w.take(), (Bytes{0b10110010, 0b01111111, 0xFF, 0xFF, 0xFF, 0b11000000}));
}

TEST(Bits, WhatTheWriterPutsTheReaderReadsBack) {
    BitWriter w;
    // Several values fill their width completely, such as 63 in 6 bits and 0x1FF in 9. The widths
    // add up to 40 bits, five full bytes, so the reader ends exactly at the end without
    // overrunning.
    const uint32_t values[] = {5, 0, 63, 1, 0x1FF, 0xABCDE};
    const unsigned widths[] = {3, 1, 6, 1, 9, 20};
    for (size_t i = 0; i < 6; ++i) w.put(values[i], widths[i]);
    const Bytes bytes = w.take();
    BitReader r(bytes, 0);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.read(widths[i]), values[i]) << i;
    EXPECT_FALSE(r.overran());
}

}  // namespace
