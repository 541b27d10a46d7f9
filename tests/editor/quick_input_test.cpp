// Quick hands: a press of one frame (what a latched instant click arrives
// as), chords whose modifier is let go first, strokes that end over the side
// panel, right clicks outside the map, the help screen over newer keys, and
// where a dragged object stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/tools/tiles/tile_picker.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// A 2 x 2-screen map (40 x 28 squares) whose square i holds tile i mod 256.
Document tiled(uint8_t width = 2, uint8_t height = 2) {
    Document doc = fixture::load_document(fixture::make_map(width, height, 1));
    doc.view.help_shown = 0;
    return doc;
}

uint8_t tile_at(const Document& doc, int x, int y) { return doc.map.file.tiles[doc.map.square_index(x, y)]; }

// The middle of block palette entry i, as a screen point.
Input on_entry(int i) { return Input().mouse(480 + 20, 125 + 20 * i); }

TEST(QuickClick, OneFramePressActsWhereItShould) {
    // The eyedropper.
    {
        Session s(tiled());
        s.frame(Session::at_square(7, 3).right_button());
        s.frame();
        EXPECT_TRUE(tile_brush_on(s.doc.interaction));
        EXPECT_EQ(s.doc.input.tile_brush.tile, 3 * 40 + 7);
    }
    // Painting one square with the tile brush, as one undo step.
    {
        Session s(tiled());
        s.frame(Session::at_square(1, 1).right_button());
        s.frame(Session::at_square(6, 2).button());
        s.frame();
        EXPECT_EQ(tile_at(s.doc, 6, 2), 41);
        EXPECT_EQ(tile_at(s.doc, 5, 2), 85);
        EXPECT_EQ(tile_at(s.doc, 7, 2), 87);
        EXPECT_EQ(undo_steps(s.doc.history), 1);
        s.tap(Key::U);
        EXPECT_EQ(tile_at(s.doc, 6, 2), 86);
    }
    // Choosing in the tile picker: the click chooses and paints nothing.
    {
        Session s(tiled());
        s.tap(Key::T);
        const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
        const Input on_9a = Input().mouse(picker_left(s.doc.view) + 10 * 16 + 8, picker_top(s.doc.view) + 9 * 16 + 8);
        s.frame(Input(on_9a).button());
        s.frame(on_9a);
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker));
        EXPECT_EQ(s.doc.input.tile_brush.tile, 0x9A);
        EXPECT_EQ(s.doc.map.file.tiles, tiles);
    }
    // Choosing in the side panel.
    {
        Session s(tiled());
        s.frame(Input(on_entry(5)).button());
        s.frame(on_entry(5));
        EXPECT_EQ(s.doc.input.blocks.brush, 0x105) << "IRON BLOCK in line mode";
    }
}

TEST(QuickClick, OneFramePressStillNeitherDragsNorAnchors) {
    Document doc = tiled();
    doc.map.file.start_x = 100;
    doc.map.file.start_y = 200;
    Session s(std::move(doc));
    s.tap(Key::L);
    s.frame(Input().mouse(100, 190));
    s.frame(Input().mouse(100, 190).button());
    s.frame(Input().mouse(150, 150));
    s.frame(Input().mouse(150, 150));
    EXPECT_EQ(s.doc.map.file.start_x, 100);
    EXPECT_EQ(s.doc.map.file.start_y, 200);
    s.frame(Session::at_square(4, 4).button());
    s.frames(2, Session::at_square(4, 4));
    EXPECT_FALSE(anchor_set(s.doc.input.blocks));
    EXPECT_EQ(block_of(s.doc, 4, 4)[0], 0) << "a one-frame press draws no block";
    EXPECT_EQ(undo_steps(s.doc.history), 0);
}

