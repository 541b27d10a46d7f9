// The enemy layout codec: the enemy header checks with their messages, the
// parameter words extraction turns, and the rebuilt ROM block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/present.h"
#include "rom/enemy_codec.h"
#include "tests/converter/captured_console.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

// An enemy header at 0x100 pointing to enemy data at 0x180.
Bytes8 enemy_header(uint16_t end_mark, uint32_t data = 0x180) {
    // The data pointer is stored big-endian in bytes 0 to 3, so the default 0x180 becomes 00 00 01
    // 80. Bytes 4 to 7 hold a filler pattern that must not turn up in a decoded section. The six
    // art load bytes follow at offset 8 and the end mark at offset 14.
    return {uint8_t(data >> 24), uint8_t(data >> 16), uint8_t(data >> 8), uint8_t(data),
            0xDE, 0xAD, 0xBE, 0xEF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, uint8_t(end_mark >> 8), uint8_t(end_mark)};
}

// For layouts that must decode without a finding. The checks are non-fatal, so the section is
// returned for comparison even when one of them fails.
Bytes8 decode(CapturedRun& cr) {
    const DecodedEnemies d = decode_enemy_layout(cr.run.rom.bytes, 0x100);
    EXPECT_FALSE(d.finding);
    EXPECT_FALSE(d.past_end);
    // A section has 6 art load bytes, a count and 8 bytes per enemy, while the data holds a
    // marker, a count and the same records. With one enemy that is 15 bytes against 10, hence the
    // 5.
    EXPECT_EQ(d.consumed, d.section.empty() ? 0u : uint32_t(d.section.size() - 5));
    return d.section;
}

TEST(EnemyDecoder, CopiesArtLoadCountAndRecords) {
    struct Case {
        const char* name;
        Bytes8 data;     // at 0x180
        Bytes8 section;  // expected
    };
    // The third record of the last case guards the place of the match: its parameter word, bytes 2
    // and 3, is 0x1400, and the 0x0014 and 0x0015 in its last two words must stay. The fourth
    // shows that 0x0016 is left alone.
    const Case cases[] = {
        {"no enemies", {0x80, 0x00}, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x00}},
        {"start marker 0x00 is accepted and not kept",
         {0x00, 0x01, 0x05, 0x09, 0x12, 0x34, 0x01, 0x40, 0x00, 0xA0},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01, 0x05, 0x09, 0x12, 0x34, 0x01, 0x40, 0x00, 0xA0}},
        {"parameter words 0x0014 and 0x0015 become 0x0002 and 0x0001",
         {0x80, 0x04,
          0x01, 0x00, 0x00, 0x14, 0x00, 0x10, 0x00, 0x20,
          0x02, 0x00, 0x00, 0x15, 0x00, 0x11, 0x00, 0x21,
          0x03, 0x14, 0x14, 0x00, 0x00, 0x14, 0x00, 0x15,
          0x04, 0x00, 0x00, 0x16, 0x00, 0x13, 0x00, 0x23},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x04,
          0x01, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x20,
          0x02, 0x00, 0x00, 0x01, 0x00, 0x11, 0x00, 0x21,
          0x03, 0x14, 0x14, 0x00, 0x00, 0x14, 0x00, 0x15,
          0x04, 0x00, 0x00, 0x16, 0x00, 0x13, 0x00, 0x23}},
    };
    for (const auto& c : cases) {
        CapturedRun cr;
        cr.put_rom(0x100, enemy_header(0x7D00));
        cr.put_rom(0x180, c.data);
        EXPECT_EQ(decode(cr), c.section) << c.name;
    }
}

TEST(EnemyDecoder, BadHeaderOrMarkerLeavesTheSectionEmpty) {
    struct Case {
        uint16_t end_mark;
        uint8_t marker;
        std::string message;
    };
    // 0x007D is the right end mark with its bytes swapped, so reading the word in the wrong byte
    // order would be noticed.
    const Case cases[] = {
        {0x7C00, 0x80, "ERROR: End of enemy header not found. (art_load[3] = 0x7C00)\n"},
        {0x007D, 0x80, "ERROR: End of enemy header not found. (art_load[3] = 0x007D)\n"},
        {0x7D00, 0x81, "ERROR: Expected 0x80 or 0x00 to start enemy layout data. (i = 0x81)\n"},
        {0x7D00, 0x40, "ERROR: Expected 0x80 or 0x00 to start enemy layout data. (i = 0x40)\n"},
        {0x7D00, 0xFF, "ERROR: Expected 0x80 or 0x00 to start enemy layout data. (i = 0xFF)\n"},
    };
    for (const auto& c : cases) {
        CapturedRun cr;
        cr.put_rom(0x100, enemy_header(c.end_mark));
        // Apart from the marker this is a complete one-enemy layout, so the refusal can come only
        // from the value under test.
        cr.put_rom(0x180, {c.marker, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x20});
        const DecodedEnemies d = decode_enemy_layout(cr.run.rom.bytes, 0x100);
        EXPECT_TRUE(d.section.empty());
        // Must be fatal, because the finding is dereferenced next.
        ASSERT_TRUE(d.finding);
        EXPECT_EQ("ERROR: " + enemy_finding_text(*d.finding) + "\n", c.message);
    }
}

