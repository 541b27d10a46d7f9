// Enemy editing through whole frames: selecting and dragging by the label,
// Tab, the field keys, Delete, the picker, regions that carry enemies, the
// limits, and undo and redo of each.
#include "editor/core/tools/enemies/enemy_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/tools/enemies/enemy_labels.h"
#include "editor/core/tools/enemies/enemy_picker.h"
#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"
#include "tests/support/editor_session.h"

namespace {

// A 2 x 2-screen map (640 x 448 pixels) with these enemies; the start and
// end objects stand far from them.
Document with_enemies(const std::vector<Enemy>& enemies) {
    Document doc = make_test_document(2, 2);
    doc.map.file.start_x = doc.map.file.end_x = 400;
    doc.map.file.start_y = doc.map.file.end_y = 400;
    EnemyList list;
    list.has_header = true;
    for (int k = 0; k < 6; ++k) list.art_load[k] = uint8_t(0x10 + k);
    list.enemies = enemies;
    doc.map.file.enemies = write_enemy_section(list);
    return doc;
}

std::vector<Enemy> enemies_of(const Document& doc) {
    Result<EnemyList> list = parse_enemy_section(doc.map.file.enemies);
    EXPECT_TRUE(bool(list));
    return list ? list.value().enemies : std::vector<Enemy>();
}

Enemy crab(uint16_t x, uint16_t y) { return Enemy{9, 0x33, 0x1234, x, y}; }  // "CRAB": 32 x 8 label

// A press at view pixel (x, y), held for `held` frames, then released.
void click(Session& s, int x, int y, int held = 3) {
    s.frames(held, Input().mouse(x, y).button());
    s.frame(Input().mouse(x, y));
}

// Presses at (x, y), moves to (x + dx, y + dy) in two moves while held,
// releases.
void drag_by(Session& s, int x, int y, int dx, int dy) {
    s.frames(3, Input().mouse(x, y).button());
    s.frame(Input().mouse(x + dx / 2, y + dy / 2).button());
    s.frames(2, Input().mouse(x + dx, y + dy).button());
    s.frame(Input().mouse(x + dx, y + dy));
}

void tap(Session& s, std::initializer_list<Key> keys) {
    s.frame(Input().keys(keys));
    s.frame();
}

std::string message(const Session& s) { return message_at(s.doc.message, s.tick - 1); }

TEST(EnemyEdit, PressOnLabelSelectsOnlyAndOverlapsGoToTheEarlierEnemy) {
    Session s(with_enemies({crab(100, 100), Enemy{3, 0, 0, 90, 96}}));  // ROBOT's label overlaps the crab's
    const Bytes before = s.doc.map.file.enemies;
    s.frames(3, Input().mouse(102, 102).button());  // on both labels: the crab is drawn on top
    EXPECT_EQ(s.doc.input.blocks.anchor_x, NO_ANCHOR);  // a press on an enemy sets no drawing anchor
    s.frame(Input().mouse(102, 102));
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 0);
    EXPECT_EQ(s.doc.map.file.enemies, before);
    EXPECT_EQ(undo_steps(s.doc.history), 0);
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    click(s, 92, 97);  // only on the robot's label
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 1);
    // No anchor was set, so no block was drawn.
    EXPECT_EQ(s.doc.map.file.blocks, make_test_document(2, 2).map.file.blocks);
    click(s, 300, 300);  // away from every enemy: the selection goes
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), -1);
}

