/*
 * Tests how blocks are drawn on the map, from the squares a drag covers to the bytes it leaves in
 * the document. The geometry functions are called directly; the rest runs through a Session, which
 * feeds the editor one Input per frame and keeps its state in s.doc. A drawing needs a brush with
 * a mode, chosen in the palette or with L or R, then a press that sets an anchor and a release
 * that writes the squares. The order and number of frames matter, because hover, press and anchor
 * states change from frame to frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/draw/side_panel.h"
#include "tests/support/editor_session.h"

namespace {

// Gives a braced list a type. The parentheses of the call also keep its commas from splitting the
// arguments of EXPECT_EQ.
std::vector<Square> sq(std::initializer_list<Square> l) { return l; }

// The line takes one square per step along its longer axis and rounds the other coordinate. From
// (0, 0) to (1, 3), row 1 is at x = 0.33 and gives 0, row 2 is at 0.67 and gives 1. A tie goes to
// the side of the end square: halfway from (0, 0) to (2, 1) y is 0.5 and gives 1, but on the way
// back it gives 0. So a reversed drag may cover other squares.
TEST(BlockEdit, LineSquares) {
    struct Case {
        int ax, ay, cx, cy;
        std::vector<Square> want;
    } cases[] = {
        {5, 10, 8, 10, sq({{5, 10}, {6, 10}, {7, 10}, {8, 10}})},
        {5, 10, 5, 4, sq({{5, 10}, {5, 9}, {5, 8}, {5, 7}, {5, 6}, {5, 5}, {5, 4}})},
        {0, 0, 2, 1, sq({{0, 0}, {1, 1}, {2, 1}})},
        {0, 0, 1, 3, sq({{0, 0}, {0, 1}, {1, 2}, {1, 3}})},
        {4, 4, 4, 4, sq({{4, 4}})},
        {8, 10, 5, 10, sq({{8, 10}, {7, 10}, {6, 10}, {5, 10}})},
        {2, 1, 0, 0, sq({{2, 1}, {1, 0}, {0, 0}})},         // the first example reversed
        {3, 3, 0, 0, sq({{3, 3}, {2, 2}, {1, 1}, {0, 0}})},  // s = 1 is shallow
        {0, 3, 3, 0, sq({{0, 3}, {1, 2}, {2, 1}, {3, 0}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_squares(c.ax, c.ay, c.cx, c.cy), c.want)
            << "(" << c.ax << "," << c.ay << ") to (" << c.cx << "," << c.cy << ")";
}

// The 169 end squares around (6, 6) take in each direction, both shallow and steep, and the line
// of a single square. Neighbours may differ by 1 on both axes, so a diagonal step counts as
// unbroken.
TEST(BlockEdit, LineEndsAtBothSquaresAndIsUnbroken) {
    for (int cx = 0; cx <= 12; ++cx)
        for (int cy = 0; cy <= 12; ++cy) {
            const std::vector<Square> line = line_squares(6, 6, cx, cy);
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.front(), Square(6, 6));
            EXPECT_EQ(line.back(), Square(cx, cy));
            for (size_t i = 1; i < line.size(); ++i) {
                EXPECT_LE(std::abs(line[i].first - line[i - 1].first), 1);
                EXPECT_LE(std::abs(line[i].second - line[i - 1].second), 1);
            }
        }
}

TEST(BlockEdit, RectangleSquares) {
    // The corners come in reverse order, as from a drag up and to the left. Nine distinct squares
    // that all lie within 1 to 3 on both axes must be the whole 3 x 3 area; their order is left
    // open.
    const std::vector<Square> r = rectangle_squares(3, 3, 1, 1);
    EXPECT_EQ(std::set<Square>(r.begin(), r.end()).size(), 9u);
    for (const Square& s : r) {
        EXPECT_GE(s.first, 1);
        EXPECT_LE(s.first, 3);
        EXPECT_GE(s.second, 1);
        EXPECT_LE(s.second, 3);
    }
    EXPECT_EQ(rectangle_squares(2, 5, 2, 5), sq({{2, 5}}));
}

// Selects palette entry i with a press and a release inside its box.
void pick(Session& s, int entry) {
    // Entries are 20 pixels apart and the first box covers panel rows 119 to 138, so 125 + 20 *
    // entry lies 6 pixels below the top of its box.
    const Input on = Input().mouse(480 + 20, 125 + 20 * entry);
    s.frame(on);
    s.frames(2, Input(on).button());
    s.frames(2, on);  // the held flag clears at the end of the first
}

// The brush is 0x100 for line mode plus the block's type without its 0x80 bit. Type 8 has no
// palette entry, so from there on the index and the type differ: entry 8 is type 9 and entry 12 is
// type 0x10. Entry 13 gives 0x80 in the low byte, which is the delete brush.
TEST(BlockEdit, PaletteSelectsOnReleaseInsideThePressedEntry) {
    Session s(make_test_document(2, 2));
    pick(s, 3);
    EXPECT_EQ(s.doc.input.blocks.brush, 0x103) << "GHOST BLOCK in line mode";
    pick(s, 13);
    EXPECT_EQ(s.doc.input.blocks.brush, 0x180);
    pick(s, 12);
    EXPECT_EQ(s.doc.input.blocks.brush, 0x110);
    pick(s, 8);
    EXPECT_EQ(s.doc.input.blocks.brush, 0x109);
    EXPECT_FALSE(anchor_set(s.doc.input.blocks)) << "a press in the side panel sets no anchor";
}

// An entry's state is 0 away from the pointer, 1 hovered and 2 pressed. Leaving with the button
// down drops the press for good, so coming back after the release only hovers and the brush keeps
// its starting value 0.
TEST(BlockEdit, PaletteIgnoresAPressThatLeavesTheEntry) {
    Session s(make_test_document(2, 2));
    const Input entry2 = Input().mouse(480 + 20, 125 + 40);
    const Input outside = Input().mouse(480 + 20, 100);
    s.frame(entry2);
    s.frames(3, Input(entry2).button());
    EXPECT_EQ(s.doc.input.blocks.palette_states[2], 2) << "pressed";
    s.frames(2, Input(outside).button());
    EXPECT_EQ(s.doc.input.blocks.palette_states[2], 0);
    s.frames(2, outside);
    s.frames(2, entry2);
    EXPECT_EQ(s.doc.input.blocks.brush, 0);
    EXPECT_EQ(s.doc.input.blocks.palette_states[2], 1) << "hovered again, nothing selected";
}

// The first box spans x 7 to 147 and y 119 to 138, both ends included.
TEST(BlockEdit, HitBoxEdges) {
    struct Case {
        int px, py;
        bool inside;
    } cases[] = {{7, 119, true}, {147, 138, true}, {6, 119, false}, {148, 130, false}, {50, 118, false},
                 {50, 139, true} /* entry 1 */};
    for (const Case& c : cases) {
        Session s(make_test_document(1, 1));
        s.frame(Input().mouse(480 + c.px, c.py));
        // Counting the hovered entries also catches overlapping boxes: at y = 139 just one may be
        // lit, the second entry.
        const int hovered = int(std::count(std::begin(s.doc.input.blocks.palette_states), std::end(s.doc.input.blocks.palette_states), 1));
        EXPECT_EQ(hovered, c.inside ? 1 : 0) << c.px << "," << c.py;
    }
}

