/*
 * Plays scripted input into a Session frame by frame and checks what it leaves in the document:
 * camera, cursor square, hovered object, dragged positions and the debounced button. The stages
 * build on each other: the pointer gives the square and the hovered object, a press held into its
 * second frame drags that object, and a camera step moves it along. Squares are 16 pixels wide and
 * high, and a map screen is 20 by 14 squares. Passing the same input to several frames means
 * holding it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/input/input.h"
#include "tests/support/editor_session.h"

namespace {

TEST(Camera, UpWinsOverDownEvenAtTheTop) {
    Session s(make_test_document(2, 4));
    // Up has to win even where it cannot move the camera. If Down took over at the top, camera_y
    // would reach 3, as it does in the next step with Down alone.
    s.frames(3, Input().keys({Key::Up, Key::Down}));
    EXPECT_EQ(s.doc.view.camera_y, 0);
    s.frames(3, Input().keys({Key::Down}));
    EXPECT_EQ(s.doc.view.camera_y, 3);
    s.frames(1, Input().keys({Key::Up, Key::Down}));
    EXPECT_EQ(s.doc.view.camera_y, 2);
    // A win for Right would show here as camera_x 2.
    s.frames(2, Input().keys({Key::Left, Key::Right}));
    EXPECT_EQ(s.doc.view.camera_x, 0);
}

TEST(Camera, StopsAtTheMapEdges) {
    // The limit is the map's size less the view's, in squares, and never below 0. A 2 by 4 map has
    // 40 columns and 56 rows; the view is 30 columns wide and 30 rows high, or 25 rows on the
    // 400-line screen.
    struct Case {
        uint8_t w, h;
        uint16_t screen_h;
        int max_x, max_y;
    } cases[] = {
        {2, 4, 480, 40 - 30, 56 - 30},
        {2, 4, 400, 40 - 30, 56 - 25},
        {1, 1, 480, 0, 0},  // smaller than the view: no scrolling at all
        {1, 2, 400, 0, 28 - 25},
    };
    for (const Case& c : cases) {
        Document doc = make_test_document(c.w, c.h);
        doc.view.set_screen_size(640, c.screen_h);
        Session s(std::move(doc));
        // At one square a frame, 80 frames go well past the furthest limit in the table, 31, so
        // the camera is pushed against the edge.
        s.frames(80, Input().keys({Key::Right, Key::Down}));
        EXPECT_EQ(s.doc.view.camera_x, c.max_x) << int(c.w) << "x" << int(c.h) << " in " << c.screen_h;
        EXPECT_EQ(s.doc.view.camera_y, c.max_y) << int(c.w) << "x" << int(c.h) << " in " << c.screen_h;
        s.frames(80, Input().keys({Key::Left, Key::Up}));
        EXPECT_EQ(s.doc.view.camera_x, 0);
        EXPECT_EQ(s.doc.view.camera_y, 0);
    }
}

TEST(Camera, WheelAndCtrlArrowsStepOneSquare) {
    struct Case {
        const char* what;
        // One entry per frame, in order. A negative notch moves the camera down, or right with
        // Shift, so -4 and then 1 ends at column 3. A Ctrl step needs a fresh press: three held
        // frames count once, and the empty Input is the release.
        std::vector<Input> frames;
        int camera_x, camera_y;
    } cases[] = {
        {"a notch down, then two down at once", {Input().wheel(-1), Input().wheel(-2)}, 0, 3},
        {"down three, up one", {Input().wheel(-3), Input().wheel(1)}, 0, 2},
        {"a notch up at the top", {Input().wheel(2)}, 0, 0},
        {"past the bottom stops there", {Input().wheel(-100)}, 0, 56 - 30},
        {"with Shift: right and back left",
         {Input().wheel(-4).keys({Key::LShift}), Input().wheel(1).keys({Key::RShift})}, 3, 0},
        {"Ctrl + a held arrow: one square per press",
         {Input().keys({Key::LCtrl, Key::Down}), Input().keys({Key::LCtrl, Key::Down}),
          Input().keys({Key::LCtrl, Key::Down}), Input(), Input().keys({Key::RCtrl, Key::Down}),
          Input().keys({Key::RCtrl, Key::Right})},
         1, 2},
        {"a plain arrow still scrolls every frame",
         {Input().keys({Key::Down}), Input().keys({Key::Down}), Input().keys({Key::Down})}, 0, 3},
    };
    for (const Case& c : cases) {
        Session s(make_test_document(2, 4));
        for (const Input& in : c.frames) s.frame(in);
        EXPECT_EQ(s.doc.view.camera_x, c.camera_x) << c.what;
        EXPECT_EQ(s.doc.view.camera_y, c.camera_y) << c.what;
    }
}

TEST(Cursor, SquareUnderThePointer) {
    // The square is the camera's plus the pointer's pixel over 16, limited first by the view and
    // then by the map. At x 639 with the camera at 3, 39 is cut to 29 and gives 32; on the
    // one-screen map x 400 would give 25 and is cut to the last column, 19.
    struct Case {
        uint8_t w, h;
        uint16_t screen_h;
        int mx, my;
        int cam_x, cam_y;
        int cx, cy;
    } cases[] = {
        {2, 4, 480, 0, 0, 0, 0, 0, 0},
        {2, 4, 480, 479, 479, 0, 0, 29, 29},
        {2, 4, 480, 480, 480, 0, 0, 29, 29},   // the view's edge is the last visible square
        {2, 4, 480, 639, 479, 3, 2, 32, 31},   // right of the view: clamped
        {1, 1, 480, 400, 300, 0, 0, 19, 13},   // right of and below a small map
        {2, 4, 400, 100, 400, 0, 0, 6, 24},    // the 400-line view
        {2, 4, 400, 100, 399, 0, 5, 6, 29},
    };
    for (const Case& c : cases) {
        Document doc = make_test_document(c.w, c.h);
        doc.view.set_screen_size(640, c.screen_h);
        doc.view.camera_x = uint16_t(c.cam_x);
        doc.view.camera_y = uint16_t(c.cam_y);
        Session s(std::move(doc));
        s.frame(Input().mouse(c.mx, c.my));
        EXPECT_EQ(s.doc.view.cursor_x, c.cx) << c.mx << "," << c.my;
        EXPECT_EQ(s.doc.view.cursor_y, c.cy) << c.mx << "," << c.my;
    }
}

TEST(Cursor, PanelPositionIsTakenBeforeClamping) {
    Session s(make_test_document(2, 2));
    s.frame(Input().mouse(600, 470));
    // panel_x is the pointer's x less 480, the panel's left edge, so it goes negative over the
    // map: 10 gives -470.
    EXPECT_EQ(s.doc.input.pointer.panel_x, 120);
    EXPECT_EQ(s.doc.input.pointer.panel_y, 470);
    s.frame(Input().mouse(10, 20));
    EXPECT_EQ(s.doc.input.pointer.panel_x, -470);
}

// Start object at (100, 200): its box is x 90..110, y 168..199.
Document with_objects() {
    Document doc = make_test_document(2, 2);
    doc.map.file.start_x = 100;
    doc.map.file.start_y = 200;
    doc.map.file.end_x = 300;
    doc.map.file.end_y = 300;
    return doc;
}

TEST(ObjectHover, Boxes) {
    // Both edges of a box belong to it: x 90 and 110 hit the start object, 89 and 111 miss. The
    // end object's box reaches further right and also below its position, with 335 and 315 the
    // last hits for an object at (300, 300).
    struct Case {
        int mx, my;
        int16_t want;
    } cases[] = {
        {90, 168, HOVER_START},  {110, 199, HOVER_START}, {89, 180, HOVER_NONE}, {111, 180, HOVER_NONE},
        {100, 200, HOVER_NONE},  {100, 167, HOVER_NONE},  {292, 268, HOVER_END}, {335, 315, HOVER_END},
        {336, 300, HOVER_NONE},  {300, 316, HOVER_NONE},
    };
    for (const Case& c : cases) {
        Session s(with_objects());
        s.frame(Input().mouse(c.mx, c.my));
        EXPECT_EQ(s.doc.input.pointer.hovered_object, c.want) << c.mx << "," << c.my;
    }
}

TEST(ObjectHover, StartWinsWhereBoxesOverlapAndHiddenObjectsCannotBeHovered) {
    Document doc = with_objects();
    // Puts the end object ten pixels above the start object, so the pointer at (100, 180) lies in
    // both boxes.
    doc.map.file.end_x = 100;
    doc.map.file.end_y = 190;
    Session s(std::move(doc));
    s.frame(Input().mouse(100, 180));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    s.tap(Key::F8);
    s.frame();
    // HOVER_NONE rather than HOVER_END shows that F8 hides both objects; the end object does not
    // take over.
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_NONE);
}

// The pointer over the side panel is clamped to the view's right edge for the
// cursor square, but it is not over the map: a click on the block palette
// must not pick up an object standing at that edge and move it.
TEST(ObjectHover, NothingIsHoveredFromTheSidePanel) {
    Document doc = with_objects();
    doc.map.file.start_x = 478;  // its box reaches past the view's right edge
    Session s(std::move(doc));
    s.frame(Input().mouse(475, 180));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START) << "inside the view";
    s.frame(Input().mouse(480 + 30, 180));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_NONE);
    // Press on palette entry 3 and let the pointer wander down inside it.
    s.frames(2, Input().mouse(480 + 30, 182).button());
    // Had the press picked up the start object, these 8 pixels would have moved it down to y 208.
    s.frame(Input().mouse(480 + 30, 190).button());
    s.frames(2, Input().mouse(480 + 30, 190));
    EXPECT_EQ(s.doc.map.file.start_x, 478);
    EXPECT_EQ(s.doc.map.file.start_y, 200);
    EXPECT_EQ(s.doc.input.blocks.brush, 0x103) << "the click selected its brush";
    // A drag that starts on the map still follows the pointer into the panel.
    s.frames(2, Input().mouse(475, 180).button());
    // The pointer's x is limited to 480 while dragging, so from 475 the object gains 5 pixels, not
    // 125. Its y follows freely, from 200 to 190.
    s.frame(Input().mouse(600, 170).button());
    EXPECT_EQ(s.doc.map.file.start_x, 478 + 5);
    EXPECT_EQ(s.doc.map.file.start_y, 190);
}

TEST(ObjectHover, KeptWhileHudHiddenOrHelpShown) {
    Session s(with_objects());
    s.frame(Input().mouse(100, 180));
    ASSERT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    s.tap(Key::F11);
    s.frames(2, Input().mouse(10, 10));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START) << "HUD hidden";
    s.tap(Key::F11);
    s.doc.view.help_shown = 1;
    s.frames(2, Input().mouse(10, 10));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START) << "help shown";
    s.doc.view.help_shown = 0;
    s.frame(Input().mouse(10, 10));
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_NONE);
}

TEST(ObjectDrag, FollowsThePointerAndStopsAtZero) {
    Session s(with_objects());
    // The object moves by the pointer's change and does not jump to it. Grabbed at x 95 and pulled
    // to 60, it goes from 100 to 65 and keeps its 5-pixel offset.
    s.frames(2, Input().mouse(95, 180).button());  // hovered, then held
    s.frame(Input().mouse(60, 170).button());
    EXPECT_EQ(s.doc.map.file.start_x, 65);
    EXPECT_EQ(s.doc.map.file.start_y, 190);
    s.frame(Input().mouse(0, 0).button());
    EXPECT_EQ(s.doc.map.file.start_x, 5);
    EXPECT_EQ(s.doc.map.file.start_y, 20);
    s.frame(Input().mouse(0, 0).button());
    s.frames(2, Input().mouse(0, 0));
    EXPECT_EQ(s.doc.map.file.start_x, 5) << "no movement, no change";

    // From X = 20, 30 pixels left ends at 0, not below.
    Document doc = with_objects();
    doc.map.file.start_x = 20;
    Session t(std::move(doc));
    t.frames(2, Input().mouse(30, 180).button());
    t.frame(Input().mouse(0, 180).button());
    EXPECT_EQ(t.doc.map.file.start_x, 0);
}

TEST(ObjectDrag, KeepsItsObjectAcrossTheMapAndOutsideTheView) {
    Session s(with_objects());
    s.frames(2, Input().mouse(100, 190).button());
    // Each step takes the pointer outside the box where the object last stood, 10 pixels to either
    // side, so the drag must hold on to its object and not hover anew.
    for (int x = 120; x <= 470; x += 50) s.frame(Input().mouse(x, 190).button());
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    EXPECT_EQ(s.doc.map.file.start_x, 100 + 370);
    // Into the side panel: the pointer is clamped at the view's edge and the
    // object stops there instead of drifting.
    s.frames(5, Input().mouse(620, 190).button());
    EXPECT_EQ(s.doc.map.file.start_x, 100 + 380);
    s.frames(2, Input().mouse(620, 190));
    EXPECT_EQ(s.doc.map.file.end_x, 300);
    EXPECT_EQ(undo_steps(s.doc.history), 1) << "the whole drag is one undo step";
}

// With the HUD hidden the hover test does not run: the hovered object is
// remembered for when the HUD returns, but a press elsewhere must not drag it.
TEST(ObjectDrag, NoDragOfARememberedObjectWhileTheHudIsHidden) {
    Session s(with_objects());
    s.frame(Input().mouse(100, 190));
    ASSERT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    s.tap(Key::F11);
    s.frames(3, Input().mouse(300, 400).button());
    // If the remembered object were dragged, this move would shift it by 50 and 20 pixels.
    s.frames(3, Input().mouse(350, 420).button());
    s.frame(Input().mouse(350, 420));
    EXPECT_EQ(s.doc.map.file.start_x, 100);
    EXPECT_EQ(s.doc.map.file.start_y, 200);
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START) << "still remembered";
    s.tap(Key::F11);
    s.frame(Input().mouse(100, 190));
    s.frames(2, Input().mouse(100, 190).button());
    s.frame(Input().mouse(110, 195).button());
    EXPECT_EQ(s.doc.map.file.start_x, 110) << "with the HUD back, dragging works again";
}

// Positions are signed 16-bit values: an object dragged right past 32767 on a
// very wide map must stop there, not wrap negative and jump back to 0.
TEST(ObjectDrag, StopsAtTheLargestPositionInsteadOfWrapping) {
    Document doc = make_test_document(104, 1);  // 2080 columns, 33280 pixels
    doc.view.camera_x = 2030;                        // the view starts at pixel 32480
    doc.map.file.start_x = 32760;
    doc.map.file.start_y = 100;
    doc.map.file.end_x = 300;
    doc.map.file.end_y = 100;
    Session s(std::move(doc));
    s.frames(2, Input().mouse(280, 90).button());
    ASSERT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    // The object stands at 32760, and 20 pixels more would make 32780, past the largest signed
    // 16-bit value.
    s.frame(Input().mouse(300, 90).button());
    EXPECT_EQ(s.doc.map.file.start_x, 32767);
    s.frames(2, Input().mouse(300, 90).button().keys({Key::Right}));
    EXPECT_EQ(s.doc.map.file.start_x, 32767) << "the camera carries it no further";
    // The 50 pixels back count from the stopped position, giving 32717; the distance lost at the
    // limit is not made up first.
    s.frame(Input().mouse(250, 90).button());
    EXPECT_EQ(s.doc.map.file.start_x, 32717) << "and it comes back with the pointer";
    EXPECT_EQ(s.doc.map.file.start_y, 100);
}

TEST(ObjectDrag, SingleFramePressDoesNothing) {
    Session s(with_objects());
    s.frame(Input().mouse(100, 190).button());
    // The button is already up in the second frame, so the jump in position is no drag.
    s.frame(Input().mouse(50, 150));
    EXPECT_EQ(s.doc.map.file.start_x, 100);
    EXPECT_EQ(s.doc.map.file.start_y, 200);
    EXPECT_EQ(s.doc.input.pointer.button_held, 0);
}

TEST(ObjectDrag, CameraMovesKeepTheObjectUnderThePointer) {
    Document doc = with_objects();
    doc.map.file.width = 4;  // wide enough to scroll
    // Both arrays must be sized again after the width changes, since they hold one byte and five
    // bytes per square of the new grid.
    doc.map.file.tiles.assign(doc.map.file.grid_size(), 0);
    doc.map.file.blocks.assign(size_t(doc.map.file.grid_size()) * 5, 0);
    Session s(std::move(doc));
    s.frames(2, Input().mouse(100, 190).button());
    // The pointer stays still, so the change comes from the camera alone: three squares of 16
    // pixels make 48, and one step back leaves 32.
    s.frames(3, Input().mouse(100, 190).button().keys({Key::Right}));
    EXPECT_EQ(s.doc.view.camera_x, 3);
    EXPECT_EQ(s.doc.map.file.start_x, 100 + 48) << "the object moves with the view, staying under the pointer";
    s.frames(1, Input().mouse(100, 190).button().keys({Key::Left}));
    EXPECT_EQ(s.doc.map.file.start_x, 100 + 32);
}

TEST(ObjectDrag, WheelAndCtrlArrowStepsKeepTheObjectUnderThePointer) {
    Document doc = with_objects();
    doc.map.file.width = 4;
    doc.map.file.height_byte = 4;
    doc.map.file.tiles.assign(doc.map.file.grid_size(), 0);
    doc.map.file.blocks.assign(size_t(doc.map.file.grid_size()) * 5, 0);
    Session s(std::move(doc));
    s.frames(2, Input().mouse(100, 190).button());
    s.frame(Input().mouse(100, 190).button().wheel(-2));
    EXPECT_EQ(s.doc.view.camera_y, 2);
    EXPECT_EQ(s.doc.map.file.start_y, 200 + 32);
    // With Shift the notch scrolls sideways, so now x gains 16 while y keeps the 32 from the step
    // before.
    s.frame(Input().mouse(100, 190).button().wheel(-1).keys({Key::LShift}));
    EXPECT_EQ(s.doc.map.file.start_x, 100 + 16);
    s.frame(Input().mouse(100, 190).button().keys({Key::LCtrl, Key::Up}));
    EXPECT_EQ(s.doc.view.camera_y, 1);
    EXPECT_EQ(s.doc.map.file.start_y, 200 + 16);
    // Lets go of the button, so that the steps are counted after the drag has ended.
    s.frame();
    EXPECT_EQ(undo_steps(s.doc.history), 1) << "one drag, one step";
}

TEST(Debounce, HeldFromTheSecondFrame) {
    Session s(make_test_document());
    // One frame of the button is not yet a hold, which is why the drags above press for two frames
    // before they move.
    s.frame(Input().button());
    EXPECT_EQ(s.doc.input.pointer.button_held, 0);
    s.frame(Input().button());
    EXPECT_EQ(s.doc.input.pointer.button_held, 1);
    s.frames(3, Input().button());
    EXPECT_EQ(s.doc.input.pointer.button_held, 1);
    s.frame();
    EXPECT_EQ(s.doc.input.pointer.button_held, 0);
    EXPECT_EQ(s.doc.input.pointer.press_toggle, 0);
}

}  // namespace