TEST(EnemyEdit, MarkersAndTheOutlineShowOnlyWhenAsked) {
    Session s(with_enemies({Enemy{2, 0, 0, 100, 100}}));  // a kind without a name: no label
    s.frame(Input().mouse(300, 300));
    s.frame();
    const Canvas plain = s.back;
    tap(s, {Key::F7});
    // The marker's frame: white, above the position, its lower-left corner on it.
    EXPECT_EQ(s.back.at(100, 100 - marker_height), 255);
    EXPECT_EQ(s.back.at(100 + marker_width - 1, 99), 255);
    EXPECT_NE(s.back.pixels, plain.pixels);
    tap(s, {Key::F7});
    EXPECT_EQ(s.back.pixels, plain.pixels);
    // Tab selects it: a white outline one pixel outside its 8 x 8 box, and
    // the HUD shows its rows where the block rows would be.
    tap(s, {Key::Tab});
    EXPECT_EQ(s.back.at(99, 99), 255);
    EXPECT_EQ(s.back.at(108, 108), 255);
    EXPECT_NE(plain.at(99, 99), 255);
    bool hud_rows = false;
    for (int y = 64; y < 124; ++y)
        for (int x = 40; x < 140; ++x) hud_rows = hud_rows || s.back.at(x, y) != plain.at(x, y);
    EXPECT_TRUE(hud_rows);
    click(s, 300, 300);  // a press away from it drops the selection
    s.frame();
    EXPECT_EQ(s.back.pixels, plain.pixels);
}

TEST(EnemyEdit, NoSelectionUnderObjectsOrWithObjectsHidden) {
    {
        Session s(with_enemies({crab(100, 100)}));
        s.doc.map.file.start_x = 105;  // the start object covers x 95..115, y 70..101
        s.doc.map.file.start_y = 102;
        click(s, 102, 100);
        EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), -1);
    }
    {
        Session s(with_enemies({crab(100, 100)}));
        tap(s, {Key::F8});  // objects hidden
        click(s, 102, 102);
        EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), -1);
    }
}

// As the start and end objects, a label answers in every tool and drawing
// mode: the press selects, a drag moves, and nothing is painted, filled or
// drawn on the way.
TEST(EnemyEdit, LabelsAnswerInEveryTool) {
    struct Case {
        const char* tool;
        std::function<void(Session&)> set_up;
    } cases[] = {
        {"line mode", [](Session& s) { tap(s, {Key::L}); }},
        {"rectangle mode", [](Session& s) { tap(s, {Key::R}); }},
        {"tile brush",
         [](Session& s) {
             s.doc.input.tile_brush = TileBrush{7};
             choose_tool(s.doc.interaction, Tool::tile_brush);
         }},
        {"fill tool",
         [](Session& s) {
             s.doc.input.tile_brush = TileBrush{7};
             choose_tool(s.doc.interaction, Tool::fill);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Session s(with_enemies({crab(300, 300), crab(100, 100)}));
        c.set_up(s);
        const std::vector<uint8_t> tiles = s.doc.map.file.tiles, blocks = s.doc.map.file.blocks;
        drag_by(s, 102, 102, 32, 16);
        EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 1);
        EXPECT_EQ(enemies_of(s.doc)[1], crab(132, 116));
        EXPECT_EQ(s.doc.map.file.tiles, tiles) << "nothing painted or filled";
        EXPECT_EQ(s.doc.map.file.blocks, blocks) << "no block drawn";
        EXPECT_EQ(undo_steps(s.doc.history), 1) << "the move alone";
    }
}

TEST(EnemyEdit, DragMovesByThePointerClampsAndIsOneStep) {
    Session s(with_enemies({crab(100, 100), crab(10, 300)}));
    const Bytes before = s.doc.map.file.enemies;
    drag_by(s, 102, 102, 30, -20);
    EXPECT_EQ(enemies_of(s.doc)[0], crab(130, 80));
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    EXPECT_TRUE(has_unsaved_changes(s.doc.history));
    // Past the left edge: X stops at 0.
    drag_by(s, 12, 302, -50, 0);
    EXPECT_EQ(enemies_of(s.doc)[1], crab(0, 300));
    EXPECT_EQ(undo_steps(s.doc.history), 2);
    ASSERT_TRUE(undo(s.doc.map, s.doc.history));
    ASSERT_TRUE(undo(s.doc.map, s.doc.history));
    EXPECT_EQ(s.doc.map.file.enemies, before);
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    ASSERT_TRUE(redo(s.doc.map, s.doc.history));
    EXPECT_EQ(enemies_of(s.doc)[0], crab(130, 80));
}

TEST(EnemyEdit, CameraMovedDuringADragCarriesTheEnemy) {
    Session s(with_enemies({crab(100, 100)}));
    s.frames(3, Input().mouse(102, 102).button());
    s.frame(Input().mouse(102, 102).button().keys({Key::Right}));  // the camera one square right
    s.frame(Input().mouse(102, 102));
    EXPECT_EQ(s.doc.view.camera_x, 1);
    EXPECT_EQ(enemies_of(s.doc)[0], crab(116, 100));
    EXPECT_EQ(undo_steps(s.doc.history), 1);
}

TEST(EnemyEdit, TabGoesInListOrderAndBringsTheEnemyIntoView) {
    Session s(with_enemies({crab(100, 100), Enemy{2, 0, 0, 600, 40}, crab(20, 20)}));  // kind 2 has no name
    tap(s, {Key::LShift, Key::Tab});
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 2);
    tap(s, {Key::Tab});
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 0);
    tap(s, {Key::Tab});
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 1);
    EXPECT_GT(s.doc.view.camera_x, 0);  // x 600 lies past the 480-pixel view
    EXPECT_LE(s.doc.view.camera_x * 16, 600);
    EXPECT_GE(s.doc.view.camera_x * 16 + 480, 608);
    tap(s, {Key::Tab});
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 2);
    EXPECT_EQ(undo_steps(s.doc.history), 0);
}

