/*
 * Draws short strings into a fresh canvas and compares its cells with the glyphs of a fixture
 * document's graphics. The tests fix the rules of draw_text one at a time: which glyph a character
 * gets, how the colour base is replaced, how the pen moves, and where cells are clipped. draw_hex
 * is then held to the picture that draw_text gives for the same digits.
 */
#include "editor/core/draw/text.h"

#include <gtest/gtest.h>

#include "tests/support/editor_fixtures.h"

namespace {

using fixture::cell_shows_glyph;

Document text_doc() { return fixture::load_document(fixture::make_map(1, 1, 1)); }

struct GlyphCase {
    char c;
    unsigned glyph;
};

// Both cases of a letter share one glyph, and so do the asterisk and the hyphen. The digits run
// from 1 at glyph 27 to 9 at 35, with 0 after them at 36, so a glyph can't be had by subtracting
// '0'.
TEST(Text, CharactersMapToTheirGlyphs) {
    const GlyphCase cases[] = {
        {'A', 0},   {'Z', 25},  {'a', 0},   {'m', 12},  {'z', 25},  {'*', 26}, {'-', 26}, {'1', 27},
        {'9', 35},  {'0', 36},  {'.', 37},  {'\'', 38}, {',', 39},  {'!', 40}, {'?', 41}, {' ', 44},
    };
    const Document doc = text_doc();
    for (const GlyphCase& c : cases) {
        Canvas canvas(640, 480);
        // draw_text reads up to a terminating zero, so a single character needs a string of two
        // bytes.
        const char text[2] = {c.c, '\0'};
        draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 16, 24, 8, 0x10, text);
        EXPECT_TRUE(cell_shows_glyph(canvas, c.glyph, 16, 24, 0x10)) << c.c;
    }
}

TEST(Text, CharactersWithoutGlyphKeepTheirCell) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    canvas.clear(3);
    // The colon and the backslash have no glyph, yet each still moves the pen by 8. B therefore
    // lands at x = 24, and the 16 columns between keep the fill value 3.
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 0, 0, 8, 0x10, "A:\\B");
    EXPECT_TRUE(cell_shows_glyph(canvas, 0, 0, 0, 0x10));
    EXPECT_TRUE(fixture::area_is(canvas, 8, 0, 16, 8, 3));
    EXPECT_TRUE(cell_shows_glyph(canvas, 1, 24, 0, 0x10));
}

TEST(Text, ColourBasesReplacedBeforeUse) {
    const Document doc = text_doc();
    // Just 0x80 and 0x7C are swapped for another base here; 0x81 and 0x82, right beside 0x80, must
    // come through unchanged.
    const std::pair<int, uint8_t> cases[] = {{0x80, 0x93}, {0x7C, 0x97}, {0x81, 0x81}, {0x82, 0x82}, {0x00, 0x00}};
    for (auto [given, used] : cases) {
        Canvas canvas(640, 480);
        draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 0, 0, 8, given, "K");
        EXPECT_TRUE(cell_shows_glyph(canvas, 10, 0, 0, used)) << given;
    }
}

TEST(Text, PixelValuesWrapAboveIndex255) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    // With the base 0xF8, which is 248, a glyph pixel of 8 or more passes 255 and must wrap to the
    // low indices: 248 + 8 gives 0.
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 0, 0, 8, 0xF8, "Q");
    EXPECT_TRUE(cell_shows_glyph(canvas, 16, 0, 0, 0xF8));
}

TEST(Text, LineFeedStartsTheNextLineAtTheOrigin) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    // The line height of 12 puts the second line at 10 + 12 = 22, and x goes back to the starting
    // 40, not to 0.
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 40, 10, 12, 0x10, "AB\nC");
    EXPECT_TRUE(cell_shows_glyph(canvas, 0, 40, 10, 0x10));
    EXPECT_TRUE(cell_shows_glyph(canvas, 1, 48, 10, 0x10));
    EXPECT_TRUE(cell_shows_glyph(canvas, 2, 40, 22, 0x10));
}

TEST(Text, CopyrightPairTakesTheNextCell) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    // The sign fills two cells with glyphs 42 and 43 and uses up the character after it, so the 1
    // lands at x = 16. The X also ends the hex escape; a hex digit in its place would be read as
    // part of it.
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 0, 0, 8, 0x10, "\xA9X1");
    EXPECT_TRUE(cell_shows_glyph(canvas, 42, 0, 0, 0x10));
    EXPECT_TRUE(cell_shows_glyph(canvas, 43, 8, 0, 0x10));  // in place of "X"
    EXPECT_TRUE(cell_shows_glyph(canvas, 27, 16, 0, 0x10));

    Canvas end(640, 480);
    end.clear(5);
    // With the sign as the last character there is no next one to replace: the first half is
    // drawn, and the cell at x = 16 keeps the fill.
    draw_text(doc.graphics, doc.view, end, TEXT_SCREEN, 0, 0, 8, 0x10, "B\xA9");
    EXPECT_TRUE(cell_shows_glyph(end, 42, 8, 0, 0x10));
    EXPECT_TRUE(fixture::area_is(end, 16, 0, 8, 8, 5));
}

TEST(Text, TallLinesFillBelowTheGlyph) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    // A line height of 16 leaves 8 rows under the 8-row glyph. They are filled with glyph 44, the
    // one the space uses, and row 24, the first below the line, stays 0.
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 8, 8, 16, 0x20, "W");
    EXPECT_TRUE(cell_shows_glyph(canvas, 22, 8, 8, 0x20));
    EXPECT_TRUE(cell_shows_glyph(canvas, 44, 8, 16, 0x20));
    EXPECT_EQ(canvas.at(8, 24), 0);

    Canvas twelve(640, 480);
    draw_text(doc.graphics, doc.view, twelve, TEXT_SCREEN, 0, 0, 12, 0x20, "W");
    // With a height of 12 just 4 rows are left to fill, hence the row count passed as the last
    // argument.
    EXPECT_TRUE(cell_shows_glyph(twelve, 44, 0, 8, 0x20, 4));
    EXPECT_EQ(twelve.at(0, 12), 0);
}

