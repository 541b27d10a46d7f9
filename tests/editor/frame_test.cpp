/*
 * Runs whole editor frames through a session and checks what each one leaves behind: the events
 * recorded by the platform, the document's state and the pixels of the back canvas. Input is given
 * frame by frame and state carries over, so many tests put in a frame with no keys to release what
 * was held before the next press. The first group covers view keys, saving, the help screen, the
 * cursor and the panels. The second starts from a session with one unsaved edit and covers the box
 * that asks before quitting.
 */
#include <gtest/gtest.h>

#include "editor/core/frame/frame.h"
#include "editor/core/model/undo.h"
#include "formats/bytes.h"
#include "tests/support/editor_session.h"
#include "tests/support/program_run.h"

namespace {

// The event recorded when a throttled key makes the frame wait; counting it tells throttled keys
// from the others.
const std::string PAUSE = "pause 125";

TEST(Frame, ViewTogglesInOrderEachThrottled) {
    Session s(make_test_document());
    s.frame(Input().keys({Key::F1, Key::F4, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12}));
    // The order is that of the frame's own checks, not of the key list: the screen shot comes
    // first although F12 is listed last. The six pauses belong to the six other keys, since F12
    // has none.
    const std::vector<std::string> want = {"screen shot dump.bmp", PAUSE, PAUSE, PAUSE, PAUSE, "full screen", PAUSE,
                                           PAUSE};
    EXPECT_EQ(s.platform.events, want);
    EXPECT_EQ(s.doc.view.hud_shown, 0);
    EXPECT_EQ(s.doc.view.holographic, 1);
    // The block view starts at 2 and wraps to 0 on the first press.
    EXPECT_EQ(s.doc.view.block_view, 0);
    EXPECT_EQ(s.doc.view.objects_shown, 0);
    EXPECT_EQ(s.doc.view.help_shown, 1);
}

TEST(Frame, BlockViewCycles) {
    Session s(make_test_document());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        s.tap(Key::F9);
        seen.push_back(s.doc.view.block_view);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

TEST(Frame, HeldF8ThrottlesHeldF12DoesNot) {
    Session s(make_test_document());
    s.frames(3, Input().keys({Key::F8}));
    EXPECT_EQ(s.platform.count(PAUSE), 3);
    // Three toggles in three frames go 0, 1, 0, so an odd number of frames leaves the objects
    // hidden.
    EXPECT_EQ(s.doc.view.objects_shown, 0);
    s.platform.events.clear();
    s.frames(3, Input().keys({Key::F12}));
    EXPECT_EQ(s.platform.count("screen shot dump.bmp"), 3);
    EXPECT_EQ(s.platform.count(PAUSE), 0);
}

TEST(Frame, EscQuitsBeforeAnythingElse) {
    TempDir dir;
    Document doc = make_test_document(1, 1);
    doc.map.path = dir.file("map01.zvm");
    Session s(std::move(doc));
    // The document has no unsaved edit, so Esc quits at once. S and Plus are held in the same
    // frame to show that neither is acted on after it.
    s.frame(Input().keys({Key::Esc, Key::S, Key::PlusPad}));
    EXPECT_TRUE(s.quit);
    Bytes unused;
    // The temporary folder starts out empty, so a failed read proves that no save took place.
    EXPECT_FALSE(read_file(s.doc.map.path.c_str(), unused)) << "Esc never saves";
    EXPECT_EQ(s.doc.map.file.tiles[0], 0);
}

TEST(Frame, HeldSSavesEveryFrameAndSkipsTheOtherKeys) {
    TempDir dir;
    Document doc = make_test_document(1, 1);
    doc.map.path = dir.file("map01.zvm");
    Session s(std::move(doc));
    s.frames(3, Input().keys({Key::S, Key::PlusPad, Key::U, Key::CloseBrace}).mouse(8, 8));
    // A successful save clears the screen, which makes this event the count of saves; a failed one
    // does not record it.
    EXPECT_EQ(s.platform.count("clear screen"), 3);
    EXPECT_EQ(s.platform.count(PAUSE), 0);
    EXPECT_EQ(s.doc.map.file.tiles[0], 0);
    EXPECT_EQ(s.doc.input.blocks.property_selector, 0);
    Bytes saved;
    EXPECT_TRUE(read_file(s.doc.map.path.c_str(), saved));
    // The 280 is the tile layer of one screen, 20 columns by 14 rows, one byte for a square.
    EXPECT_EQ(saved.size(), 30u + 280u + 3u + 2u + 7u);
}

TEST(Frame, FailedSaveShowsOneMessageUntilSIsReleased) {
    TempDir dir;
    Document doc = make_test_document(1, 1);
    // The folder does not exist, so the write must fail.
    doc.map.path = dir.file("no-such-folder/map01.zvm");
    Session s(std::move(doc));
    s.frames(5, Input().keys({Key::S}));
    ASSERT_EQ(s.platform.messages().size(), 1u);
    EXPECT_EQ(s.platform.messages()[0], "ERROR: Could not save map \"" + s.doc.map.path + "\"!");
    EXPECT_EQ(s.platform.count("clear screen"), 0);
    // This frame without keys ends the hold. Without it the next S would count as the same press
    // and bring no second message.
    s.frame();
    s.tap(Key::S);
    EXPECT_EQ(s.platform.messages().size(), 2u);
    EXPECT_FALSE(s.quit) << "editing goes on";
}

TEST(Frame, HelpScreenHidesThePanelsUntilDismissed) {
    Document doc = make_test_document();
    doc.view.help_shown = 1;
    Session s(std::move(doc));
    s.frame();
    // The canvas keeps 0 here, while the same border column reads 255 once the panel is drawn.
    EXPECT_EQ(s.back.at(600, 300), 0) << "side panel not drawn under the help screen";
    EXPECT_EQ(s.back.at(639, 300), 0);
    s.frame(Input().keys({Key::Space}));
    EXPECT_EQ(s.doc.view.help_shown, 0);
    EXPECT_EQ(s.platform.count(PAUSE), 0) << "dismissal is not throttled";
    // The frame that takes the Space only clears the flag as far as is checked here; the panels
    // are looked for one frame later.
    s.frame();
    EXPECT_EQ(s.back.at(639, 300), 255) << "panel border";
    EXPECT_EQ(s.back.at(500, 5), 0x8C) << "panel background";
}

TEST(Frame, HelpDismissedByEveryListedKey) {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space}) {
        Document doc = make_test_document();
        doc.view.help_shown = 1;
        Session s(std::move(doc));
        s.tap(k);
        EXPECT_EQ(s.doc.view.help_shown, 0) << int(k);
    }
    // A map of 2 by 4 screens leaves the camera room to move down, so the arrow's second effect
    // can be seen.
    Document doc = make_test_document(2, 4);
    doc.view.help_shown = 1;
    Session s(std::move(doc));
    s.tap(Key::Down);
    EXPECT_EQ(s.doc.view.camera_y, 1) << "an arrow also moves the camera in that frame";
}

