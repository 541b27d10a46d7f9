// The tile picker, the tile brush that the left button paints and the right
// button picks, and the window title that shows the brush.
#include <gtest/gtest.h>

#include "editor/core/draw/quit_box.h"
#include "editor/core/tools/tiles/tile_picker.h"
#include "editor/core/model/undo.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// A 2 x 2-screen map (40 columns) whose square i holds tile i mod 256.
Document tiled() {
    Document doc = fixture::load_document(fixture::make_map(2, 2, 1));
    doc.view.help_shown = 0;
    return doc;
}

uint8_t tile_at(const Document& doc, int x, int y) { return doc.map.file.tiles[doc.map.square_index(x, y)]; }

// The screen point at the middle of tile t in the open picker.
Input on_picker_tile(const Document& doc, int t) {
    // The picker is a grid of 16 by 16 cells, each 16 pixels wide and high, and the 8 moves the
    // point to the middle of a cell. Tile 0x9A is 154, so column 10 and row 9, which is 168 right
    // of and 152 below the grid's corner.
    return Input().mouse(picker_left(doc.view) + (t % 16) * 16 + 8, picker_top(doc.view) + (t / 16) * 16 + 8);
}

// The grid is 256 pixels each way. Its left edge stays at 112, while its top moves from 112 at 480
// lines to 72 at 400. For (165, 262) the column is 53 / 16 = 3 and the row 150 / 16 = 9, so the
// tile is 0x93; one pixel outside an edge gives -1.
TEST(TilePicker, HitTestOnBothScreenSizes) {
    struct Case {
        uint16_t screen_height;
        int x, y;
        int tile;
    } cases[] = {
        {480, 112, 112, 0x00},  {480, 127, 127, 0x00}, {480, 128, 112, 0x01},  {480, 112, 128, 0x10},
        {480, 367, 367, 0xFF},  {480, 165, 262, 0x93}, {480, 111, 200, -1},    {480, 368, 200, -1},
        {480, 200, 111, -1},    {480, 200, 368, -1},   {400, 112, 72, 0x00},   {400, 367, 327, 0xFF},
        {400, 200, 71, -1},     {400, 200, 328, -1},
    };
    for (const Case& c : cases) {
        Document doc = make_test_document();
        doc.view.set_screen_size(640, c.screen_height);
        EXPECT_EQ(picker_tile_at(doc.view, c.x, c.y), c.tile) << c.screen_height << " lines, (" << c.x << ", " << c.y << ")";
    }
}

TEST(TilePicker, TOrEscClosesWithoutChoosingAndTheEscDoesNotQuit) {
    Session s(tiled());
    s.frame(Input().mouse(300, 300));
    const Canvas before = s.back;
    // T is held over four frames. If it acted on each frame and not once per press, the picker
    // would open and close by turns and end up closed.
    s.frames(4, Input().keys({Key::T}));
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::tile_picker)) << "a held T opens the picker once";
    s.frame();
    EXPECT_NE(s.back.pixels, before.pixels);
    s.tap(Key::T);
    s.frame();
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker));
    EXPECT_EQ(s.back.pixels, before.pixels) << "the closed picker leaves the frame as it was";

    s.tap(Key::T);
    // The Esc stays down for four frames more than closing the picker takes, so this also checks
    // that the rest of the same press does not reach the quit key.
    s.frames(5, Input().keys({Key::Esc}));
    EXPECT_FALSE(s.quit) << "the Esc that closed the picker is used up";
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker));
    EXPECT_FALSE(tile_brush_on(s.doc.interaction));
    // A frame without Esc ends the old press; without it the next tap would not count as a new
    // one.
    s.frame();
    s.tap(Key::Esc);
    EXPECT_TRUE(s.quit) << "a new Esc quits";
}

TEST(TilePicker, AClickChoosesTheTileShowsItsNumberAndDoesNotPaint) {
    Session s(tiled());
    s.tap(Key::T);
    const Input on_9a = on_picker_tile(s.doc, 0x9A);
    s.frame(on_9a);
    // The hovered tile's number above the grid: " TILE 9A ".
    const int label_x = picker_left(s.doc.view) - 2, label_y = picker_top(s.doc.view) - 14;
    // The digit 1 has glyph 27, so 9 has 27 + 8, and A has glyph 0. The label opens with a space
    // and "TILE ", six characters in all, which puts the two digits in cells 6 and 7.
    EXPECT_TRUE(fixture::cell_shows_glyph(s.back, 27 + 8, label_x + 6 * 8, label_y, 0x81)) << "9";
    EXPECT_TRUE(fixture::cell_shows_glyph(s.back, 0, label_x + 7 * 8, label_y, 0x81)) << "A";

    const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
    s.frames(6, Input(on_9a).button());  // the press chooses; holding it on does nothing
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker));
    EXPECT_TRUE(tile_brush_on(s.doc.interaction));
    EXPECT_EQ(s.doc.input.tile_brush.tile, 0x9A);
    EXPECT_EQ(s.doc.map.file.tiles, tiles) << "the press that chose the tile paints nothing";
    // Choosing a tile is no edit, so the title shows neither the map's name nor an asterisk yet;
    // both appear once a tile has been painted.
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - TILE 9A");
    // The button has to be seen up for one frame, or the press that chose the tile would still be
    // going on and nothing would be painted.
    s.frame(on_9a);
    s.frames(3, Input(on_9a).button());
    EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(s.doc.view.cursor_x, s.doc.view.cursor_y)], 0x9A) << "a new press paints";
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map01.zvm * - TILE 9A");
}