TEST(Text, TallLinesStopAtTheScreenBottom) {
    const Document doc = text_doc();
    Canvas canvas(640, 480);
    draw_text(doc.graphics, doc.view, canvas, TEXT_SCREEN, 0, 468, 16, 0x20, "W");
    EXPECT_TRUE(cell_shows_glyph(canvas, 22, 0, 468, 0x20));
    EXPECT_TRUE(cell_shows_glyph(canvas, 44, 0, 476, 0x20, 4));  // rows 476 to 479 only
}

// One string of five cells and the part of it that must survive clipping. x and y are given in the
// mode's own coordinates, while first_drawn_x is a column of the whole canvas.
struct ClipCase {
    const char* what;
    int mode;
    int x, y;
    int first_drawn_x;  // -1: nothing drawn
    int cells_drawn;
};

TEST(Text, WholeCellClippingPerTextMode) {
    // A cell is drawn whole or not at all. From x = -4 the first cell is dropped and the next
    // starts at 4; from panel column 130 the cells at 610, 618 and 626 fit, but the one at 634
    // would end past column 640. Vertically, 472 + 8 just reaches 480, and 473 draws nothing.
    const ClipCase cases[] = {
        {"map view, left edge", TEXT_MAP_VIEW, -16, 0, 0, 3},
        {"map view, half cell left", TEXT_MAP_VIEW, -4, 0, 4, 4},
        {"map view, right edge", TEXT_MAP_VIEW, 448, 0, 448, 4},
        {"map view, bottom", TEXT_MAP_VIEW, 0, 473, -1, 0},
        {"map view, last row", TEXT_MAP_VIEW, 0, 472, 0, 5},
        {"map view, above", TEXT_MAP_VIEW, 0, -1, -1, 0},
        {"screen, right edge", TEXT_SCREEN, 608, 0, 608, 4},
        {"screen, past the view", TEXT_SCREEN, 470, 0, 470, 5},
        {"side panel origin", TEXT_SIDE_PANEL, 0, 0, 480, 5},
        {"side panel, left of it", TEXT_SIDE_PANEL, -16, 0, 480, 3},
        {"side panel, right edge", TEXT_SIDE_PANEL, 130, 0, 610, 3},
    };
    const Document doc = text_doc();
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(640, 480);
        canvas.clear(250);
        draw_text(doc.graphics, doc.view, canvas, c.mode, c.x, c.y, 8, 0x10, "HHHHH");
        int drawn = 0;
        int first = -1;
        // Side panel text counts x from column 480, so the expected cells are shifted by that
        // much.
        const int x0 = c.x + (c.mode == TEXT_SIDE_PANEL ? 480 : 0);
        for (int k = 0; k < 5; ++k)
            if (cell_shows_glyph(canvas, 7, x0 + 8 * k, c.y, 0x10)) {
                ++drawn;
                if (first < 0) first = x0 + 8 * k;
            }
        EXPECT_EQ(drawn, c.cells_drawn);
        EXPECT_EQ(first, c.first_drawn_x);
        // Every pixel not in a drawn cell is untouched.
        int touched = 0;
        for (uint8_t v : canvas.pixels) touched += v != 250;
        // A drawn cell has 64 pixels, so a higher count means that part of a clipped cell leaked
        // out. It is an upper bound because a drawn pixel could itself be 250.
        EXPECT_LE(touched, drawn * 64);
    }
}

TEST(Text, HexDigitsOfTheLow16Bits) {
    const std::pair<uint32_t, const char*> cases[] = {
        {2623, "0A3F"}, {65536, "0000"}, {0, "0000"}, {0xFFFF, "FFFF"}, {0x12345, "2345"}, {0xBEEF, "BEEF"}};
    const Document doc = text_doc();
    for (auto [value, digits] : cases) {
        Canvas got(640, 480), want(640, 480);
        draw_hex(doc.graphics, doc.view, got, TEXT_MAP_VIEW, value, 96, 16);
        // draw_text swaps the base 0x7C for 0x97, which is why the single digits further down are
        // looked for with 0x97.
        draw_text(doc.graphics, doc.view, want, TEXT_MAP_VIEW, 96, 16, 8, 0x7C, digits);
        EXPECT_EQ(got.pixels, want.pixels) << digits;
    }
    Canvas a(640, 480);
    draw_hex(doc.graphics, doc.view, a, TEXT_SCREEN, 2623, 0, 0);
    EXPECT_TRUE(cell_shows_glyph(a, 36, 0, 0, 0x97));   // 0
    EXPECT_TRUE(cell_shows_glyph(a, 0, 8, 0, 0x97));    // A
    EXPECT_TRUE(cell_shows_glyph(a, 29, 16, 0, 0x97));  // 3
    EXPECT_TRUE(cell_shows_glyph(a, 5, 24, 0, 0x97));   // F
}

TEST(Text, LowerCasePathDrawnInCapitals) {
    const Document doc = text_doc();
    Canvas lower(640, 480), upper(640, 480);
    draw_text(doc.graphics, doc.view, lower, TEXT_SIDE_PANEL, 8, 16, 8, 0x7C, "map0a.zvm");
    draw_text(doc.graphics, doc.view, upper, TEXT_SIDE_PANEL, 8, 16, 8, 0x7C, "MAP0A.ZVM");
    EXPECT_EQ(lower.pixels, upper.pixels);
}

}  // namespace