// A stroke that begins on the map and ends over the side panel: the palette
// entry under the release is not chosen, and the stroke's own edit stands.
TEST(SidePanel, OnlyAPressThatBeginsAndEndsInAnEntryChoosesIt) {
    struct Case {
        const char* what;
        std::function<void(Session&)> setup;
        std::vector<Input> press;  // every frame with the button down
        Input release;
        uint16_t brush;
    };
    const Input map_square = Session::at_square(10, 10);
    const Case cases[] = {
        {"block line from the map to entry 3", [](Session& s) { s.tap(Key::L); },
         {Input(map_square).button(), Input(map_square).button(), Input(map_square).button(),
          Input(on_entry(3)).button(), Input(on_entry(3)).button()},
         on_entry(3), 0x100},
        {"paint stroke from the map to entry 3",
         [](Session& s) { s.frame(Session::at_square(1, 1).right_button()); },
         {Input(map_square).button(), Input(map_square).button(), Input(on_entry(3)).button(),
          Input(on_entry(3)).button()},
         on_entry(3), 0x000},
        {"press on entry 2, release on entry 3", nullptr,
         {Input(on_entry(2)).button(), Input(on_entry(2)).button(), Input(on_entry(3)).button(),
          Input(on_entry(3)).button()},
         on_entry(3), 0x000},
        {"press above the palette, release on entry 0", nullptr,
         {Input().mouse(500, 100).button(), Input().mouse(500, 100).button(), Input(on_entry(0)).button()},
         on_entry(0), 0x000},
        {"press and release on entry 3, moving inside it", nullptr,
         {Input(on_entry(3)).button(), Input().mouse(600, 185).button(), Input().mouse(490, 181).button()},
         Input().mouse(620, 196), 0x103},
        {"press on entry 3, out and back in", nullptr,
         {Input(on_entry(3)).button(), Input(on_entry(3)).button(), Input(on_entry(4)).button(),
          Input(on_entry(3)).button()},
         on_entry(3), 0x103},
    };
    for (const Case& c : cases) {
        Session s(tiled());
        if (c.setup) c.setup(s);
        const bool tile_brush = tile_brush_on(s.doc.interaction);
        for (const Input& in : c.press) s.frame(in);
        s.frames(2, c.release);
        EXPECT_EQ(s.doc.input.blocks.brush, c.brush) << c.what;
        if (c.brush == 0x000) {
            EXPECT_EQ(tile_brush_on(s.doc.interaction), tile_brush) << c.what;
        }
    }
}

TEST(SidePanel, AStrokeEndingOverThePanelKeepsItsEdit) {
    Session s(tiled());
    s.tap(Key::L);
    s.frames(3, Session::at_square(10, 10).button());
    s.frames(2, Input(on_entry(3)).button());
    s.frames(2, on_entry(3));
    EXPECT_EQ(s.doc.input.blocks.brush, 0x100) << "still ROCK BLOCK in line mode";
    // Released beyond the view: the line ends at the clamped square (29, 11).
    EXPECT_EQ(block_of(s.doc, 10, 10)[0], 0x80);
    EXPECT_EQ(block_of(s.doc, 29, 11)[0], 0x80);
    EXPECT_EQ(s.doc.input.blocks.palette_states[3], 1) << "the entry under the pointer is drawn hovered";
}

TEST(Eyedropper, DoesNothingOutsideTheMap) {
    struct Case {
        int x, y;
        int picked;  // -1: nothing
    } cases[] = {
        {8, 216, 13 * 20},       // the bottom row of a 1 x 1-screen map (14 rows)
        {312, 8, 19},            // its last column
        {8, 230, -1},            // below the last row
        {100, 470, -1},          // far below it
        {330, 100, -1},          // right of the last column
        {330, 300, -1},          // right of and below the map
        {560, 100, -1},          // over the side panel
    };
    for (const Case& c : cases) {
        Session s(tiled(1, 1));
        s.frame(Input().mouse(c.x, c.y).right_button());
        s.frame();
        EXPECT_EQ(tile_brush_on(s.doc.interaction), c.picked >= 0) << c.x << ", " << c.y;
        if (c.picked >= 0) {
            EXPECT_EQ(s.doc.input.tile_brush.tile, uint8_t(c.picked)) << c.x << ", " << c.y;
        }
    }
}

