// Regions: Shift + left drag selects, Ctrl+C, Ctrl+X and Ctrl+V copy, cut
// and paste tiles with their block entries, each cut or paste one edit step.
#include "editor/core/tools/regions/region.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// A 2 x 2-screen map (40 x 28 squares) whose square i holds tile i mod 256,
// with blocks at (3, 3) and (4, 4).
Document tiled() {
    Document doc = fixture::load_document(fixture::make_map(2, 2, 1));
    doc.view.help_shown = 0;
    fixture::put_block(doc, 3, 3, 0x81, 1, 2, 3, 4);
    fixture::put_block(doc, 4, 4, 0xC5, 9);
    return doc;
}

uint8_t tile_at(const Document& doc, int x, int y) { return doc.map.file.tiles[doc.map.square_index(x, y)]; }

bool same_square(const Document& a, int ax, int ay, const Document& b, int bx, int by) {
    return tile_at(a, ax, ay) == tile_at(b, bx, by) &&
           std::memcmp(block_of(a, ax, ay), block_of(b, bx, by), BLOCK_ENTRY_BYTES) == 0;
}

// Selects from view square (x0, y0) to (x1, y1) with a Shift press.
void select(Session& s, int x0, int y0, int x1, int y1) {
    s.frames(3, Session::at_square(x0, y0).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(x1, y1).button());
    s.frame(Session::at_square(x1, y1));
}

void ctrl(Session& s, Key k) { s.frame(Input().keys({Key::LCtrl, k})); }

TEST(Region, ShiftDragSelectsWithoutDrawingOrDraggingAndIsOutlined) {
    Document doc = tiled();
    doc.map.file.start_x = 56;  // the start object stands above square (3, 11)
    doc.map.file.start_y = 176;
    Session s(std::move(doc));
    s.tap(Key::L);  // a drawing mode with a brush: a plain drag would draw
    const Document before = s.doc;
    select(s, 3, 10, 5, 12);  // pressed on the start object
    select(s, 5, 12, 3, 10);  // and from the other corner
    const SquareRect r = selected_region(s.doc.region);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 12);
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks) << "no blocks drawn";
    EXPECT_EQ(s.doc.map.file.start_x, 56) << "no object dragged";
    EXPECT_EQ(undo_steps(s.doc.history), 0);

    s.frame(Session::at_square(20, 20));
    // The outline runs along the region's edge pixels: (48, 160) to (95, 207).
    for (int x : {48, 70, 95}) {
        EXPECT_EQ(s.back.at(x, 160), 255) << x;
        EXPECT_EQ(s.back.at(x, 207), 255) << x;
    }
    for (int y : {160, 180, 207}) {
        EXPECT_EQ(s.back.at(48, y), 255) << y;
        EXPECT_EQ(s.back.at(95, y), 255) << y;
    }
}

TEST(Region, APlainPressInTheMapDropsTheSelection) {
    Session s(tiled());
    s.frame(Session::at_square(20, 20));
    const Canvas plain = s.back;
    select(s, 3, 10, 5, 12);
    s.frame(Session::at_square(20, 20));
    EXPECT_NE(s.back.pixels, plain.pixels);
    s.frames(2, Session::at_square(20, 20).button());
    s.frames(2, Session::at_square(20, 20));
    EXPECT_EQ(s.doc.region.shown, 0);
    EXPECT_EQ(s.back.pixels, plain.pixels);
    ctrl(s, Key::C);
    EXPECT_EQ(s.doc.clipboard.columns, 0) << "nothing selected, nothing copied";
}

