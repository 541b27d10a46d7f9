/*
 * Checks when the editor may leave a frame out because nothing has changed. IdleRun asks
 * frame_needed about each scripted input, composes the frame regardless, and compares a frame
 * called needless with the last needed picture. The second test checks that input makes a frame
 * needed, and the third checks next_frame_without_input against frame_needed tick by tick. The
 * tracker carries state from one question to the next, so it is asked in tick order.
 */
#include "editor/core/frame/idle.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// Runs a script of inputs the way the shell does, asking before each frame
// whether it is needed. Every frame is run anyway, and a frame said to be
// not needed must show exactly the picture last shown. Returns how many
// frames were left out.
struct IdleRun {
    Session s;
    IdleTracker t;
    // Replaced on needed frames only, so a whole run of left-out frames is compared with one
    // picture and a slow drift cannot slip through.
    Canvas shown;
    int skipped = 0;

    explicit IdleRun(Document d) : s(std::move(d)) {}

    void frame(Input in = Input()) {
        InputSnapshot snap = in.snap;
        snap.tick = s.tick;
        // An input that names no position leaves the pointer where the session has it; otherwise
        // the snapshot could report a movement nobody made.
        if (!in.moves_mouse) {
            snap.mouse_x = s.mouse_x;
            snap.mouse_y = s.mouse_y;
        }
        // The snapshot holds a running wheel total, not this frame's notches: a total of 3 and
        // then -2 notches gives 1.
        snap.mouse_z = s.wheel + in.wheel_notches;
        const bool needed = frame_needed(t, s.doc.input.blocks, snap);
        s.frame(in);
        if (needed) {
            shown = s.back;
        } else {
            ++skipped;
            // A failed ASSERT_EQ returns from this call of frame only, so the script goes on and
            // may report further mismatches.
            ASSERT_EQ(s.back.pixels, shown.pixels) << "a left-out frame would have shown another picture (tick "
                                                    << snap.tick << ")";
        }
    }
    void frames(int n, Input in = Input()) {
        for (int i = 0; i < n; ++i) frame(in);
    }
};

Document busy() {
    Document doc = fixture::load_document(fixture::make_map(2, 2, 1));
    doc.view.help_shown = 0;
    fixture::put_block(doc, 4, 4, 0x81, 3);
    doc.map.file.start_x = 200;
    doc.map.file.start_y = 300;
    return doc;
}

