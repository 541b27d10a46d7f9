// The background layout codec: the form each theme stores, the list header's
// origin and its wrap-around, and the map file section back to ROM bytes.
#include <gtest/gtest.h>

#include <vector>

#include "rom/background_codec.h"
#include "tests/converter/captured_console.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

// Decodes with room for 0xFFFF bytes, far more than the data in these tests needs, so a section
// that is cut short is a failure in itself. The room limit has its own test, which calls the
// decoder directly.
Bytes8 decode(CapturedRun& cr, uint32_t at, uint8_t theme) {
    const DecodedBackground d = decode_background_layout(cr.run.rom.bytes, at, theme, 0xFFFF);
    EXPECT_FALSE(d.cut_short);
    return d.section;
}

TEST(BackgroundCodec, FormOfEveryTheme) {
    // Lists belong to themes 1, 2, 4, 6, 8 and 10, blocks to 3, 5, 7 and 9, and the rest have no
    // background. The theme loops in the tests below repeat these numbers, so a change here has to
    // be carried over to them.
    const BackgroundForm forms[16] = {
        BackgroundForm::none, BackgroundForm::list,  BackgroundForm::list, BackgroundForm::block,
        BackgroundForm::list, BackgroundForm::block, BackgroundForm::list, BackgroundForm::block,
        BackgroundForm::list, BackgroundForm::block, BackgroundForm::list, BackgroundForm::none,
        BackgroundForm::none, BackgroundForm::none,  BackgroundForm::none, BackgroundForm::none};
    for (uint8_t t = 0; t < 16; ++t) EXPECT_EQ(background_form(t), forms[t]) << "theme " << int(t);
}

