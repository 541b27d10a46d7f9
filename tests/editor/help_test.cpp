/*
 * Draws the help screen and compares it pixel by pixel with the expected rows, each drawn alone on
 * a second canvas by the normal text routine. The box is checked for its place in the 480 and 400
 * line modes, for its title and key rows, and for leaving everything around it as it was. A second
 * test looks at single cells to show that blanks are drawn as solid fill glyphs.
 */
#include "editor/core/draw/help.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/core/draw/text.h"
#include "tests/support/editor_fixtures.h"

namespace {

// One entry for each key row, in screen order. The texts are shorter than a row and are padded to
// 62 cells before they are compared; the empty first and last entries become solid bars.
const char* const ROWS[] = {
    "",
    " Arrows             navigate across the map",
    " Plus, Minus        increase, decrease tile, block value by 1",
    " Asterisk, Slash    increase, decrease tile by 16",
    " Open, Close Brace  move block property selector",
    " L                  linear block drawing mode - default",
    " R                  rectangular block drawing mode",
    " C                  copy tile under the cursor",
    " P                  paste tile",
    " Insert             insert new block",
    " Delete             set tile value to 0, delete block",
    " U                  undo, up to 100 times",
    " S                  save changes",
    " F1                 help",
    " F4                 full screen",
    " F8                 hide objects",
    " F9                 hide blocks",
    " F10                holographic view",
    " F11                hide HUD",
    " F12                take a screen shot, saved as DUMP.BMP",
    " Esc                quit",
    "",
};

// The pixels of one text row drawn alone at (x, y) with line height 12.
Canvas row_alone(const Document& doc, const std::string& text, int x, int y, int base) {
    // The canvas has the size of the view, so a row keeps its real coordinates and can be compared
    // in place.
    Canvas c(doc.view.screen_width, doc.view.screen_height);
    draw_text(doc.graphics, doc.view, c, TEXT_SCREEN, x, y, 12, base, text.c_str());
    return c;
}

// Compares the same rectangle on both canvases; the right and bottom limits are not included.
bool band_equal(const Canvas& a, const Canvas& b, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (a.at(i, j) != b.at(i, j)) return false;
    return true;
}

struct Geometry {
    uint16_t height;
    // Expected top left corner of the box. Across, 62 cells of 8 pixels make 496, and (640 - 496)
    // / 2 = 72. The mode with 80 lines fewer has the box 40 lines higher.
    int x0, y0;
};

TEST(Help, BoxGeometryAndRowsInBothModes) {
    for (const Geometry& geo : {Geometry{480, 72, 96}, Geometry{400, 72, 56}}) {
        SCOPED_TRACE(geo.height);
        Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
        doc.view.set_screen_size(640, geo.height);
        EXPECT_EQ(help_x0(doc.view), geo.x0);
        EXPECT_EQ(help_y0(doc.view), geo.y0);
        Canvas back(640, geo.height);
        // A colour other than the cleared 0 makes pixels that the help screen leaves alone easy to
        // recognise.
        back.clear(7);
        draw_help(doc.graphics, doc.view, back);
        const int x0 = geo.x0, y0 = geo.y0;

        // Title rows: 23 cells, the date from cell 11 of the second.
        EXPECT_TRUE(band_equal(back, row_alone(doc, " T-W, by Quillanemoor  ", x0, y0, 0x81), x0, y0, 184, 12));
        const Canvas title2 = row_alone(doc, " Tessrin - Feb 10 2010 ", x0, y0 + 12, 0x81);
        EXPECT_TRUE(band_equal(back, title2, x0, y0 + 12, 184, 12));
        // The titles are 23 cells wide, 184 pixels, so the rest of their two rows must still show
        // the background.
        EXPECT_TRUE(fixture::area_is(back, x0 + 184, y0, 496 - 184, 24, 7));
        // The map shows between the titles and the key list.
        EXPECT_TRUE(fixture::area_is(back, x0, y0 + 24, 496, 24, 7));

        // 22 key rows of 62 cells, 12 lines apart, from y0 + 48.
        for (int r = 0; r < 22; ++r) {
            std::string text = ROWS[r];
            // Without the padding the row drawn alone would end with its text and miss the fill
            // behind it.
            text.resize(62, ' ');
            const int y = y0 + 48 + 12 * r;
            EXPECT_TRUE(band_equal(back, row_alone(doc, text, x0, y, 0x80), x0, y, 496, 12)) << "row " << r;
        }
        // Nothing left of, right of or below the box.
        EXPECT_TRUE(fixture::area_is(back, 0, 0, x0, geo.height, 7));
        EXPECT_TRUE(fixture::area_is(back, x0 + 496, 0, 640 - x0 - 496, geo.height, 7));
        // The key rows end at 48 + 22 * 12 = 312 lines below the top of the box.
        EXPECT_TRUE(fixture::area_is(back, x0, y0 + 312, 496, geo.height - y0 - 312, 7));
        EXPECT_TRUE(fixture::area_is(back, 0, 0, 640, y0, 7));
        // The last row is a solid bar of fill glyphs.
        EXPECT_TRUE(fixture::cell_shows_glyph(back, 44, x0 + 488, y0 + 300, 0x93));
    }
}

TEST(Help, KeyRowsAreFillGlyphsBehindTheWords) {
    Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    Canvas back(640, 480);
    draw_help(doc.graphics, doc.view, back);
    // Row 19: "DUMP.BMP" ends at cell 56; cells 57 to 61 are padding.
    const int y = 96 + 48 + 12 * 19;
    // DUMP takes cells 49 to 52, so the point is in cell 53. Letter glyphs count from A, 37 is the
    // point and 44 the fill.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'D' - 'A', 72 + 8 * 49, y, 0x93));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 37, 72 + 8 * 53, y, 0x93));
    for (int k = 57; k < 62; ++k) EXPECT_TRUE(fixture::cell_shows_glyph(back, 44, 72 + 8 * k, y, 0x93)) << k;
    // A glyph is 8 lines high and a row 12, so the last 4 lines repeat the top of the fill glyph.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 44, 72, y + 8, 0x93, 4));
}

}  // namespace