TEST(BlockEdit, LineDragFillsAsOneUndoStep) {
    Session s(make_test_document(2, 2));
    // A hidden ghost with data lies in the path, to show that drawing replaces the old block and
    // clears its four data bytes as well.
    put_block(s.doc, 6, 10, {0xA3, 1, 2, 3, 4});
    s.tap(Key::L);  // no palette click yet: ROCK BLOCK
    EXPECT_EQ(s.doc.input.blocks.brush, 0x100);
    s.drag(5, 10, 8, 10);
    for (int x = 5; x <= 8; ++x) {
        const uint8_t* b = block_of(s.doc, x, 10);
        EXPECT_EQ(b[0], 0x80) << x;
        // The OR is 0 only if all four bytes are.
        EXPECT_EQ(b[1] | b[2] | b[3] | b[4], 0) << x;
    }
    EXPECT_EQ(block_of(s.doc, 4, 10)[0], 0);
    EXPECT_EQ(block_of(s.doc, 9, 10)[0], 0);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    EXPECT_FALSE(anchor_set(s.doc.input.blocks));
}

TEST(BlockEdit, RectangleDragAndDeleteBrush) {
    Session s(make_test_document(2, 2));
    pick(s, 3);  // ghost
    s.tap(Key::R);
    s.drag(3, 3, 1, 1);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) {
            EXPECT_EQ(block_of(s.doc, x, y)[0], 0x83);
            EXPECT_EQ(block_of(s.doc, x, y)[1], 0) << "a drawn ghost has DELAY TIME 0";
        }
    // The delete line clears just the diagonal. Had the palette click kept rectangle mode, (3, 1)
    // would be empty too.
    pick(s, 13);  // delete, back to line mode
    s.drag(1, 1, 3, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(block_of(s.doc, i, i)[0], 0);
    EXPECT_EQ(block_of(s.doc, 3, 1)[0], 0x83);
}