TEST(TilePicker, OpenPickerTakesTheKeysAndTheButton) {
    Session s(tiled());
    s.tap(Key::T);
    // Each of these inputs would do something with the picker closed: Right moves the camera, plus
    // changes a tile and the button presses on the map. Square (1, 1) must keep its tile 1 * 40 +
    // 1 = 41, and the history must stay empty.
    s.frames(3, Input().mouse(20, 20).button().keys({Key::Right, Key::PlusPad}));
    EXPECT_EQ(s.doc.view.camera_x, 0);
    EXPECT_EQ(tile_at(s.doc, 1, 1), 41);
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::tile_picker)) << "a press outside the grid chooses nothing";
    EXPECT_EQ(undo_steps(s.doc.history), 0);
}

TEST(TileBrush, PaintsADragAsOneStepThatUndoTakesBack) {
    Session s(tiled());
    s.frame(Session::at_square(7, 3).right_button());  // the eyedropper: tile 3 * 40 + 7
    EXPECT_EQ(s.doc.input.tile_brush.tile, 127);
    s.frame(Session::at_square(7, 3));
    // Taken after the eyedropper, which changes no tile and adds no undo step, so the first drag
    // below is step 1.
    const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
    s.drag(2, 2, 5, 2);  // the pointer jumps: the squares between are painted too
    for (int x : {2, 3, 4, 5}) EXPECT_EQ(tile_at(s.doc, x, 2), 127) << "column " << x;
    // The squares on both sides of the drag keep their own numbers, 2 * 40 + 1 = 81 and 2 * 40 + 6
    // = 86, so the stroke neither starts early nor runs on.
    EXPECT_EQ(tile_at(s.doc, 1, 2), 81);
    EXPECT_EQ(tile_at(s.doc, 6, 2), 86);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.frame(Session::at_square(8, 8).button());
    s.frames(3, Session::at_square(9, 8).button());
    s.frame();
    EXPECT_EQ(undo_steps(s.doc.history), 2) << "the next drag is its own step";
    // The two undos take back the later drag first and then the earlier one, which must restore
    // the whole map.
    s.tap(Key::U);
    s.frame();
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    // U with Shift is redo. It brings back the step undone last, which is the first drag, so the
    // square to look at is (2, 2).
    s.frame(Input().keys({Key::U, Key::LShift}));
    EXPECT_EQ(tile_at(s.doc, 2, 2), 127) << "redo paints the drag again";
}

TEST(TileBrush, ObjectsBlocksAndRegionsKeepTheirPresses) {
    Document doc = tiled();
    doc.map.file.start_x = 200;
    doc.map.file.start_y = 300;
    Session s(std::move(doc));
    // Picks up a tile so that the brush is on; the presses that follow could paint, and must not.
    s.frame(Session::at_square(1, 1).right_button());
    const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
    // A press on the start object drags it and paints nothing.
    s.frame(Input().mouse(200, 290));
    s.frames(2, Input().mouse(200, 290).button());
    // The pointer moves 40 to the right between press and release, and the start object follows by
    // the same amount, from 200 to 240.
    s.frames(3, Input().mouse(240, 250).button());
    s.frame();
    EXPECT_EQ(s.doc.map.file.start_x, 240);
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    // A press with Shift selects and paints nothing.
    s.frames(3, Session::at_square(3, 3).button().keys({Key::LShift}));
    // Shift is let go while the button stays down. What a press does is settled when it begins, so
    // the rest of the drag must not turn into painting.
    s.frames(2, Session::at_square(5, 4).button());
    s.frame();
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    // L leaves the tile brush: the drag draws blocks, not tiles.
    s.tap(Key::L);
    EXPECT_FALSE(tile_brush_on(s.doc.interaction));
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map01.zvm *");
    s.drag(2, 6, 4, 6);
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    // Square (3, 6) lies between the ends of the drag; a first byte other than 0 means that a
    // block is there.
    EXPECT_NE(block_of(s.doc, 3, 6)[0], 0);
    // Choosing a tile turns the drawing mode off; a palette choice leaves the tile brush.
    s.frame(Session::at_square(1, 1).right_button());
    // The high byte of the block brush is 0 while drawing is off and 1 once a palette entry is
    // chosen.
    EXPECT_EQ(s.doc.input.blocks.brush >> 8, 0);
    // Palette entries are 20 rows apart, so this points at entry 3, counted from 0, in the side
    // panel that starts at column 480.
    const Input on_entry = Input().mouse(480 + 20, 125 + 20 * 3);
    s.frame(on_entry);
    s.frames(2, Input(on_entry).button());
    s.frames(2, on_entry);
    EXPECT_FALSE(tile_brush_on(s.doc.interaction));
    EXPECT_EQ(s.doc.input.blocks.brush >> 8, 1);
}

}  // namespace