TEST(Frame, CursorOutlineIsLaidOverTheFrame) {
    Session s(make_test_document());
    s.frame(Session::at_square(12, 20));
    // Squares are 16 pixels wide, so the outline starts at (192, 320).
    const int x0 = 12 * 16, y0 = 20 * 16;
    EXPECT_EQ(s.back.at(x0 + 5, y0), 64) << "inverted twin of index 0";
    EXPECT_EQ(s.back.at(x0 + 15, y0 + 9), 64);
    EXPECT_EQ(s.back.at(x0, y0), 0) << "corners stay clear";
    EXPECT_EQ(s.back.at(x0 + 8, y0 + 8), 0) << "inside stays clear";
    s.tap(Key::F10);
    s.frame();
    EXPECT_EQ(s.back.at(x0 + 5, y0), 255) << "white in the holographic view";
}

// The HUD's panel rows: labels with colour base 0x80 (0x93 on screen), the
// selected one with 0x81; with the blank test font a cell shows its base.
TEST(Frame, PropertyPanelHighlightsTheSelectedRow) {
    Document doc = make_test_document();
    put_block(doc, 20, 20, {0x83, 1});
    Session s(std::move(doc));
    // The pointer rests on the block's square, which brings up its property panel.
    s.frame(Session::at_square(20, 20));
    s.frame();
    // Labels end one 8-pixel cell before the values at 96: BLOCK has 5 cells from 48, HIDDEN 6
    // from 40, and both stop at 88. Rows are 12 lines apart, so 64 and 76 are neighbours.
    EXPECT_EQ(s.back.at(48, 64), 0x81) << "BLOCK selected";
    EXPECT_EQ(s.back.at(40, 76), 0x93) << "HIDDEN";
    EXPECT_EQ(s.back.at(96, 112), 0x97) << "HIDE TIME value";
    // One press moves the selector down one row, so the two colours checked above change places.
    s.tap(Key::CloseBrace);
    s.frame();
    EXPECT_EQ(s.back.at(48, 64), 0x93);
    EXPECT_EQ(s.back.at(40, 76), 0x81);
    // Blocks hidden: no panel.
    s.doc.view.block_view = 0;
    s.frame();
    EXPECT_EQ(s.back.at(48, 64), 0);
}

TEST(Frame, HoveredObjectShowsItsPositionInsteadOfThePanel) {
    Document doc = make_test_document();
    doc.map.file.start_x = 100;
    doc.map.file.start_y = 200;
    put_block(doc, 6, 11, {0x80});
    Session s(std::move(doc));
    // 100 / 16 = 6 and 190 / 16 = 11 give the block's square. With both under the pointer the
    // object wins.
    s.frame(Input().mouse(100, 190));  // over the start object and the block at (6, 11)
    EXPECT_EQ(s.doc.input.pointer.hovered_object, HOVER_START);
    EXPECT_EQ(s.back.at(8, 52), 0x81) << "OBJECT POS label";
    EXPECT_EQ(s.back.at(100, 52), 0x97) << "X value";
    // The BLOCK label would be at this pixel if the panel were drawn.
    EXPECT_EQ(s.back.at(48, 64), 0) << "no property panel";
}