// Without L, R or a palette click the brush has no mode, so the release must drop the anchor and
// write nothing.
TEST(BlockEdit, DragWithoutModeOnlyClearsTheAnchor) {
    Session s(make_test_document(2, 2));
    s.drag(2, 2, 5, 5);
    for (size_t i = 0; i < s.doc.map.file.blocks.size(); ++i) ASSERT_EQ(s.doc.map.file.blocks[i], 0);
    EXPECT_FALSE(anchor_set(s.doc.input.blocks));
}

TEST(BlockEdit, SingleFramePressSetsNoAnchor) {
    Session s(make_test_document(2, 2));
    s.tap(Key::L);
    // One frame of button is too short to set an anchor, so the release that follows has no line
    // to finish.
    s.frame(Session::at_square(4, 4).button());
    EXPECT_FALSE(anchor_set(s.doc.input.blocks));
    s.frames(3, Session::at_square(4, 4));
    EXPECT_EQ(block_of(s.doc, 4, 4)[0], 0);
}

TEST(BlockEdit, DragEndingOutsideTheViewCommitsAtTheClampedSquare) {
    Session s(make_test_document(2, 2));  // 40 columns: the view's last column is 29
    s.tap(Key::L);
    const Input start = Session::at_square(27, 3);
    // The map view is 480 pixels wide, 30 columns of 16. Pixel 600 would be column 37, so the end
    // is clamped to 29. Column 30 exists on this map, which makes the check on it prove the clamp
    // and not the map's edge.
    const Input outside = Input().mouse(600, 3 * 16 + 8);
    s.frames(3, Input(start).button());
    s.frames(2, Input(outside).button());
    s.frames(2, outside);
    for (int x = 27; x <= 29; ++x) EXPECT_EQ(block_of(s.doc, x, 3)[0], 0x80) << x;
    EXPECT_EQ(block_of(s.doc, 30, 3)[0], 0);
}

TEST(BlockEdit, PreviewBlinksAndDragPreviewShows) {
    Document doc = make_test_document(2, 2);
    // ROCK BLOCK's picture in index 7, so the preview is visible over the blank map.
    for (uint16_t p : BLOCK_PALETTE[0].picture)
        for (size_t i = 0; i < pattern_size; ++i) doc.graphics.resource.patterns[size_t(p) * pattern_size + i] = 0x77;
    Session s(std::move(doc));
    s.tap(Key::L);
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        s.frame(Session::at_square(10, 10));
        // The tick has already moved on when frame returns, so the picture just drawn belongs to
        // s.tick - 1. The preview is dark on multiples of 3.
        const bool lit = s.back.at(10 * 16 + 8, 10 * 16 + 8) == 7;
        EXPECT_EQ(lit, (s.tick - 1) % 3 != 0) << "tick " << s.tick - 1;
        shown += lit;
    }
    // Any six ticks in a row hold two multiples of 3, which leaves four lit frames whatever the
    // starting tick.
    EXPECT_EQ(shown, 4);
    // During a drag every square of the line is drawn, whatever the tick.
    s.frames(3, Session::at_square(2, 20).button());
    // With the blinking cursor preview off, the colour at the end square (6, 20) can only come
    // from the drag's own preview.
    s.tick = 30;  // a multiple of 3: the cursor preview is off
    s.frame(Session::at_square(6, 20).button());
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(s.back.at(x * 16 + 8, 20 * 16 + 8), 7) << x;
    EXPECT_EQ(s.back.at(7 * 16 + 8, 20 * 16 + 8), 0);
    EXPECT_EQ(block_of(s.doc, 4, 20)[0], 0) << "nothing is placed before the release";
}

