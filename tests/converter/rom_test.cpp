// ROM access: big-endian reads, indexed pointers, copies into the stream, and
// reads past the end, which yield 0 and record the first bad offset.
#include <gtest/gtest.h>

#include <vector>

#include "converter/rom.h"

using Bytes = std::vector<uint8_t>;

static Rom rom_of(Bytes b) {
    Rom r;
    r.bytes = std::move(b);
    return r;
}

TEST(Rom, BigEndianReads) {
    Rom r = rom_of({0x12, 0x34, 0x56, 0x78, 0x9A});
    EXPECT_EQ(r.read_byte(4), 0x9A);
    EXPECT_EQ(r.read_word(0), 0x1234);
    EXPECT_EQ(r.read_word(3), 0x789A);
    EXPECT_EQ(r.read_pointer(1), 0x3456789Au);
    EXPECT_FALSE(r.read_past_end);
}

TEST(Rom, IndexedPointer) {
    // Pointer at 0 -> table at 8: words 0x0102 0x0304, or pointers.
    Rom r = rom_of({0, 0, 0, 8, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(r.indexed_pointer(0, 1, 2), 0x0304u);
    EXPECT_EQ(r.indexed_pointer(0, 1, 4), 0x05060708u);
}

TEST(Rom, CopiesIntoTheStream) {
    Rom r = rom_of({0x12, 0x34, 0x56, 0x78});
    ByteBuffer b;
    r.copy_words_swapped(b, 0, 2);
    EXPECT_EQ(b.bytes(), (Bytes{0x34, 0x12, 0x78, 0x56}));
    r.copy_into(b, 1, 2);
    EXPECT_EQ(b.bytes(), (Bytes{0x34, 0x12, 0x78, 0x56, 0x34, 0x56}));
}

TEST(Rom, ReadsPastTheEndYieldZeroAndRecordTheFirstOffset) {
    Rom r = rom_of({0xAA, 0xBB, 0xCC});
    EXPECT_EQ(r.read_word(2), 0xCC00);
    EXPECT_TRUE(r.read_past_end);
    EXPECT_EQ(r.first_bad_offset, 3u);
    EXPECT_EQ(r.read_pointer(0x100000), 0u);
    EXPECT_EQ(r.first_bad_offset, 3u);  // the first one is kept
    ByteBuffer b;
    r.copy_into(b, 1, 4);
    EXPECT_EQ(b.bytes(), (Bytes{0xBB, 0xCC, 0, 0}));
}

TEST(Rom, WritesGrowTheImage) {
    Rom r = rom_of({0, 0});
    r.write_pointer(4, 0x00100104);
    EXPECT_EQ(r.bytes.size(), 8u);
    EXPECT_EQ(r.read_pointer(4), 0x00100104u);
    r.write_word(0, 0xBEEF);
    EXPECT_EQ(r.read_word(0), 0xBEEF);
}