TEST(Frame, FullScreenFailureKeepsEditing) {
    Session s(make_test_document());
    s.platform.full_screen_works = false;
    s.tap(Key::F4);
    // An ordinary edit after the failure shows that the session still takes keys.
    s.tap(Key::PlusPad);
    EXPECT_EQ(s.platform.count("full screen"), 1);
    EXPECT_FALSE(s.quit);
    EXPECT_EQ(s.doc.map.file.tiles[0], 1);
}

}  // namespace

namespace {

// A session with one unsaved edit, saving into a temporary folder.
struct Edited {
    // Declared before the session so that it is destroyed after it and the folder outlives its
    // user.
    TempDir dir;
    Session s{make_test_document(1, 1)};
    // A name inside a folder that does not exist makes later saves fail.
    explicit Edited(const std::string& name = "map01.zvm") {
        s.doc.map.path = dir.file(name);
        // Insert makes the unsaved edit; the frame after it releases the key, so a test starts
        // with nothing held.
        s.frame(Session::at_square(1, 1).keys({Key::Insert}));
        s.frame();
    }
};

TEST(QuitBox, EscWithUnsavedChangesAsksAndAnswersWaitForEveryKeyToBeUp) {
    struct Case {
        const char* what;
        std::vector<Key> answer;
        bool close_button;
        bool quits;
        bool saved;
    } cases[] = {
        {"D quits without saving", {Key::D}, false, true, false},
        {"S saves and quits", {Key::S}, false, true, true},
        {"the close button quits without saving", {}, true, true, false},
        {"Esc stays", {Key::Esc}, false, false, false},
        {"Esc with S stays", {Key::Esc, Key::S}, false, false, false},
        {"any other key stays", {Key::F9}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edited e;
        Session& s = e.s;
        // A copy of the canvas before the box opens, used to tell that the box is drawn and later
        // that it is gone.
        const Canvas plain = s.back;
        // Three frames of the same Esc: the first opens the box and the next two must not close it
        // again.
        s.frames(3, Input().keys({Key::Esc}));
        EXPECT_FALSE(s.quit);
        EXPECT_TRUE(layer_open(s.doc.interaction, Layer::quit_box)) << "the Esc that opened the box does not answer it";
        // The box takes an answer only after a frame with every key up.
        s.frame();
        EXPECT_NE(s.back.pixels, plain.pixels) << "the box is drawn";
        Input answer;
        for (Key k : c.answer) answer.snap.press(k);
        answer.snap.close_requested = c.close_button;
        s.frame(answer);
        EXPECT_EQ(s.quit, c.quits);
        Bytes file;
        // The file exists only if the answer saved it, since the setup writes none.
        EXPECT_EQ(read_file(s.doc.map.path.c_str(), file), c.saved);
        if (!c.quits) {
            EXPECT_FALSE(layer_open(s.doc.interaction, Layer::quit_box));
            // F9 would have turned 2 into 0, so an unchanged value shows that the key was used up
            // by the box.
            EXPECT_EQ(s.doc.view.block_view, 2) << "the key that went back did nothing";
            s.frames(2, answer);
            EXPECT_EQ(s.doc.view.block_view, 2) << "nor while it stays down";
            s.frame();
            EXPECT_EQ(s.back.pixels, plain.pixels) << "the map as before";
            s.tap(Key::F9);
            EXPECT_EQ(s.doc.view.block_view, 0) << "after its release keys act again";
        }
    }
}

TEST(QuitBox, FailedSaveAndQuitStaysOpenWithTheSaveMessage) {
    Edited e("no-such-folder/map01.zvm");
    Session& s = e.s;
    s.tap(Key::Esc);
    // The Esc must be released first, or the S would not count as an answer.
    s.frame();
    s.tap(Key::S);
    EXPECT_FALSE(s.quit);
    ASSERT_EQ(s.platform.messages().size(), 1u);
    EXPECT_EQ(s.platform.messages()[0], "ERROR: Could not save map \"" + s.doc.map.path + "\"!");
    // A failed save must not mark the edit as saved, or a later Esc would quit and lose it.
    EXPECT_TRUE(has_unsaved_changes(s.doc.history));
}

TEST(QuitBox, NothingUnsavedQuitsAtOnceAlsoByTheCloseButton) {
    Edited e;
    Session& s = e.s;
    s.tap(Key::U);  // back to the loaded map: nothing unsaved
    Input close;
    close.snap.close_requested = true;
    s.frame(close);
    EXPECT_TRUE(s.quit);
    Edited saved;
    // A save also counts as nothing unsaved, so the Esc after it quits without asking.
    saved.s.tap(Key::S);
    saved.s.frame();
    saved.s.tap(Key::Esc);
    EXPECT_TRUE(saved.s.quit);
}

}  // namespace