struct FieldCase {
    int field;  // selector moves by ] from the kind
    Key key;
    Enemy start;
    Enemy expected;
};

TEST(EnemyEdit, FieldKeysChangeTheSelectedFieldWithUndoAndRedo) {
    const FieldCase cases[] = {
        {0, Key::Equals, {9, 0, 0, 50, 50}, {10, 0, 0, 50, 50}},
        {0, Key::Minus, {0, 0, 0, 50, 50}, {36, 0, 0, 50, 50}},
        {0, Key::Equals, {36, 0, 0, 50, 50}, {0, 0, 0, 50, 50}},
        {0, Key::Equals, {0x50, 0, 0, 50, 50}, {0, 0, 0, 50, 50}},
        {0, Key::Minus, {0x50, 0, 0, 50, 50}, {36, 0, 0, 50, 50}},
        {0, Key::Asterisk, {30, 0, 0, 50, 50}, {9, 0, 0, 50, 50}},
        {1, Key::Minus, {9, 0, 0, 50, 50}, {9, 0xFF, 0, 50, 50}},
        {1, Key::Asterisk, {9, 0xF8, 0, 50, 50}, {9, 0x08, 0, 50, 50}},
        {2, Key::Slash, {9, 0, 0x0008, 50, 50}, {9, 0, 0xFFF8, 50, 50}},
        {2, Key::Equals, {9, 0, 0xFFFF, 50, 50}, {9, 0, 0, 50, 50}},
        {3, Key::Slash, {9, 0, 0, 10, 50}, {9, 0, 0, 0, 50}},
        {3, Key::Asterisk, {9, 0, 0, 630, 50}, {9, 0, 0, 639, 50}},
        {4, Key::Equals, {9, 0, 0, 50, 447}, {9, 0, 0, 50, 447}},
        {4, Key::Minus, {9, 0, 0, 50, 50}, {9, 0, 0, 50, 49}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " kind " + std::to_string(c.start.kind));
        Session s(with_enemies({crab(200, 200), c.start}));
        const Bytes before = s.doc.map.file.enemies;
        tap(s, {Key::LShift, Key::Tab});
        for (int k = 0; k < c.field; ++k) tap(s, {Key::CloseBrace});
        const uint8_t tile_before = s.doc.map.file.tiles[0];
        tap(s, {c.key});
        EXPECT_EQ(enemies_of(s.doc)[1], c.expected);
        EXPECT_EQ(enemies_of(s.doc)[0], crab(200, 200));
        EXPECT_EQ(s.doc.map.file.tiles[0], tile_before);  // the tile is not stepped as well
        const bool changed = c.expected != c.start;
        EXPECT_EQ(undo_steps(s.doc.history), changed ? 1 : 0);
        if (!changed) continue;
        tap(s, {Key::U});
        EXPECT_EQ(s.doc.map.file.enemies, before);
        tap(s, {Key::LShift, Key::U});
        EXPECT_EQ(enemies_of(s.doc)[1], c.expected);
    }
}

