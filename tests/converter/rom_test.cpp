// ROM access: big-endian reads, indexed pointers, copies, and reads past the
// end, which yield 0 and keep the first offset out of range.
#include <gtest/gtest.h>

#include <vector>

#include "rom/rom_reader.h"

TEST(RomReader, BigEndianReads) {
    const Bytes rom = {0x12, 0x34, 0x56, 0x78, 0x9A};
    RomReader r(rom);
    EXPECT_EQ(r.byte(4), 0x9A);
    EXPECT_EQ(r.word(0), 0x1234);
    EXPECT_EQ(r.word(3), 0x789A);
    EXPECT_EQ(r.pointer(1), 0x3456789Au);
    EXPECT_EQ(r.copy(1, 3), (Bytes{0x34, 0x56, 0x78}));
    EXPECT_FALSE(r.past_end);
}

TEST(RomReader, IndexedPointer) {
    // Pointer at 0 -> table at 8: words 0x0102 0x0304, or pointers.
    const Bytes rom = {0, 0, 0, 8, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    RomReader r(rom);
    EXPECT_EQ(r.indexed_pointer(0, 1, 2), 0x0304u);
    EXPECT_EQ(r.indexed_pointer(0, 1, 4), 0x05060708u);
}

TEST(RomReader, ReadsPastTheEndYieldZeroAndKeepTheFirstOffset) {
    const Bytes rom = {0xAA, 0xBB, 0xCC};
    RomReader r(rom);
    EXPECT_EQ(r.word(2), 0xCC00);
    ASSERT_TRUE(r.past_end);
    EXPECT_EQ(*r.past_end, 3u);
    EXPECT_EQ(r.pointer(0x100000), 0u);
    EXPECT_EQ(*r.past_end, 3u);  // the first one is kept
    EXPECT_EQ(r.copy(1, 4), (Bytes{0xBB, 0xCC, 0, 0}));
    r.note(7u);
    EXPECT_EQ(*r.past_end, 3u);  // a decoder's finding does not replace it

    RomReader fresh(rom);
    fresh.note(std::nullopt);
    EXPECT_FALSE(fresh.past_end);
    fresh.note(9u);
    EXPECT_EQ(*fresh.past_end, 9u);
}
