/*
 * Draws the HUD and the side panel on an empty canvas and reads the result back cell by cell. One
 * shared document supplies values that are easy to recognise on screen, and small helpers turn
 * expected text into glyph numbers and compare the cells. The HUD tests cover labels, hexadecimal
 * values and the date line; the side panel tests cover its border, the cut-off paths and the block
 * palette.
 */
#include "editor/core/draw/hud.h"

#include <gtest/gtest.h>

#include "editor/core/draw/side_panel.h"
#include "tests/support/editor_fixtures.h"

namespace {

using fixture::cell_shows_glyph;

constexpr uint8_t LABEL = 0x93;  // colour base 0x80 after its replacement
constexpr uint8_t VALUE = 0x97;  // 0x7C after its replacement

// Glyph number of a character: letters from 0, the star 26, digits 1 to 9 from 27, zero 36 after
// the nine, the point 37. '5' gives 27 + 4 = 31. Anything else, lower case included, gives the
// fill glyph 44, so expected text is written in capitals.
unsigned g(char c) {
    if (c >= 'A' && c <= 'Z') return unsigned(c - 'A');
    if (c == '0') return 36;
    if (c >= '1' && c <= '9') return unsigned(27 + c - '1');
    if (c == '.') return 37;
    if (c == '*') return 26;
    return 44;
}

// True when the text's cells from (x, y) show its glyphs.
bool shows(const Canvas& canvas, const char* text, int x, int y, uint8_t base, int rows = 8) {
    // Cells are 8 pixels apart, and the last argument limits how many lines of each are compared.
    for (int k = 0; text[k]; ++k)
        if (!cell_shows_glyph(canvas, g(text[k]), x + 8 * k, y, base, rows)) return false;
    return true;
}

Document hud_doc() {
    // 3 by 2 screens give the 6 shown as SCREENS, and a width of 60 squares.
    Document doc = fixture::load_document(fixture::make_map(3, 2, 1));
    doc.view.cursor_x = 0x2B;
    doc.view.cursor_y = 4;
    doc.view.camera_x = 0x1F;
    doc.view.camera_y = 2;
    doc.input.tile_brush.copied = 0x5A;
    // Only the number of entries matters: 100 appears as 0064.
    doc.history.undo.resize(100);
    return doc;
}

TEST(Hud, LabelsEndOneCellBeforeTheirValues) {
    const Document doc = hud_doc();
    Canvas back(640, 480);
    draw_hud(doc.map, doc.graphics, doc.view, doc.input.tile_brush, doc.history, back);
    // 8 cells from 24 end at 88; one blank cell later the value starts at 96. Four digits take 32
    // pixels, so the second value starts at 128.
    EXPECT_TRUE(shows(back, "GRID POS", 24, 16, LABEL));
    EXPECT_TRUE(shows(back, "002B", 96, 16, VALUE));
    EXPECT_TRUE(shows(back, "0004", 128, 16, VALUE));
    EXPECT_TRUE(shows(back, "CAM POS", 32, 28, LABEL));
    EXPECT_TRUE(shows(back, "001F", 96, 28, VALUE));
    EXPECT_TRUE(shows(back, "0002", 128, 28, VALUE));
    EXPECT_TRUE(shows(back, "TILE", 56, 40, LABEL));
    // Tile of square (0x2B, 4) of a 60-column map: (4 * 60 + 43) mod 256 = 0x1B.
    EXPECT_TRUE(shows(back, "001B", 96, 40, VALUE));
    EXPECT_TRUE(shows(back, "CLIPBOARD", 344, 16, LABEL));
    EXPECT_TRUE(shows(back, "005A", 424, 16, VALUE));
    EXPECT_TRUE(shows(back, "UNDO", 384, 28, LABEL));
    EXPECT_TRUE(shows(back, "0064", 424, 28, VALUE));
    EXPECT_TRUE(shows(back, "SCREENS", 360, 40, LABEL));
    EXPECT_TRUE(shows(back, "0006", 424, 40, VALUE));
    EXPECT_TRUE(shows(back, "FEB 10 2010", 196, 448, VALUE));
    // The HUD must stay out of the right 160 columns, where the side panel goes.
    EXPECT_TRUE(fixture::area_is(back, 480, 0, 160, 480, 0));
}

TEST(Hud, BuildDateInThe400LineMode) {
    Document doc = hud_doc();
    doc.view.set_screen_size(640, 400);
    Canvas back(640, 400);
    draw_hud(doc.map, doc.graphics, doc.view, doc.input.tile_brush, doc.history, back);
    // The line moves up by the 80 lines the mode lacks and stays 32 above the bottom: 448 of 480,
    // 368 of 400.
    EXPECT_TRUE(shows(back, "FEB 10 2010", 196, 368, VALUE));
}

TEST(SidePanel, BorderAndBackground) {
    Document doc = hud_doc();
    doc.map.path = "";
    doc.graphics.theme_path = "";
    Canvas back(640, 480);
    draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
    for (int y = 0; y < 480; ++y) {
        EXPECT_EQ(back.at(480, y), 255) << y;
        EXPECT_EQ(back.at(639, y), 255) << y;
    }
    for (int x = 480; x < 640; ++x) {
        EXPECT_EQ(back.at(x, 0), 255) << x;
        EXPECT_EQ(back.at(x, 479), 255) << x;
    }
    EXPECT_TRUE(fixture::area_is(back, 481, 1, 158, 100, 0x8C));
    EXPECT_TRUE(fixture::area_is(back, 481, 400, 158, 79, 0x8C));
    EXPECT_TRUE(fixture::area_is(back, 0, 0, 480, 480, 0));
}

TEST(SidePanel, PathsShowTheirFirst19Characters) {
    Document doc = hud_doc();
    doc.map.path = "map0a.zvm";
    doc.graphics.theme_path = "ABCDEFGHIJKLMNOPQRSTUV";
    Canvas back(640, 480);
    draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
    // Lower case letters in a path are shown with the capital glyphs.
    EXPECT_TRUE(shows(back, "MAP0A.ZVM", 488, 16, VALUE));
    // 19 cells from 488 end at 640, so the last one covers pixels 632 to 639.
    EXPECT_TRUE(shows(back, "ABCDEFGHIJKLMNOPQRS", 488, 28, VALUE));  // the 19th covers the border
    EXPECT_EQ(back.at(639, 40), 255);                                  // "T" is not drawn
}

TEST(SidePanel, BlockPaletteEntries) {
    Document doc = hud_doc();
    // Two entries in other states, so that the colour of all three states is checked.
    doc.input.blocks.palette_states[3] = 1;
    doc.input.blocks.palette_states[5] = 2;
    Canvas back(640, 480);
    draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const int y = 120 + 20 * i;
        // State 0 has the replaced label colour, while states 1 and 2 give 0x81 and 0x82.
        const uint8_t base = doc.input.blocks.palette_states[i] == 0 ? 0x93 : uint8_t(0x80 + doc.input.blocks.palette_states[i]);
        // Name over a box of 15 tall fill cells.
        const char* name = BLOCK_PALETTE[i].name;
        int len = 0;
        while (name[len]) ++len;
        EXPECT_TRUE(cell_shows_glyph(back, g(name[0]), 505, y, base));
        EXPECT_TRUE(cell_shows_glyph(back, 44, 505, y + 8, base));
        // The name line is filled up to 15 cells, which end at 505 + 120 = 625, just before the
        // frame at 626.
        for (int k = len; k < 15; ++k) {
            EXPECT_TRUE(cell_shows_glyph(back, 44, 505 + 8 * k, y, base)) << k;
            EXPECT_TRUE(cell_shows_glyph(back, 44, 505 + 8 * k, y + 8, base)) << k;
        }
        // The picture, opaque.
        for (int k = 0; k < 4; ++k)
            for (int py = 0; py < 8; ++py)
                for (int px = 0; px < 8; ++px)
                    ASSERT_EQ(back.at(488 + (k & 1) * 8 + px, y + (k >> 1) * 8 + py),
                              fixture::resource_pixel(BLOCK_PALETTE[i].picture[k], px, py));
        // The frame: columns 486 and 626, rows y - 2 and y + 17.
        for (int x = 486; x <= 626; ++x) {
            ASSERT_EQ(back.at(x, y - 2), 255) << x;
            ASSERT_EQ(back.at(x, y + 17), 255) << x;
        }
        // The frame is 20 lines high, the same as the step between entries, so neighbouring frames
        // touch without sharing a line.
        for (int yy = y - 2; yy <= y + 17; ++yy) {
            ASSERT_EQ(back.at(486, yy), 255) << yy;
            ASSERT_EQ(back.at(626, yy), 255) << yy;
        }
        // Just outside the frame on both sides, then just inside its corner: the border is one
        // pixel thick and the gap to the picture keeps the background.
        EXPECT_EQ(back.at(485, y), 0x8C);
        EXPECT_EQ(back.at(627, y), 0x8C);
        EXPECT_EQ(back.at(487, y - 1), 0x8C);
    }
}

}  // namespace