TEST(EnemyEdit, AHeldKeyOnOneFieldIsOneStep) {
    Session s(with_enemies({Enemy{0, 0, 0, 50, 50}}));
    tap(s, {Key::Tab});
    s.frames(5, Input().keys({Key::Equals}));
    s.frame();
    EXPECT_EQ(enemies_of(s.doc)[0].kind, 5);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    tap(s, {Key::Equals});  // a new press: a new step
    EXPECT_EQ(undo_steps(s.doc.history), 2);
    tap(s, {Key::U});
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc)[0].kind, 0);
}

TEST(EnemyEdit, DeleteRemovesTheSelectedEnemyOnly) {
    Session s(with_enemies({crab(10, 10), crab(100, 100), crab(200, 200)}));
    put_block(s.doc, 6, 6, {0x81, 0, 0, 0, 0});
    s.frame(Session::at_square(6, 6));
    click(s, 102, 102);
    tap(s, {Key::Del});
    EXPECT_EQ(enemies_of(s.doc), (std::vector<Enemy>{crab(10, 10), crab(200, 200)}));
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), -1);
    EXPECT_EQ(block_of(s.doc, 6, 6)[0], 0x81);  // the block under the cursor stays
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc), (std::vector<Enemy>{crab(10, 10), crab(100, 100), crab(200, 200)}));
}

TEST(EnemyEdit, PickerAddsAtTheCursorSquareWithTheLastDefaultsOfItsKind) {
    Session s(with_enemies({Enemy{2, 7, 0x0044, 0, 0}, Enemy{2, 8, 0x0055, 300, 0}}));
    s.frame(Session::at_square(5, 6));
    tap(s, {Key::E});
    ASSERT_TRUE(layer_open(s.doc.interaction, Layer::enemy_picker));
    EXPECT_EQ(s.doc.enemies.picker.highlight, 0);
    tap(s, {Key::Down});
    tap(s, {Key::Down});
    tap(s, {Key::Up});
    tap(s, {Key::Down});
    EXPECT_EQ(s.doc.view.camera_y, 0);  // the arrows moved the highlight, not the camera
    tap(s, {Key::Enter});
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::enemy_picker));
    ASSERT_EQ(enemies_of(s.doc).size(), 3u);
    EXPECT_EQ(enemies_of(s.doc)[2], (Enemy{2, 8, 0x0055, 80, 96}));
    EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 2);
    EXPECT_EQ(undo_steps(s.doc.history), 1);

    // A click on a row chooses that kind; no default for it: 0 and 0.
    s.frame(Session::at_square(1, 1));
    tap(s, {Key::E});
    const EnemyPickerLayout layout = enemy_picker_layout(480, 480);
    click(s, layout.left + 20, layout.top + 9 * picker_row_pitch + 2, 1);
    ASSERT_EQ(enemies_of(s.doc).size(), 4u);
    EXPECT_EQ(enemies_of(s.doc)[3], (Enemy{9, 0, 0, 16, 16}));
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::enemy_picker));
    s.frames(3);
    EXPECT_EQ(s.doc.map.file.blocks, make_test_document(2, 2).map.file.blocks);  // the click drew nothing

    // E and Esc close it without choosing, and that Esc does not quit.
    tap(s, {Key::E});
    tap(s, {Key::E});
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::enemy_picker));
    tap(s, {Key::E});
    s.frames(3, Input().keys({Key::Esc}));
    s.frame();
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::enemy_picker));
    EXPECT_FALSE(s.quit);
    EXPECT_EQ(enemies_of(s.doc).size(), 4u);
    tap(s, {Key::U});
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc).size(), 2u);
}