// Insert places a rock block only on a square without a block and only while blocks are shown.
// Delete removes a shown block first and clears the tile where there is none to remove. A key that
// changes nothing must leave no undo step.
TEST(BlockEdit, InsertAndDeleteInEachBlockView) {
    struct Case {
        uint8_t view;
        Key key;
        uint8_t type_before, tile_before;
        uint8_t type_after, tile_after;
        int undo_entries;
    } cases[] = {
        {0, Key::Insert, 0x00, 9, 0x00, 9, 0},  // blocks hidden: Insert does nothing
        {1, Key::Insert, 0x00, 9, 0x80, 9, 1},
        {2, Key::Pad0, 0x00, 9, 0x80, 9, 1},
        {1, Key::Insert, 0xA4, 9, 0xA4, 9, 0},  // a block is already there
        {2, Key::Insert, 0x90, 9, 0x90, 9, 0},
        {0, Key::Del, 0x85, 9, 0x85, 0, 1},     // blocks hidden: Delete clears the tile
        {1, Key::Del, 0x85, 9, 0x00, 9, 1},
        {2, Key::DelPad, 0xB0, 9, 0x00, 9, 1},
        {1, Key::Del, 0x00, 9, 0x00, 0, 1},     // no block: the tile
    };
    for (const Case& c : cases) {
        Session s(make_test_document(1, 1));
        s.doc.view.block_view = c.view;
        put_block(s.doc, 2, 2, {c.type_before, 1, 2, 3, 4});
        s.doc.map.file.tiles[s.doc.map.square_index(2, 2)] = c.tile_before;
        // A single frame is enough for the key to act, and it keeps the count of pauses below at
        // one. That pause comes even when the key changes nothing.
        s.frame(Session::at_square(2, 2).keys({c.key}));
        const uint8_t* b = block_of(s.doc, 2, 2);
        EXPECT_EQ(b[0], c.type_after) << "view " << int(c.view) << " key " << int(c.key);
        // A new or deleted block has no data left; an untouched one keeps it.
        const bool changed = c.type_after != c.type_before;
        // The data starts as 1, 2, 3, 4, whose OR is 7, so 7 stands for untouched and 0 for
        // cleared.
        EXPECT_EQ(b[1] | b[2] | b[3] | b[4], changed ? 0 : 7) << "view " << int(c.view);
        EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(2, 2)], c.tile_after) << "view " << int(c.view);
        EXPECT_EQ(undo_steps(s.doc.history), c.undo_entries) << "view " << int(c.view);
        EXPECT_EQ(s.platform.count("pause 125"), 1);
    }
}

TEST(BlockEdit, DrawingWorksWithBlocksHidden) {
    Session s(make_test_document(1, 1));
    // Hidden blocks stop Insert, as in the table above, but not a drag with a drawing mode.
    s.doc.view.block_view = 0;
    s.tap(Key::R);
    s.drag(2, 2, 3, 3);  // clear of the end object standing at (0, 0)
    EXPECT_EQ(block_of(s.doc, 3, 3)[0], 0x80);
}

// Dragging the start or end object is not a block drawing: with a drawing
// mode chosen it must not also lay (or, with the delete brush, erase) a line
// of blocks from the press square to the release square.
TEST(BlockEdit, ObjectDragDrawsNoBlocks) {
    // Rock and delete would each leave a trace on the row of 0x85 blocks, 0x80 or 0.
    for (int entry : {0, 13}) {
        Document doc = make_test_document(2, 2);
        doc.map.file.start_x = 100;
        doc.map.file.start_y = 200;
        for (int x = 0; x < 40; ++x) put_block(doc, x, 11, {0x85});  // the row the drag crosses
        Session s(std::move(doc));
        pick(s, entry);
        s.tap(Key::R);
        // Pixel row 190 is in square row 11 (190 / 16), the row filled above, and the drag runs
        // from column 6 to column 15.
        s.frames(3, Input().mouse(100, 190).button());
        ASSERT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
        s.frames(2, Input().mouse(250, 190).button());
        s.frames(2, Input().mouse(250, 190));
        EXPECT_EQ(s.doc.map.file.start_x, 250) << "entry " << entry;
        for (int x = 0; x < 40; ++x) EXPECT_EQ(block_of(s.doc, x, 11)[0], 0x85) << "entry " << entry << " x " << x;

        // The next press away from the objects draws as before.
        s.drag(20, 3, 22, 4);
        // Checking both rows shows that rectangle mode survived the object drag: a line from (20,
        // 3) to (22, 4) would pass column 21 in row 4 only.
        EXPECT_EQ(block_of(s.doc, 21, 4)[0], entry == 0 ? 0x80 : 0x00);
        EXPECT_EQ(block_of(s.doc, 21, 3)[0], entry == 0 ? 0x80 : 0x00);
    }
}

}  // namespace