// Chords keep their key until it is released: Ctrl or Shift let go first
// hands the key to no other binding.
TEST(Chords, AKeyPressedInAChordBelongsToItUntilReleased) {
    struct Case {
        const char* what;
        std::vector<Input> frames;
        int camera_x;
        int tile_5_5;  // the tile at (5, 5) under the pointer; 205 unless changed
        int undo_count;
    };
    const Input ctrl_right = Input().keys({Key::LCtrl, Key::Right});
    const Input right = Input().keys({Key::Right});
    const Case cases[] = {
        {"Ctrl + Right, Ctrl released first", {ctrl_right, ctrl_right, right, right, right, right, Input()}, 1, 205, 0},
        {"Right alone scrolls on", {right, right, right}, 3, 205, 0},
        {"right Ctrl + Left at the left edge, Ctrl released first",
         {Input().keys({Key::RCtrl, Key::Left}), Input().keys({Key::Left}), Input().keys({Key::Left})}, 0, 205, 0},
        {"Right held, then Ctrl: the held arrow stops",
         {right, Input().keys({Key::Right, Key::LCtrl}), Input().keys({Key::Right, Key::LCtrl})}, 1, 205, 0},
        {"Ctrl + P, Ctrl released first: no tile paste",
         {Input().keys({Key::C}), Input(), Input().keys({Key::LCtrl, Key::P}), Input().keys({Key::P}),
          Input().keys({Key::P})},
         0, 205, 0},
        {"Ctrl + C, Ctrl released first: no tile copy",
         {Input().keys({Key::LCtrl, Key::C}), Input().keys({Key::C}), Input(), Input().keys({Key::P})}, 0, 0, 1},
        {"Shift + Plus is Plus", {Input().keys({Key::LShift, Key::Equals})}, 0, 206, 1},
        {"Plus with Shift released first", {Input().keys({Key::LShift, Key::Equals}), Input().keys({Key::Equals})},
         0, 207, 1},
    };
    for (const Case& c : cases) {
        Session s(tiled());
        s.frame(Session::at_square(5, 5));
        for (const Input& in : c.frames) s.frame(in);
        EXPECT_EQ(s.doc.view.camera_x, c.camera_x) << c.what;
        EXPECT_EQ(tile_at(s.doc, 5, 5), c.tile_5_5) << c.what;
        EXPECT_EQ(undo_steps(s.doc.history), c.undo_count) << c.what;
    }
}

TEST(Chords, ShiftReleasedBeforeURedoesAndNeverUndoes) {
    Session s(tiled());
    s.frame(Session::at_square(5, 5));
    s.tap(Key::Equals);
    s.frame(Session::at_square(6, 5));
    s.tap(Key::Equals);
    s.frame();
    s.tap(Key::U);
    s.frame();
    s.tap(Key::U);
    s.frame();
    ASSERT_EQ(tile_at(s.doc, 5, 5), 205);
    ASSERT_EQ(tile_at(s.doc, 6, 5), 206);
    // Shift + U, then U held on alone for a while: one redo per frame (the
    // throttle is the pause between them), never an undo.
    s.frame(Input().keys({Key::LShift, Key::U}));
    EXPECT_EQ(tile_at(s.doc, 5, 5), 206);
    s.frame(Input().keys({Key::U}));
    EXPECT_EQ(tile_at(s.doc, 6, 5), 207) << "the held U goes on redoing";
    s.frames(3, Input().keys({Key::U}));
    EXPECT_EQ(tile_at(s.doc, 5, 5), 206) << "nothing left to redo, and no undo";
    EXPECT_EQ(tile_at(s.doc, 6, 5), 207);
    s.frame();
    s.tap(Key::U);
    EXPECT_EQ(tile_at(s.doc, 6, 5), 206) << "a new plain U undoes";
}