TEST(Idle, LeftOutFramesWouldShowThePictureAlreadyShown) {
    struct Case {
        const char* what;
        std::function<void(IdleRun&)> script;
        bool blinking;  // the brush preview keeps some frames needed
        bool help = false;
    };
    const Case cases[] = {
        {"help screen at start", [](IdleRun&) {}, false, true},
        {"pointer moved, then still", [](IdleRun& r) { r.frames(3, Input().mouse(100, 120)); }, false},
        {"a key tapped",
         [](IdleRun& r) {
             r.frame(Input().keys({Key::F9}));
             r.frame(Input().keys({Key::Space}));
         },
         false},
        {"a line of blocks drawn",
         [](IdleRun& r) {
             r.frame(Input().keys({Key::L}));
             // The button counts as held only from its second frame in a row, so each press in
             // these scripts lasts at least two.
             r.frames(3, Session::at_square(5, 5).button());
             r.frames(2, Session::at_square(8, 5).button());
         },
         true},
        {"a palette entry picked",
         [](IdleRun& r) {
             const Input on = Input().mouse(480 + 20, 125 + 20 * 3);
             r.frame(on);
             r.frames(2, Input(on).button());
         },
         true},
        {"the start object dragged",
         [](IdleRun& r) {
             r.frame(Input().mouse(200, 290));
             r.frames(2, Input().mouse(200, 290).button());
             r.frames(3, Input().mouse(240, 250).button());
         },
         false},
        {"the wheel turned", [](IdleRun& r) { r.frame(Input().wheel(-2)); }, false},
        {"the tile picker opened, a tile hovered",
         [](IdleRun& r) {
             r.frame(Input().keys({Key::T}));
             r.frames(2, Input().mouse(200, 200));
         },
         false},
        {"a region selected",
         [](IdleRun& r) {
             r.frames(3, Session::at_square(3, 3).button().keys({Key::LShift}));
             r.frames(2, Session::at_square(6, 5).button());
         },
         false},
        {"the unsaved-changes box opened",
         [](IdleRun& r) {
             // The plus key changes the tile under the pointer, which gives Esc unsaved work to
             // ask about.
             r.frame(Session::at_square(2, 2).keys({Key::PlusPad}));
             r.frames(2, Input().keys({Key::Esc}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdleRun r(busy());
        r.s.doc.view.help_shown = c.help ? 1 : 0;
        r.frame(Input().mouse(300, 300));
        c.script(r);
        const int before = r.skipped;
        r.frames(60);
        // Left alone, at most the settling frames and the blink are drawn.
        const int drawn = 60 - (r.skipped - before);
        // The blink is granted 40 of the 60 frames, two in every three ticks, on top of the
        // settling ones.
        if (c.blinking)
            EXPECT_LE(drawn, SETTLE_FRAMES + 1 + 40);
        else
            EXPECT_LE(drawn, SETTLE_FRAMES + 1);
        // Still catches a tracker that leaves out nothing if the bounds above ever grow to 60 or
        // more.
        EXPECT_GT(r.skipped - before, 0);
    }
}

TEST(Idle, InputAlwaysNeedsAFrame) {
    struct Case {
        const char* what;
        Input in;
    } cases[] = {
        {"a key held", Input().keys({Key::Right})},
        {"a modifier held", Input().keys({Key::LShift})},
        {"the button held", Input().button()},
        {"the pointer moved", Input().mouse(301, 300)},
        {"the wheel turned", Input().wheel(1)},
        {"the right button held", Input().right_button()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdleRun r(busy());
        // Ten still frames let the tracker settle, and the assertion proves it had begun to leave
        // frames out. Only then does an unchanged count show that c.in made its frame needed.
        r.frames(10, Input().mouse(300, 300));
        ASSERT_GT(r.skipped, 0);
        const int before = r.skipped;
        r.frame(c.in);
        EXPECT_EQ(r.skipped, before);
    }
    IdleTracker t;
    InputSnapshot in;
    for (int i = 0; i < 10; ++i) frame_needed(t, busy().input.blocks, in);
    in.close_requested = true;
    EXPECT_TRUE(frame_needed(t, busy().input.blocks, in)) << "the close button";
    in.close_requested = false;
    screen_disturbed(t);
    EXPECT_TRUE(frame_needed(t, busy().input.blocks, in)) << "after a message or a save's blank screen";
}

// Left alone, the shell sleeps until the tick next_frame_without_input
// names: asking frame_needed at every tick in between, with the input
// unchanged, must say no each time and yes at that tick (unless the
// horizon ends the sleep first).
TEST(Idle, SleepEndsAtTheFirstFrameTheInputAloneWouldNotCause) {
    struct Case {
        const char* what;
        uint16_t brush;         // the drawing mode in the high byte
        InputSnapshot held;     // the input that stays
        int frames_before;      // composed with that input before the sleep
        uint32_t tick;          // of the last frame asked about
        uint32_t horizon;
    };
    InputSnapshot still;
    still.mouse_x = 300;
    still.mouse_y = 300;
    InputSnapshot key_down = still;
    key_down.press(Key::Right);
    InputSnapshot button_down = still;
    button_down.mouse_b = 1;
    // The brush's high byte picks the mode: 0x0100 is line mode, 0x0201 rectangle mode with 1 in
    // the low byte. Ten frames beforehand settle the tracker, while a single one leaves it
    // settling.
    const Case cases[] = {
        {"no drawing mode, settled", 0x0000, still, 10, 100, 60},
        {"no drawing mode, short horizon", 0x0000, still, 10, 100, 5},
        {"no drawing mode, still settling", 0x0000, still, 1, 100, 60},
        {"line mode, preview about to hide", 0x0100, still, 10, 101, 60},
        {"line mode, preview hidden", 0x0100, still, 10, 102, 60},
        {"rectangle mode, preview just hidden", 0x0201, still, 10, 99, 60},
        {"line mode, horizon of one tick", 0x0100, still, 10, 100, 1},
        {"a key held", 0x0000, key_down, 10, 100, 60},
        {"the button held", 0x0000, button_down, 10, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = busy();
        doc.input.blocks.brush = c.brush;
        IdleTracker t;
        // Frames composed up to the tick asked about.
        InputSnapshot in = c.held;
        for (int i = 0; i < c.frames_before; ++i) {
            // The last question falls on c.tick itself: ten frames before tick 100 cover ticks 91
            // to 100, one frame covers 100 alone.
            in.tick = c.tick - uint32_t(c.frames_before) + uint32_t(i) + 1;
            frame_needed(t, doc.input.blocks, in);
        }
        const uint32_t wake = next_frame_without_input(t, doc.input.blocks, c.tick, c.horizon);
        ASSERT_GT(wake, c.tick);
        ASSERT_LE(wake, c.tick + c.horizon);
        IdleTracker probe = t;
        // Empty when wake is the very next tick. From tick 100 with a horizon of 1, wake can only
        // be 101, so the two asserts above are the whole check.
        for (uint32_t tick = c.tick + 1; tick < wake; ++tick) {
            in.tick = tick;
            EXPECT_FALSE(frame_needed(probe, doc.input.blocks, in)) << "a frame needed at tick " << tick << " was slept through";
        }
        in.tick = wake;
        // A wake at the horizon may just be the sleep running out, so a yes is demanded only for
        // an earlier one.
        if (wake < c.tick + c.horizon) {
            EXPECT_TRUE(frame_needed(probe, doc.input.blocks, in)) << "woke at tick " << wake << " for nothing";
        }
    }
}

}  // namespace