TEST(Region, CopyThenPasteTakesTilesAndBlocksAsOneStep) {
    Session s(tiled());
    select(s, 2, 2, 4, 4);
    ctrl(s, Key::C);
    const Document before = s.doc;
    s.frame(Session::at_square(10, 5));
    s.frames(4, Input().keys({Key::LCtrl, Key::V}));  // held: pastes once
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(same_square(s.doc, 10 + x, 5 + y, before, 2 + x, 2 + y)) << x << ", " << y;
    EXPECT_TRUE(same_square(s.doc, 13, 5, before, 13, 5)) << "nothing right of the copy changes";
    EXPECT_TRUE(same_square(s.doc, 10, 8, before, 10, 8)) << "nothing below the copy changes";
    EXPECT_EQ(block_of(s.doc, 11, 6)[0], 0x81);
    EXPECT_EQ(block_of(s.doc, 11, 6)[4], 4);

    // Pasted again over the blocks: the empty squares of the copy empty them.
    s.frame(Session::at_square(3, 3));
    ctrl(s, Key::V);
    EXPECT_EQ(block_of(s.doc, 3, 3)[0], 0) << "the copy's empty corner square";
    EXPECT_EQ(block_of(s.doc, 4, 4)[0], 0x81);
    EXPECT_EQ(block_of(s.doc, 5, 5)[0], 0xC5);
    s.tap(Key::U);
    s.frame();
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles);
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks);
}

TEST(Region, CutClearsTilesAndBlocksAsOneStep) {
    Session s(tiled());
    select(s, 3, 3, 4, 4);
    const Document before = s.doc;
    ctrl(s, Key::X);
    for (int y = 3; y <= 4; ++y)
        for (int x = 3; x <= 4; ++x) {
            EXPECT_EQ(tile_at(s.doc, x, y), 0);
            EXPECT_EQ(block_of(s.doc, x, y)[0], 0);
        }
    EXPECT_EQ(tile_at(s.doc, 5, 4), tile_at(before, 5, 4));
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.frame(Session::at_square(20, 20));
    ctrl(s, Key::V);
    EXPECT_TRUE(same_square(s.doc, 20, 20, before, 3, 3)) << "the cut squares are on the clipboard";
    EXPECT_TRUE(same_square(s.doc, 21, 21, before, 4, 4));
    s.tap(Key::U);
    s.frame();
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles);
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks);
}

TEST(Region, PasteIsClippedAtTheMapsEdges) {
    Document doc = tiled();
    doc.view.camera_x = 10;  // the view's last column is map column 39
    doc.view.camera_y = 0;
    Session s(std::move(doc));
    select(s, 0, 0, 3, 2);  // map squares (10, 0) to (13, 2)
    ctrl(s, Key::C);
    const Document before = s.doc;
    s.doc.view.camera_y = 2;  // the view's last row is map row 27
    s.frame(Session::at_square(28, 24));  // map square (38, 26)
    ASSERT_EQ(s.doc.view.cursor_x, 38);
    ASSERT_EQ(s.doc.view.cursor_y, 26);
    ctrl(s, Key::V);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_TRUE(same_square(s.doc, 38 + x, 26 + y, before, 10 + x, y)) << x << ", " << y;
    EXPECT_TRUE(same_square(s.doc, 37, 26, before, 37, 26));
    EXPECT_TRUE(same_square(s.doc, 0, 27, before, 0, 27)) << "the copy does not wrap to the next row";
    EXPECT_EQ(undo_steps(s.doc.history), 1);
}

TEST(Region, NothingWithoutASelectionOrACopyAndCtrlTakesThePlainKeys) {
    Session s(tiled());
    s.frame(Session::at_square(3, 3));
    const Document before = s.doc;
    ctrl(s, Key::V);
    ctrl(s, Key::X);
    ctrl(s, Key::C);
    s.frame(Input().keys({Key::LCtrl, Key::P}));
    s.frames(3, Input().keys({Key::RCtrl, Key::Right}));
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles);
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks);
    EXPECT_EQ(s.doc.input.tile_brush.copied, before.input.tile_brush.copied) << "Ctrl C is not the tile copy";
    EXPECT_EQ(s.doc.clipboard.columns, 0);
    EXPECT_EQ(s.doc.view.camera_x, 1) << "Ctrl + a held arrow steps once";
    EXPECT_EQ(undo_steps(s.doc.history), 0);
}

}  // namespace