// With the help screen shown the newer keys and mouse actions leave the map
// alone; the keys the editor always had act as they always did.
TEST(HelpScreen, NewerKeysAndMouseActionsDoNothingToTheHiddenMap) {
    Document doc = tiled(2, 4);  // 56 rows: the view can scroll down
    fixture::put_block(doc, 3, 3, 0x81, 1, 2, 3, 4);
    Session s(std::move(doc));
    // A selection and a copy made before the help is shown.
    s.frames(3, Session::at_square(2, 2).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(4, 4).button());
    s.frame(Session::at_square(4, 4));
    s.frame(Input().keys({Key::LCtrl, Key::C}));
    s.frame(Session::at_square(1, 1).right_button());  // tile brush 41
    s.frame(Session::at_square(20, 20));
    s.tap(Key::F1);
    s.frame();
    ASSERT_EQ(s.doc.view.help_shown, 1);
    const Document before = s.doc;

    const std::vector<Input> newer = {
        Input().keys({Key::LCtrl, Key::V}),
        Input().keys({Key::LCtrl, Key::X}),
        Input().keys({Key::T}),
        Input().keys({Key::LCtrl, Key::Down}),
        Input().keys({Key::LCtrl, Key::Right}),
        Input().wheel(-2),
        Input().wheel(-2).keys({Key::LShift}),
        Input().keys({Key::LShift, Key::U}),
        Session::at_square(8, 8).right_button(),
        Session::at_square(8, 8).button(),
    };
    for (const Input& in : newer) {
        s.frame(in);
        s.frame(Session::at_square(20, 20));
    }
    // A paint stroke and a Shift drag.
    s.frames(3, Session::at_square(6, 6).button());
    s.frames(2, Session::at_square(9, 6).button());
    s.frame();
    s.frames(3, Session::at_square(6, 8).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(9, 9).button());
    s.frame(Session::at_square(20, 20));

    EXPECT_EQ(s.doc.view.help_shown, 1);
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles);
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks);
    EXPECT_EQ(undo_steps(s.doc.history), undo_steps(before.history));
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker));
    EXPECT_EQ(s.doc.view.camera_x, 0);
    EXPECT_EQ(s.doc.view.camera_y, 0);
    EXPECT_EQ(s.doc.input.tile_brush.tile, 41) << "no eyedropper under the help";
    EXPECT_EQ(s.doc.region.shown, 1);
    EXPECT_EQ(selected_region(s.doc.region).left, 2) << "the selection stays as it was";
    EXPECT_EQ(selected_region(s.doc.region).right, 4);

    // The keys the editor always had: Plus, Asterisk and an arrow (which
    // also closes the help).
    s.tap(Key::Equals);
    s.frame();
    s.tap(Key::Asterisk);
    EXPECT_EQ(tile_at(s.doc, 20, 20), uint8_t(20 * 40 + 20 + 17));
    EXPECT_GT(undo_steps(s.doc.history), undo_steps(before.history));
    s.frame(Input().keys({Key::Down}));
    EXPECT_EQ(s.doc.view.help_shown, 0);
    EXPECT_EQ(s.doc.view.camera_y, 1);
}

TEST(ObjectDrag, StopsAtTheMapsLastPixelAndKeepsLoadedPositions) {
    struct Case {
        const char* what;
        uint8_t width, height, extra;
        int to_x, to_y;  // the pointer's destination
        int start_x, start_y;
    } cases[] = {
        {"1 x 1 screens", 1, 1, 0, 470, 470, 319, 223},
        {"1 x 1 screens, 3 extra units", 1, 1, 3, 470, 470, 319, 223 + 96},
        {"1 x 1 screens, 1 extra unit", 1, 1, 1, 470, 470, 319, 223 + 32},
        {"2 x 2 screens: X within the map, Y at its bottom", 2, 2, 0, 470, 470, 100 + 370, 447},
        {"up and left", 1, 1, 0, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        MapFile m = fixture::make_map(c.width, c.height, 1);
        m.height_byte = uint8_t(c.height | (c.extra << 6));
        m.start_x = 100;
        m.start_y = 200;
        m.end_x = 250;
        m.end_y = 100;
        Document doc = fixture::load_document(m);
        doc.view.help_shown = 0;
        Session s(std::move(doc));
        s.frames(2, Input().mouse(100, 190).button());
        s.frames(3, Input().mouse(c.to_x, c.to_y).button());
        s.frame();
        EXPECT_EQ(s.doc.map.file.start_x, c.start_x) << c.what;
        EXPECT_EQ(s.doc.map.file.start_y, c.start_y) << c.what;
        EXPECT_EQ(s.doc.map.file.end_x, 250) << c.what;
    }

    // Positions beyond the map stay as loaded until the object is dragged.
    MapFile m = fixture::make_map(1, 1, 1);
    m.start_x = 100;
    m.start_y = 200;
    m.end_x = 479;
    m.end_y = 495;
    Document doc = fixture::load_document(m);
    doc.view.help_shown = 0;
    Session s(std::move(doc));
    s.frames(3, Input().mouse(300, 100));
    s.drag(2, 2, 5, 5);
    EXPECT_EQ(s.doc.map.file.end_x, 479);
    EXPECT_EQ(s.doc.map.file.end_y, 495);
    s.frames(2, Input().mouse(100, 190).button());
    s.frames(2, Input().mouse(90, 180).button());
    s.frame();
    EXPECT_EQ(s.doc.map.file.start_x, 90);
    EXPECT_EQ(s.doc.map.file.end_x, 479) << "only the dragged object moves";
}

}  // namespace
