/*
 * Checks the editor's undo history from two sides. Some tests call it directly: a begin call goes
 * before the map is written and end_edit after it, and end_edit decides whether a step is kept,
 * joined to the last one, dropped or refused. The others drive a Session frame by frame with keys
 * and mouse, so the shortcuts, the tools and the joining of held keys are covered too. Results are
 * judged by comparing map contents or saved bytes with a copy taken earlier, along with the step
 * count and the unsaved flag that both come from the history.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/core/draw/quit_box.h"
#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"
#include "tests/support/editor_session.h"
#include "tests/support/program_run.h"

namespace {

// What an edit can change, and what a save writes.
struct MapState {
    // The enemies are not part of this state, so two maps that differ only there compare equal.
    // Tests of enemy edits therefore compare the enemy bytes themselves.
    std::vector<uint8_t> tiles, blocks;
    uint16_t start_x, start_y, end_x, end_y;
    bool operator==(const MapState& o) const {
        return tiles == o.tiles && blocks == o.blocks && start_x == o.start_x && start_y == o.start_y &&
               end_x == o.end_x && end_y == o.end_y;
    }
};

// The values fill MapState by position, so their order must follow the order of its fields. The
// vectors are copied, which keeps the snapshot fixed while the document goes on changing.
MapState state_of(const Document& d) { return {d.map.file.tiles, d.map.file.blocks, d.map.file.start_x, d.map.file.start_y, d.map.file.end_x, d.map.file.end_y}; }

Bytes saved_bytes(const Document& d) {
    Bytes out;
    // An ASSERT needs a function that returns void, so a failed build is only recorded here and
    // the caller goes on with whatever out holds.
    EXPECT_EQ(build_saved_map(d.map, out), "");
    return out;
}

// A 2 x 2-screen map with a few blocks, tiles and its two objects in view.
Document busy() {
    Document doc = make_test_document(2, 2);
    // The product wraps at 256, so square 37 gets 259 - 256 = 3. Neighbouring squares get
    // different values, which makes an edit or an undo that lands one square off show up.
    for (size_t i = 0; i < doc.map.file.tiles.size(); ++i) doc.map.file.tiles[i] = uint8_t(i * 7);
    // The scripted edits below rely on these places: (4, 4) is deleted, has a property changed and
    // is drawn over, and (6, 6) is deleted.
    put_block(doc, 4, 4, {0x81, 3, 0, 0, 0});
    put_block(doc, 6, 6, {0x8C, 0, 0, 0, 0});
    // The drags in the tests press at (200, 290), close to this start position and far from the
    // end position. Moving the start means moving those presses too.
    doc.map.file.start_x = 200;
    doc.map.file.start_y = 300;
    doc.map.file.end_x = 400;
    doc.map.file.end_y = 100;
    return doc;
}

void shift_u(Session& s) { s.frame(Input().keys({Key::U, Key::LShift})); }

// The tile is written straight into the map, past the history. The unsaved flag stays false
// because it is answered from the history and not by looking at the tiles.
TEST(Undo, EmptyHistoryDoesNothing) {
    Document doc = make_test_document(1, 1);
    doc.map.file.tiles[3] = 9;
    EXPECT_FALSE(undo(doc.map, doc.history));
    EXPECT_FALSE(redo(doc.map, doc.history));
    EXPECT_EQ(undo_steps(doc.history), 0);
    EXPECT_EQ(doc.map.file.tiles[3], 9);
    EXPECT_FALSE(has_unsaved_changes(doc.history));
}

TEST(Undo, HundredAndOneEditsKeepTheLastHundred) {
    Document doc = make_test_document(1, 1);
    for (uint16_t i = 0; i < 101; ++i) {
        // The squares start as 1 to 101, all different and none equal to 0xEE, so each edit below
        // is a real change and each restored square can be told from the others.
        doc.map.file.tiles[i] = uint8_t(i + 1);
    }
    for (uint16_t i = 0; i < 101; ++i) {
        begin_square_edit(doc.map, doc.history, StepKind::tile_set, {i});
        doc.map.file.tiles[i] = 0xEE;
        end_edit(doc.map, doc.history);
    }
    EXPECT_EQ(undo_steps(doc.history), 100);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(undo(doc.map, doc.history));
    EXPECT_EQ(undo_steps(doc.history), 0);
    EXPECT_FALSE(undo(doc.map, doc.history));
    EXPECT_EQ(doc.map.file.tiles[0], 0xEE) << "the first edit fell out of the history";
    // The hundred undos reach back to the second edit, so squares 1 to 100 hold 2 to 101 again
    // while square 0 keeps its edit.
    for (int i = 1; i < 101; ++i) EXPECT_EQ(doc.map.file.tiles[size_t(i)], i + 1) << "square " << i;
    EXPECT_TRUE(has_unsaved_changes(doc.history)) << "the lost step's edit is still there";
}

// With the history full, edits that leave no step never cost the oldest one;
// the next edit that is kept does.
TEST(Undo, AFullHistoryKeepsItsOldestStepThroughEditsThatLeaveNoStep) {
    // 62720 squares and the longest tile overshoot: 255 enemies take the
    // saved file past 65535 bytes.
    Document doc = make_test_document(16, 14);
    doc.map.file.tile_overshoot.assign(254, 0);
    const MapState loaded = state_of(doc);
    // Fills the history to exactly its limit of 100, one step per square, so that the next kept
    // step has to push out the one for square 0.
    for (uint16_t i = 0; i < 100; ++i) {
        begin_square_edit(doc.map, doc.history, StepKind::tile_set, {i});
        doc.map.file.tiles[i] = 0xEE;
        end_edit(doc.map, doc.history);
    }
    const struct {
        const char* edit;
        std::function<void(Document&)> make;
    } no_steps[] = {
        {"a paste that changes nothing",
         [](Document& d) {
             // The squares are handed over but nothing is written before end_edit, so old and new
             // contents are equal and no step is left.
             begin_square_edit(d.map, d.history, StepKind::region, {200, 201, 202});
             end_edit(d.map, d.history);
         }},
        {"an enemy edit refused for the file size",
         [](Document& d) {
             const Bytes before = d.map.file.enemies;
             begin_enemy_edit(d.map, d.history, -1, false);
             // The enemy data is seven bytes, the last of them the count, then eight bytes per
             // enemy: 7 + 8 * 255 = 2047 bytes.
             d.map.file.enemies.assign(7 + 8 * 255, 0);
             d.map.file.enemies[6] = 255;
             // Proves that the edit really is too large; without this the refusal below could have
             // another cause. A failure leaves only this lambda, and the loop over the cases goes
             // on.
             ASSERT_GT(measure_saved_map(d.map.file).file_bytes, map_file_max_size);
             end_edit(d.map, d.history);
             EXPECT_NE(d.history.refused, LimitKind::none);
             // The refusal has to put the old enemies back itself, since no step exists that undo
             // could use.
             EXPECT_EQ(d.map.file.enemies, before);
         }},
        {"a press on an object that moves nothing",
         [](Document& d) {
             begin_object_edit(d.map, d.history);
             end_edit(d.map, d.history);
             end_object_drag(d.map, d.history);
         }},
    };
    for (const auto& c : no_steps) {
        SCOPED_TRACE(c.edit);
        c.make(doc);
        ASSERT_EQ(undo_steps(doc.history), 100);
        // The undoing is done on a copy, so doc keeps its hundred steps for the next case and for
        // the kept edit after the loop.
        Document copy = doc;
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(undo(copy.map, copy.history));
        EXPECT_TRUE(state_of(copy) == loaded) << "the oldest step was lost";
    }
    // A kept edit lets the oldest step go: square 0 stays edited.
    begin_object_edit(doc.map, doc.history);
    doc.map.file.start_x = 5;
    end_edit(doc.map, doc.history);
    end_object_drag(doc.map, doc.history);
    ASSERT_EQ(undo_steps(doc.history), 100);
    // The history now holds squares 1 to 99 and the object move. The first undo takes back the
    // move and the other 99 the squares, ending at square 1.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(undo(doc.map, doc.history));
    EXPECT_EQ(doc.map.file.tiles[0], 0xEE);
    EXPECT_EQ(doc.map.file.tiles[1], loaded.tiles[1]);
    EXPECT_EQ(doc.map.file.start_x, loaded.start_x);
}

// A held key that steps an enemy field round to its first value: the joined
// step is dropped and the map is what the file holds again.
TEST(Undo, AJoinedEnemyStepBackAtItsStartLeavesTheMapSaved) {
    Document doc = make_test_document(1, 1);
    doc.map.file.enemies = Bytes(7 + 8, 0);
    doc.map.file.enemies[6] = 1;
    const Bytes loaded = doc.map.file.enemies;
    const int values[] = {1, 2, 0};
    for (int v : values) {
        // The field number 3 matches the byte written at 7 + 3. The last argument asks for
        // joining, so 1 and 2 share one step that still remembers the original 0; when the value
        // returns to 0 that step has nothing left to undo.
        begin_enemy_edit(doc.map, doc.history, 3, true);
        doc.map.file.enemies[7 + 3] = uint8_t(v);
        end_edit(doc.map, doc.history);
        EXPECT_EQ(has_unsaved_changes(doc.history), v != 0) << "value " << v;
    }
    EXPECT_EQ(doc.map.file.enemies, loaded);
    EXPECT_EQ(undo_steps(doc.history), 0);
}

TEST(Undo, SquaresOutsideTheMapAndEditsThatChangeNothingMakeNoStep) {
    Document doc = make_test_document(1, 1);
    // A map of one screen has 280 squares, so 60000 lies far outside it and must be skipped
    // without touching memory there.
    begin_square_edit(doc.map, doc.history, StepKind::blocks, {60000});
    end_edit(doc.map, doc.history);
    EXPECT_EQ(undo_steps(doc.history), 0);
    // Square 5 is listed twice to check that a repeated square is not taken for a change.
    begin_square_edit(doc.map, doc.history, StepKind::blocks, {5, 5, 6});
    end_edit(doc.map, doc.history);
    EXPECT_EQ(undo_steps(doc.history), 0);
    EXPECT_FALSE(has_unsaved_changes(doc.history));
}

// Each kind of edit, made through the keys and the mouse, is one step that
// U takes back and Shift+U makes again.
TEST(Undo, EveryEditKindIsOneStepUndoneAndRedone) {
    struct Case {
        const char* what;
        std::function<void(Session&)> edit;
    };
    const Case cases[] = {
        {"held Plus on a tile", [](Session& s) { s.frames(4, Session::at_square(2, 2).keys({Key::PlusPad})); }},
        {"Plus then Asterisk on one tile",
         [](Session& s) {
             // Two different keys on the same square in consecutive frames still join, so one undo
             // must take back both the 1 and the 16 they add.
             s.frame(Session::at_square(2, 2).keys({Key::PlusPad}));
             s.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
         }},
        {"paste", [](Session& s) {
             s.doc.input.tile_brush.copied = 0x9A;
             s.frame(Session::at_square(3, 2).keys({Key::P}));
         }},
        {"Delete on a tile", [](Session& s) { s.frame(Session::at_square(3, 3).keys({Key::Del})); }},
        {"Insert", [](Session& s) { s.frame(Session::at_square(8, 8).keys({Key::Insert})); }},
        {"Delete on a block", [](Session& s) { s.frame(Session::at_square(4, 4).keys({Key::Del})); }},
        {"held Plus on one property",
         [](Session& s) {
             s.frame(Session::at_square(4, 4).keys({Key::CloseBrace}));  // PRIZE
             s.frames(3, Session::at_square(4, 4).keys({Key::PlusPad}));
         }},
        {"a line of blocks",
         [](Session& s) {
             s.tap(Key::L);
             s.drag(10, 10, 14, 12);
         }},
        {"a rectangle over a block",
         [](Session& s) {
             s.tap(Key::R);
             // The rectangle runs over the block at (4, 4) but not the one at (6, 6), so undo has
             // to bring back what was drawn over as well as remove what was added.
             s.drag(3, 3, 7, 5);
         }},
        {"an object drag",
         [](Session& s) {
             s.frame(Input().mouse(200, 290));
             s.frames(2, Input().mouse(200, 290).button());
             // Six moves with the button held must end up as one step; the frames without the
             // button that follow finish the drag.
             for (int x = 210; x <= 260; x += 10) s.frame(Input().mouse(x, 280).button());
             s.frames(2, Input().mouse(260, 280));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session for each case starts with an empty history, so the count of one step
        // belongs to this edit alone.
        Session s(busy());
        const MapState before = state_of(s.doc);
        c.edit(s);
        const MapState after = state_of(s.doc);
        // Without this check an edit that missed its target would pass the undo comparison for
        // nothing.
        ASSERT_FALSE(after == before) << "the edit changed nothing";
        EXPECT_EQ(undo_steps(s.doc.history), 1);
        EXPECT_TRUE(has_unsaved_changes(s.doc.history));
        s.frame(Input().mouse(470, 470));  // away from the edited squares and objects
        s.tap(Key::U);
        EXPECT_TRUE(state_of(s.doc) == before);
        EXPECT_EQ(undo_steps(s.doc.history), 0);
        EXPECT_FALSE(has_unsaved_changes(s.doc.history));
        shift_u(s);
        EXPECT_TRUE(state_of(s.doc) == after);
        EXPECT_EQ(undo_steps(s.doc.history), 1);
        EXPECT_TRUE(has_unsaved_changes(s.doc.history));
    }
}

TEST(Undo, MixedEditsUndoneAllSaveAsTheUneditedMapAndRedoneAllAsTheEdited) {
    Session s(busy());
    const Bytes unedited = saved_bytes(s.doc);
    s.frames(3, Session::at_square(2, 2).keys({Key::Minus}));
    s.tap(Key::L);
    s.drag(10, 10, 12, 14);
    s.frame(Session::at_square(4, 4).keys({Key::CloseBrace}));
    s.frame(Session::at_square(4, 4).keys({Key::PlusPad}));
    s.frame(Session::at_square(6, 6).keys({Key::Del}));
    s.frame(Input().mouse(200, 290));
    s.frames(2, Input().mouse(200, 290).button());
    s.frames(3, Input().mouse(150, 250).button());
    s.frames(2, Input().mouse(150, 250));
    s.doc.input.tile_brush.copied = 5;
    s.frame(Session::at_square(20, 20).keys({Key::P}));
    s.frame(Session::at_square(0, 0).keys({Key::Insert}));
    const Bytes edited = saved_bytes(s.doc);
    ASSERT_NE(edited, unedited);
    const int steps = undo_steps(s.doc.history);
    // The seven are the held Minus, the line, the property, the deleted block, the drag, the paste
    // and the insert. Choosing a tool or a property adds no step.
    EXPECT_EQ(steps, 7);
    s.frame(Input().mouse(470, 470));
    for (int i = 0; i < steps; ++i) s.tap(Key::U);
    EXPECT_EQ(undo_steps(s.doc.history), 0);
    // Comparing saved bytes is stricter than comparing MapState, because it takes in whatever the
    // save writes.
    EXPECT_EQ(saved_bytes(s.doc), unedited);
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    for (int i = 0; i < steps; ++i) shift_u(s);
    EXPECT_EQ(saved_bytes(s.doc), edited);
    shift_u(s);
    EXPECT_EQ(saved_bytes(s.doc), edited) << "nothing more to redo";
}

TEST(Undo, ANewEditClearsTheRedoStepsAndPlainUWaitsForShiftToBeUp) {
    Session s(busy());
    const size_t sq = s.doc.map.square_index(2, 2);
    const uint8_t was = s.doc.map.file.tiles[sq];
    s.frame(Session::at_square(2, 2).keys({Key::PlusPad}));
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles[sq], was);
    s.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
    shift_u(s);
    // Had the redo step survived, the undone Plus would show here in the tile. The cast is needed
    // because was + 16 is an int and can pass 255, while the tile wraps.
    EXPECT_EQ(s.doc.map.file.tiles[sq], uint8_t(was + 16)) << "the undone Plus is gone for good";
    s.frame(Input().keys({Key::U, Key::RShift}));
    EXPECT_EQ(s.doc.map.file.tiles[sq], uint8_t(was + 16)) << "Shift+U is not an undo";
    // Five equals the number of key presses above: Plus, U, Asterisk and Shift+U twice.
    EXPECT_EQ(s.platform.count("pause 125"), 5) << "undo and redo are throttled";
}

TEST(Undo, HeldPlusMakesOneEntryAndOneUndoRestoresIt) {
    Session s(make_test_document(1, 1));
    s.doc.map.file.tiles[s.doc.map.square_index(2, 3)] = 40;
    s.frame(Session::at_square(2, 3));
    s.frames(5, Session::at_square(2, 3).keys({Key::PlusPad}));
    EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(2, 3)], 45);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.tap(Key::U);
    // Back to 40 and not 44: the joined step keeps the value from before the first of the five
    // frames.
    EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(2, 3)], 40);
    EXPECT_EQ(undo_steps(s.doc.history), 0);
}

TEST(Undo, PastesNeverCoalesce) {
    Session s(make_test_document(1, 1));
    const size_t sq = s.doc.map.square_index(1, 1);
    s.doc.map.file.tiles[sq] = 10;
    s.doc.input.tile_brush.copied = 20;
    s.frame(Session::at_square(1, 1).keys({Key::P}));
    s.doc.input.tile_brush.copied = 30;
    // This tap names no square, so the paste goes where the pointer was left, on (1, 1). The tile
    // goes 10, 20, 30, and each paste needs its own undo.
    s.tap(Key::P);
    EXPECT_EQ(s.doc.map.file.tiles[sq], 30);
    EXPECT_EQ(undo_steps(s.doc.history), 2);
    s.tap(Key::U);
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles[sq], 10);
}

TEST(Undo, RestoresWhereverTheCameraIs) {
    Session s(make_test_document(3, 3));
    const size_t sq = s.doc.map.square_index(0, 0);
    s.frame(Session::at_square(0, 0).keys({Key::Asterisk}));
    EXPECT_EQ(s.doc.map.file.tiles[sq], 16);
    s.frames(10, Input().keys({Key::Right}).mouse(300, 300));
    // Makes sure the view really scrolled. Undo must then restore square (0, 0) of the map, not
    // whatever lies at that place on the screen, and must leave the camera alone.
    ASSERT_EQ(s.doc.view.camera_x, 10);
    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles[sq], 0);
    EXPECT_EQ(s.doc.view.camera_x, 10);
}

TEST(Undo, SavedStateAndWindowTitle) {
    TempDir dir;
    Document doc = busy();
    doc.map.path = dir.file("map07.zvm");
    Session s(std::move(doc));
    // A map that was neither edited nor saved in this session shows only the program's name,
    // although its path is already set.
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin");
    s.frame(Session::at_square(2, 2).keys({Key::PlusPad}));
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map07.zvm *");
    s.tap(Key::S);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map07.zvm");
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    // A held Plus after the save is a new step: undoing it is saved again,
    // undoing the one before the save is not.
    s.frame(Session::at_square(2, 2).keys({Key::PlusPad}));
    // The save closes the first step, so the same key on the same square starts a second one. The
    // saved point lies after step one: going back to one step drops the star, going back to none
    // brings it, and one redo drops it again.
    EXPECT_EQ(undo_steps(s.doc.history), 2);
    s.tap(Key::U);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map07.zvm");
    s.tap(Key::U);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map07.zvm *");
    shift_u(s);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map07.zvm");
}

TEST(Undo, SaveOnItsOwnNamesTheMapInTheTitle) {
    TempDir dir;
    Document doc = make_test_document(1, 1);
    doc.map.path = dir.file("map01.zvm");
    Session s(std::move(doc));
    // Nothing was edited, so the save alone must make the name appear.
    s.tap(Key::S);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map01.zvm");
}

TEST(Undo, FailedSaveKeepsTheMapUnsaved) {
    TempDir dir;
    Document doc = make_test_document(1, 1);
    doc.map.path = dir.file("no-such-folder/map01.zvm");
    Session s(std::move(doc));
    // An edit comes first so that there is something unsaved. The folder does not exist, so the
    // save fails, shows one message and must not move the saved point, which keeps the star.
    s.frame(Session::at_square(1, 1).keys({Key::Insert}));
    s.tap(Key::S);
    EXPECT_EQ(s.platform.messages().size(), 1u);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin - map01.zvm *");
}

}  // namespace