TEST(BackgroundDecoder, ListsInTheRom) {
    struct Case {
        const char* name;
        Bytes8 rom;  // placed at 0x200; a list header's pointer leads to 0x300
        Bytes8 list_at_300;
        Bytes8 section;
    };
    // The header in the two origin cases is the mark 0x8000, the origin words 0x0100 and 0x0020,
    // and the pointer 0x00000300. Each piece is three words, and the origin is subtracted from the
    // second and third: 0x0180 becomes 0x0080 and 0x0030 becomes 0x0010. The subtraction is modulo
    // 0x10000, so 0x0080 becomes 0xFF80 and 0x0000 becomes 0xFFE0.
    const Case cases[] = {
        {"plain list", {0x12, 0x34, 0x01, 0x80, 0x00, 0x30, 0xFF, 0xFF}, {},
         {0x12, 0x34, 0x01, 0x80, 0x00, 0x30, 0xFF, 0xFF}},
        {"empty list", {0xFF, 0xFF}, {}, {0xFF, 0xFF}},
        {"origin is taken off",
         {0x80, 0x00, 0x01, 0x00, 0x00, 0x20, 0x00, 0x00, 0x03, 0x00},
         {0x00, 0x07, 0x01, 0x80, 0x00, 0x30, 0xFF, 0xFF},
         {0x00, 0x07, 0x00, 0x80, 0x00, 0x10, 0xFF, 0xFF}},
        {"positions below the origin wrap",
         {0x80, 0x00, 0x01, 0x00, 0x00, 0x20, 0x00, 0x00, 0x03, 0x00},
         {0x00, 0x07, 0x00, 0x80, 0x00, 0x00, 0x00, 0x08, 0x01, 0x00, 0x00, 0x20, 0xFF, 0xFF},
         {0x00, 0x07, 0xFF, 0x80, 0xFF, 0xE0, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
        {"only the first word is a header mark",
         {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x80, 0x00, 0x00, 0x05, 0x00, 0x06, 0xFF, 0xFF}, {},
         {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x80, 0x00, 0x00, 0x05, 0x00, 0x06, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        for (int theme : {1, 2, 4, 6, 8, 10}) {
            CapturedRun cr;
            cr.put_rom(0x200, c.rom);
            cr.put_rom(0x300, c.list_at_300);
            // A byte well past both lists, so that the end words and not the end of the ROM have
            // to stop the decoder.
            cr.put_rom(0x400, {0xEE});
            EXPECT_EQ(decode(cr, 0x200, uint8_t(theme)), c.section) << c.name << ", theme " << int(theme);
        }
    }
}

TEST(BackgroundDecoder, BlockFormIsCopiedWhole) {
    CapturedRun cr;
    Bytes8 block(232);
    // Multiplying by 7 gives a different byte for each index below 256, so a copy that is shifted
    // or repeats a part cannot match.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + 1);
    block[0] = 0x80;  // no header mark in this form
    cr.put_rom(0x1000, block);
    // These two bytes follow the block directly and would show up in the section if the copy ran
    // past 232 bytes.
    cr.put_rom(0x1000 + 232, {0x55, 0x66});
    for (int theme : {3, 5, 7, 9}) EXPECT_EQ(decode(cr, 0x1000, uint8_t(theme)), block) << "theme " << int(theme);
}

TEST(BackgroundDecoder, ThemesWithoutBackgroundAppendNothing) {
    CapturedRun cr;
    // A well-formed list, so an empty section can only come from the theme and not from the data.
    cr.put_rom(0x100, {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF});
    for (int theme : {0, 11, 12, 15}) EXPECT_TRUE(decode(cr, 0x100, uint8_t(theme)).empty()) << "theme " << int(theme);
}

TEST(BackgroundDecoder, ListWithoutEndStopsAtTheRomEnd) {
    CapturedRun cr;
    // Eleven bytes: one whole piece of six and five bytes of a second. The torn piece is dropped
    // and the end word, which the ROM lacks, is added.
    cr.put_rom(0x100, {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00});
    EXPECT_EQ(decode(cr, 0x100, 1), (Bytes8{0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF}));
}

TEST(BackgroundDecoder, SectionKeepsWithinItsRoomEndWordIncluded) {
    struct Case {
        const char* name;
        Bytes8 rom;  // the whole ROM, the list at its start
        size_t room;
        bool cut_short;
        Bytes8 section;
    };
    const Bytes8 two_pieces = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0xFF, 0xFF};
    // A piece is taken only if its 6 bytes and the 2 of the end word still fit. Two pieces need 6
    // + 6 + 2 = 14, so a room of 13 keeps one piece and gives 8 bytes. Below 2 not even the end
    // word fits, and the section stays empty. cut_short tells of the room alone: a list that ends
    // with the ROM and whose end word fits does not set it.
    const Case cases[] = {
        {"two pieces and the end fill the room exactly", two_pieces, 14, false, two_pieces},
        {"one byte less cuts before the second piece", two_pieces, 13, true, {0, 1, 0, 2, 0, 3, 0xFF, 0xFF}},
        {"room for a piece but not its end word", two_pieces, 6, true, {0xFF, 0xFF}},
        {"an empty list in a room of 2", {0xFF, 0xFF}, 2, false, {0xFF, 0xFF}},
        {"an empty list in no room", {0xFF, 0xFF}, 0, true, {}},
        {"a list cut off by the ROM's end in no room", {0, 1, 0}, 0, true, {}},
        {"a list cut off by the ROM's end in a room of 1", {0, 1, 0}, 1, true, {}},
        {"a list cut off by the ROM's end in a room of 2", {0, 1, 0}, 2, false, {0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        const DecodedBackground d = decode_background_layout(c.rom, 0, 1, c.room);
        EXPECT_EQ(d.cut_short, c.cut_short) << c.name;
        EXPECT_EQ(d.section, c.section) << c.name;
        EXPECT_LE(d.section.size(), c.room) << c.name;
    }
}

TEST(BackgroundEncoder, SectionsToRomBytes) {
    struct Case {
        const char* name;
        uint8_t theme;
        Bytes8 section;
        Bytes8 rom;
    };
    const Bytes8 one_piece = {0x00, 0x07, 0x00, 0x80, 0x00, 0x10, 0xFF, 0xFF};
    // Sections may be longer or shorter than a proper list. Reading stops at the first end word or
    // at the last whole piece, and the output gets an end word either way: in the case without an
    // end, the 2 bytes after the first piece are dropped. Themes without a background give no
    // bytes, whatever the section holds.
    const Case cases[] = {
        {"no background", 0, {}, {}},
        {"theme above 10", 12, {0xFF, 0xFF}, {}},
        {"plain list, origin 0", 1, one_piece, one_piece},
        {"empty list", 10, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {"bytes after the end are not taken", 2, {0xFF, 0xFF, 0x00, 0x01, 0x02, 0x03}, {0xFF, 0xFF}},
        {"a list without its end stops at the section end", 4, {0x00, 0x07, 0x00, 0x80, 0x00, 0x10, 0x00, 0x09},
         one_piece},
        {"a header mark word after the first piece is a piece like any other", 6,
         {0, 1, 0, 2, 0, 3, 0x80, 0x00, 0, 1, 0, 2, 0xFF, 0xFF},
         {0, 1, 0, 2, 0, 3, 0x80, 0x00, 0, 1, 0, 2, 0xFF, 0xFF}},
        {"a torn first piece starting with the header mark is dropped", 8, {0x80, 0x00, 0, 1}, {0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        Result<Bytes> r = encode_background_layout(c.section, c.theme);
        EXPECT_TRUE(r.ok()) << c.name << ": " << r.problem().what;
        EXPECT_EQ(r.value(), c.rom) << c.name;
    }
}

// The game reads a first word of 0x8000 as a list header (origin and
// pointer), so a plain list starting with that piece word would be read as
// something else: the encoder refuses it instead of writing it.
TEST(BackgroundEncoder, FirstPieceWordOfTheHeaderMarkIsRefused) {
    for (int theme : {1, 2, 4, 6, 8, 10}) {
        // The piece is whole here, which is what makes it a refusal; the same mark in a torn first
        // piece is dropped with it and leaves an empty list.
        const Result<Bytes> r = encode_background_layout({0x80, 0x00, 0, 1, 0, 2, 0xFF, 0xFF}, uint8_t(theme));
        EXPECT_FALSE(r.ok()) << "theme " << theme;
        EXPECT_EQ(r.problem().what, "first piece word 0x8000 would be read as a list header") << "theme " << theme;
    }
    // The block form has no header mark: its first byte may be anything.
    Bytes8 block(232, 0);
    block[0] = 0x80;
    EXPECT_TRUE(encode_background_layout(block, 3).ok());
}

TEST(BackgroundEncoder, BlockForm) {
    Bytes8 section(232);
    for (size_t i = 0; i < section.size(); ++i) section[i] = uint8_t(255 - i);
    Result<Bytes> r = encode_background_layout(section, 9);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value(), section);

    section.push_back(0x42);  // more than the block: the block alone is taken
    EXPECT_EQ(encode_background_layout(section, 3).value().size(), 232u);

    // One byte short of a block. Unlike a list without its end, it is refused and not completed.
    section.resize(231);
    Result<Bytes> short_block = encode_background_layout(section, 5);
    EXPECT_FALSE(short_block.ok());
}

TEST(BackgroundCodec, HeaderListComesBackAsAPlainList) {
    CapturedRun cr;
    // The header's origin is not kept in the section, so encoding gives one plain list with the
    // origin already taken off: 0x0110 comes back as 0x0010 and 0x0021 as 0x0001. The ROM bytes
    // therefore differ from the ones read, and only the decoded section has to stay the same.
    cr.put_rom(0x200, {0x80, 0x00, 0x01, 0x00, 0x00, 0x20, 0x00, 0x00, 0x03, 0x00});
    cr.put_rom(0x300, {0x00, 0x07, 0x01, 0x80, 0x00, 0x30, 0x00, 0x08, 0x01, 0x10, 0x00, 0x21, 0xFF, 0xFF});
    Bytes8 section = decode(cr, 0x200, 8);
    Result<Bytes> r = encode_background_layout(section, 8);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), (Bytes8{0x00, 0x07, 0x00, 0x80, 0x00, 0x10, 0x00, 0x08, 0x00, 0x10, 0x00, 0x01, 0xFF, 0xFF}));

    // The rebuilt list decodes to the same section.
    CapturedRun again;
    // A plain list holds no pointer, so it can be put at another offset than the original and
    // still decode alike.
    again.put_rom(0x500, r.value());
    EXPECT_EQ(decode(again, 0x500, 8), section);
}

}  // namespace