TEST(EnemyEncoder, BuildsHeaderAndData) {
    const Bytes8 section = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x02,
                            0x01, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x20,
                            0x09, 0x7F, 0x00, 0x14, 0x01, 0x00, 0x02, 0x00};
    Result<Bytes> r = encode_enemy_layout(section);
    ASSERT_TRUE(r.ok()) << r.problem().what;
    // The length is 16 header bytes, marker, count and 8 per enemy, here 34. The first eight bytes
    // stay zero, as the encoder does not know where the layout will be placed. The second record's
    // 0x0014 is written unchanged: encoding does not turn parameter words.
    const Bytes8 expected = {0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x7D, 0x00, 0x80, 0x02,
                             0x01, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x20,
                             0x09, 0x7F, 0x00, 0x14, 0x01, 0x00, 0x02, 0x00};
    EXPECT_EQ(r.value(), expected);

    Result<Bytes> none = encode_enemy_layout({1, 2, 3, 4, 5, 6, 0});
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value(), (Bytes8{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0x7D, 0x00, 0x80, 0x00}));

    // Bytes after the last record are not part of the layout.
    Bytes8 longer = {1, 2, 3, 4, 5, 6, 0, 0xAA, 0xBB};
    // 16 header bytes plus marker and count; the two trailing bytes add nothing.
    EXPECT_EQ(encode_enemy_layout(longer).value().size(), 18u);
}

TEST(EnemyEncoder, RefusesSectionsTooShortForTheirCount) {
    // A section needs 7 + 8 * count bytes, so one enemy takes 15 and the last entry has 14.
    const Bytes8 sections[] = {
        {},                                   // what a failed extraction leaves
        {1, 2, 3, 4, 5, 6},                   // no count
        {1, 2, 3, 4, 5, 6, 1},                // one enemy announced, none there
        {1, 2, 3, 4, 5, 6, 1, 0, 0, 0, 0, 0, 0, 0},  // one byte short
    };
    for (const auto& s : sections) {
        Result<Bytes> r = encode_enemy_layout(s);
        EXPECT_FALSE(r.ok()) << s.size() << " bytes";
    }
}

TEST(EnemyCodec, ExtractedLayoutSurvivesAnImport) {
    CapturedRun cr;
    cr.put_rom(0x100, enemy_header(0x7D00));
    cr.put_rom(0x180, {0x00, 0x02, 0x01, 0x02, 0x00, 0x14, 0x00, 0x10, 0x00, 0x20,
                       0x05, 0x06, 0x12, 0x34, 0x01, 0x11, 0x00, 0x21});
    Bytes8 section = decode(cr);
    Result<Bytes> r = encode_enemy_layout(section);
    ASSERT_TRUE(r.ok());
    // Placed at 0x100 with its data pointer (0x100 + 16) filled in, as the import does.
    EXPECT_EQ(Bytes8(r.value().begin() + 4, r.value().begin() + 8), (Bytes8{0, 0, 0, 0}));
    // Only the low half needs writing, since bytes 0 and 1 are already zero: the pointer becomes
    // 0x00000110. This has to happen before the block is copied into the second ROM, or decoding
    // would not find the data.
    r.value()[2] = 0x01, r.value()[3] = 0x10;
    CapturedRun again;
    again.put_rom(0x100, r.value());
    EXPECT_EQ(decode(again), section);
    EXPECT_EQ(again.run.rom.bytes[0x110], 0x80);  // the marker is 0x80 after an import
    // Index 10 is the low byte of the first record's parameter word: 7 bytes before the records,
    // then offset 3. The first decode made 0x0014 into 0x0002, which the second one leaves as it
    // is, so both sections match.
    EXPECT_EQ(section[10], 0x02);                 // the turned parameter stays turned
}

}  // namespace