// Selects view squares (x0, y0) to (x1, y1) with a Shift press.
void select_region(Session& s, int x0, int y0, int x1, int y1) {
    s.frames(3, Session::at_square(x0, y0).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(x1, y1).button());
    s.frame(Session::at_square(x1, y1));
}

TEST(EnemyEdit, RegionsCarryTheirEnemiesInOneStep) {
    // Enemies at squares (2, 2) and (3, 3) inside the region (2..4, 2..4), one outside.
    Session s(with_enemies({Enemy{1, 1, 1, 40, 36}, Enemy{9, 0, 0, 400, 300}, Enemy{3, 2, 2, 63, 63}}));
    select_region(s, 2, 2, 4, 4);
    s.frame(Input().keys({Key::LCtrl, Key::X}));
    s.frame();
    EXPECT_EQ(enemies_of(s.doc), (std::vector<Enemy>{Enemy{9, 0, 0, 400, 300}}));
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.frame(Session::at_square(10, 20));
    s.frame(Session::at_square(10, 20).keys({Key::LCtrl, Key::V}));
    s.frame();
    EXPECT_EQ(enemies_of(s.doc), (std::vector<Enemy>{Enemy{9, 0, 0, 400, 300}, Enemy{1, 1, 1, 168, 324},
                                                     Enemy{3, 2, 2, 191, 351}}));
    EXPECT_EQ(undo_steps(s.doc.history), 2);
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc).size(), 1u);
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc).size(), 3u);
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    // A copy keeps them and a paste appends copies.
    select_region(s, 2, 2, 4, 4);
    s.frame(Input().keys({Key::LCtrl, Key::C}));
    s.frame(Session::at_square(0, 0));
    s.frame(Session::at_square(0, 0).keys({Key::LCtrl, Key::V}));
    s.frame();
    EXPECT_EQ(enemies_of(s.doc).size(), 5u);
    EXPECT_EQ(enemies_of(s.doc)[3], (Enemy{1, 1, 1, 8, 4}));
}

TEST(EnemyEdit, LimitsAndTheEmptySectionChangeNothingAndSayWhy) {
    {
        Session s(with_enemies(std::vector<Enemy>(255, crab(300, 300))));
        const Bytes before = s.doc.map.file.enemies;
        tap(s, {Key::E});
        tap(s, {Key::Enter});
        EXPECT_EQ(message(s), enemy_count_full_message);
        EXPECT_EQ(s.doc.map.file.enemies, before);
        EXPECT_EQ(undo_steps(s.doc.history), 0);
    }
    {
        Session s(with_enemies({crab(40, 40)}));
        select_region(s, 2, 2, 3, 3);
        s.frame(Input().keys({Key::LCtrl, Key::C}));
        s.doc.map.file.enemies.clear();  // a map whose extraction found no enemy header
        s.frame();
        tap(s, {Key::E});
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::enemy_picker));
        EXPECT_EQ(message(s), no_enemy_header_message);
        s.frame(Session::at_square(8, 8));
        s.frame(Session::at_square(8, 8).keys({Key::LCtrl, Key::V}));
        EXPECT_EQ(message(s), no_enemy_header_message);
        EXPECT_TRUE(s.doc.map.file.enemies.empty());
        EXPECT_EQ(undo_steps(s.doc.history), 0);  // the squares were not pasted either
    }
}

TEST(EnemyEdit, SaveWritesTheEditedListAndKeepsTheArtLoadBytes) {
    Session s(with_enemies({crab(100, 100)}));
    drag_by(s, 102, 102, 4, 0);
    Bytes saved;
    ASSERT_EQ(build_saved_map(s.doc.map, saved), "");
    Result<MapFile> back = parse_map_file(saved, "test.zvm");
    ASSERT_TRUE(bool(back));
    EXPECT_EQ(back.value().enemies, s.doc.map.file.enemies);
    const Bytes art(s.doc.map.file.enemies.begin(), s.doc.map.file.enemies.begin() + 6);
    EXPECT_EQ(art, (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}));
}

}  // namespace
