/*
 * Checks how 16-bit colour words become palette entries with components up to 63. The first test
 * pins conversion and inversion to literal values. The others load a small fixture map and compare
 * its palette with fixture words put through that same conversion, so their expectations rest on
 * the first test.
 */
#include "editor/core/model/palette.h"

#include <gtest/gtest.h>

#include "tests/support/editor_fixtures.h"

namespace {

// Red, green and blue are the word's three lowest nibbles, red lowest. Each loses its lowest bit
// and is multiplied by 4: 0x0246 gives red 6 * 4 = 24 and blue 2 * 4 = 8. The inverse is 63 minus
// each component, so 24 becomes 39.
struct ColourCase {
    uint16_t word;
    Rgb colour;
    Rgb inverse;
};

TEST(Palette, ColourWordsAndTheirInverses) {
    const ColourCase cases[] = {
        {0x0EEE, {56, 56, 56}, {7, 7, 7}},
        {0x0000, {0, 0, 0}, {63, 63, 63}},
        {0x000E, {56, 0, 0}, {7, 63, 63}},
        {0x00E0, {0, 56, 0}, {63, 7, 63}},
        {0x0E00, {0, 0, 56}, {63, 63, 7}},
        {0x0246, {24, 16, 8}, {39, 47, 55}},
        // Bits outside the three components are ignored.
        {0xF111, {0, 0, 0}, {63, 63, 63}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.word);
        const Rgb got = convert_colour_word(c.word);
        EXPECT_EQ(got, c.colour);
        EXPECT_EQ(convert_colour(uint8_t(c.word >> 8), uint8_t(c.word)), c.colour);
        EXPECT_EQ(invert_colour(got), c.inverse);
    }
}

TEST(Palette, LayoutPutsEachTableWhereTheFrameExpectsIt) {
    const Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    const Palette& p = doc.graphics.palette;
    auto theme = [](int i) { return convert_colour_word(fixture::theme_colour_word(i)); };
    // Pixel value v of a theme pattern shows theme colour v - 1; 0 the background.
    EXPECT_EQ(p[0], theme(15));
    for (int v = 1; v <= 15; ++v) EXPECT_EQ(p[size_t(v)], theme(v - 1)) << v;
    for (size_t i : {16u, 32u, 48u, 144u}) EXPECT_EQ(p[i], theme(15)) << i;
    EXPECT_EQ(p[24], theme(16));
    EXPECT_EQ(p[25], theme(17));
    for (int i = 27; i <= 31; ++i) EXPECT_EQ(p[size_t(i)], theme(i - 9)) << i;
    // Index + 64 is the inverted twin of indices 0 to 31 that are set.
    for (int i = 0; i < 32; ++i) {
        if (palette_entry_is_set(i)) {
            EXPECT_TRUE(palette_entry_is_set(i + 64)) << i;
            EXPECT_EQ(p[size_t(i + 64)], invert_colour(p[size_t(i)])) << i;
        }
    }
    EXPECT_EQ(p[128], (Rgb{0, 0, 0}));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p[size_t(129 + i)], convert_colour_word(fixture::resource_palette1_word(i))) << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p[size_t(145 + i)], convert_colour_word(fixture::resource_palette2_word(i))) << i;
}

TEST(Palette, EntriesNotSetKeepTheDefaultPalette) {
    const Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    int set = 0;
    for (int i = 0; i < 256; ++i) {
        if (palette_entry_is_set(i))
            ++set;
        else
            EXPECT_EQ(doc.graphics.palette[size_t(i)], default_palette()[size_t(i)]) << i;
    }
    // 24 entries in 0 to 31, their 24 twins at + 64, the backgrounds 32, 48, 96 and 112, and 29
    // entries from 128 to 156 make 81.
    EXPECT_EQ(set, 81);
    for (int i : {26, 90, 17, 33, 127, 157, 255}) EXPECT_FALSE(palette_entry_is_set(i)) << i;
    EXPECT_EQ(doc.graphics.palette[255], (Rgb{63, 63, 63}));  // outlines and frames
}

TEST(Palette, PureBlueBackgroundFillsEveryBackgroundEntry) {
    Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    // Theme colour 15 is the first word of the second colour block.
    doc.graphics.theme.colours[15] = 0x0E00;
    // Loading has already filled the palette, so a changed theme word shows only after building it
    // again.
    build_palette(doc.graphics);
    for (size_t i : {0u, 16u, 32u, 48u, 144u}) EXPECT_EQ(doc.graphics.palette[i], (Rgb{0, 0, 56})) << i;
    for (size_t i : {64u, 80u, 96u, 112u}) EXPECT_EQ(doc.graphics.palette[i], (Rgb{63, 63, 7})) << i;
}

}  // namespace
