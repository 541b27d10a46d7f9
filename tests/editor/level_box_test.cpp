// The level properties box (F6) driven frame by frame: its keys, applying as
// one undo step of the whole map, cancelling, refusals, enemies that would
// fall outside, and what follows a change of size (camera, cursor,
// selections, the title's mark).
#include "editor/core/tools/level/level_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/draw/quit_box.h"
#include "editor/core/input/key_table.h"
#include "editor/core/model/map_enemies.h"
#include "editor/core/model/save.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// A key held for one frame, then let go for one.
void press(Session& s, Key k) {
    s.tap(k);
    s.frame();
}

// The map as the save would write it: every byte of the level.
Bytes saved(const Document& doc) {
    Bytes out;
    EXPECT_EQ(build_saved_map(doc.map, out), "");
    return out;
}

std::string title(const Session& s) { return window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool); }

// A 2 x 1 map whose squares have tiles and a few blocks, and two enemies:
// one in the first screen, one in the second.
Document sample_document() {
    Document doc = make_test_document(2, 1);
    for (size_t i = 0; i < doc.map.file.tiles.size(); ++i) doc.map.file.tiles[i] = uint8_t(i * 7);
    put_block(doc, 3, 2, {ROCK_BYTE});
    put_block(doc, 39, 13, {PRIZE_BYTE, 5});
    doc.map.file.enemies = fixture::enemy_section({{1, 40, 60}, {2, 500, 100}});
    doc.map.file.start_x = 600;
    doc.map.file.end_x = 620;
    keep_enemy_ids(doc.map);
    return doc;
}

TEST(LevelBox, F6OpensWithTheMapsValuesAndEscCancelsWithoutQuitting) {
    Session s(sample_document());
    s.doc.map.file.set_weather(weather_lava);
    const Bytes before = saved(s.doc);
    press(s, Key::F6);
    ASSERT_TRUE(layer_open(s.doc.interaction, Layer::level_box));
    EXPECT_EQ(s.doc.level.size, (MapSize{2, 1, 0}));
    EXPECT_EQ(s.doc.level.weather, weather_lava);
    EXPECT_FALSE(s.doc.level.chase);
    // Right, Down, Plus change the box's values only.
    s.tap(Key::Right);
    s.tap(Key::Down);
    s.tap(Key::Equals);
    EXPECT_EQ(s.doc.level.size, (MapSize{3, 2, 0}));
    EXPECT_EQ(s.platform.count("pause 125"), 3);
    // The map waits: the arrows did not move the camera.
    EXPECT_EQ(s.doc.view.camera_x, 0);
    press(s, Key::Esc);
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::level_box));
    EXPECT_FALSE(s.quit);
    EXPECT_EQ(saved(s.doc), before);
    EXPECT_TRUE(s.doc.history.undo.empty());
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::quit_box));
    EXPECT_EQ(title(s), "Tessrin");
}

TEST(LevelBox, TheFieldsStepWithinTheirRanges) {
    const struct {
        const char* what;
        LevelField field;
        int steps;  // Right (positive) or Left presses
        MapSize size;
        uint8_t weather;
        bool chase;
    } cases[] = {
        {"width stops at 1", LevelField::width, -3, {1, 1, 0}, 0, false},
        {"height stops at 1", LevelField::height, -2, {2, 1, 0}, 0, false},
        {"height grows", LevelField::height, 2, {2, 3, 0}, 0, false},
        {"extra rows go by two", LevelField::extra_rows, 2, {2, 1, 4}, 0, false},
        {"extra rows stop at 6", LevelField::extra_rows, 5, {2, 1, 6}, 0, false},
        {"weather goes round", LevelField::weather, 5, {2, 1, 0}, 1, false},
        {"weather back from none", LevelField::weather, -1, {2, 1, 0}, 3, false},
        {"chase toggles", LevelField::chase, 3, {2, 1, 0}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(make_test_document(2, 1));
        press(s, Key::F6);
        while (s.doc.level.field != c.field) s.tap(Key::Down);
        for (int i = 0; i < (c.steps < 0 ? -c.steps : c.steps); ++i) s.tap(c.steps < 0 ? Key::Left : Key::Right);
        EXPECT_EQ(s.doc.level.size, c.size);
        EXPECT_EQ(s.doc.level.weather, c.weather);
        EXPECT_EQ(s.doc.level.chase, c.chase);
    }
    // Up from the first field goes to the last.
    Session s(make_test_document(2, 1));
    press(s, Key::F6);
    s.tap(Key::Up);
    EXPECT_EQ(s.doc.level.field, LevelField::chase);
}

// Enter applies as one step; U restores every byte of the map, Shift+U the
// resized one; the title's mark follows.
TEST(LevelBox, EnterAppliesOneStepThatUndoAndRedoRestoreExactly) {
    Session s(sample_document());
    const Bytes before = saved(s.doc);
    const MapFile file_before = s.doc.map.file;
    press(s, Key::F6);
    s.tap(Key::Right);                           // width 3
    s.tap(Key::Down);
    s.tap(Key::Down);
    s.tap(Key::Right);                           // 2 extra rows
    s.tap(Key::Down);
    s.tap(Key::Right);
    s.tap(Key::Right);                           // weather and hail... after two: weather
    s.tap(Key::Down);
    s.tap(Key::Right);                           // chase on
    press(s, Key::Enter);
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::level_box));
    ASSERT_EQ(s.doc.history.undo.size(), 1u);
    const MapFile& m = s.doc.map.file;
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height_byte, 0x41);
    EXPECT_EQ(m.weather(), weather_weather);
    EXPECT_TRUE(m.chase());
    EXPECT_EQ(m.theme(), 1);
    // Squares keep their column and row; the new screen is empty.
    ASSERT_EQ(m.tiles.size(), 840u);
    EXPECT_EQ(m.tiles[2 * 60 + 3], file_before.tiles[2 * 40 + 3]);
    EXPECT_EQ(m.tiles[13 * 60 + 39], file_before.tiles[13 * 40 + 39]);
    EXPECT_EQ(m.tiles[13 * 60 + 40], 0);
    EXPECT_EQ(m.blocks[(13 * 60 + 39) * 5], PRIZE_BYTE);
    EXPECT_EQ(m.blocks[(2 * 60 + 3) * 5], ROCK_BYTE);
    EXPECT_EQ(title(s), "Tessrin - test.zvm *");
    const Bytes after = saved(s.doc);

    press(s, Key::U);
    EXPECT_EQ(saved(s.doc), before);
    EXPECT_EQ(s.doc.map.file.tiles, file_before.tiles);
    EXPECT_EQ(title(s), "Tessrin - test.zvm");
    s.frame(Input().keys({Key::LShift, Key::U}));
    s.frame();
    EXPECT_EQ(saved(s.doc), after);
    EXPECT_EQ(title(s), "Tessrin - test.zvm *");
}

// Only the weather: still one step, and the map counts as changed.
TEST(LevelBox, WeatherAloneIsOneStepAndMarksTheTitle) {
    Session s(make_test_document(2, 1));
    press(s, Key::F6);
    for (int i = 0; i < 3; ++i) s.tap(Key::Down);
    s.tap(Key::Equals);
    press(s, Key::Enter);
    EXPECT_EQ(s.doc.map.file.weather(), weather_lava);
    EXPECT_EQ(s.doc.map.file.attr2, 0x11);
    EXPECT_EQ(s.doc.history.undo.size(), 1u);
    EXPECT_TRUE(s.doc.history.unsaved);
    // Enter with the values as they are makes no step.
    press(s, Key::F6);
    press(s, Key::Enter);
    EXPECT_EQ(s.doc.history.undo.size(), 1u);
    press(s, Key::U);
    EXPECT_EQ(s.doc.map.file.attr2, 0x01);
    EXPECT_FALSE(s.doc.history.unsaved);
}

TEST(LevelBox, RefusalsNameTheirLimit) {
    const struct {
        SizeRefusal refusal;
        std::vector<std::string> rows;
    } cases[] = {
        {{SizeLimit::none, 0, 0}, {}},
        {{SizeLimit::width, 256, 255}, {" NO WIDTH OF 256,", " 1 TO 255 SCREENS"}},
        {{SizeLimit::height, 64, 63}, {" NO HEIGHT OF 64,", " 1 TO 63 SCREENS"}},
        {{SizeLimit::extra_rows, 3, 6}, {" NO 3 EXTRA ROWS,", " 0, 2, 4 OR 6"}},
        {{SizeLimit::squares, 71400, 65535}, {" 71400 SQUARES, THE MAP", " HOLDS 65535 AT MOST"}},
        {{SizeLimit::screens, 47, 46}, {" 47 SCREENS, THE GAME", " HOLDS 46 AT MOST"}},
        {{SizeLimit::file_size, 70001, 65535}, {" MAP FILE OF 70001 BYTES,", " 65535 AT MOST"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.refusal.limit));
        EXPECT_EQ(level_refusal_rows(c.refusal), c.rows);
        for (const std::string& r : c.rows) EXPECT_LE(r.size(), 31u);
    }
}

// A size the format cannot hold is refused in the box, and Enter does
// nothing then.
// The fixture's graphics, so that the box's words show.
Document drawn_document(uint8_t width, uint8_t height) {
    Document doc = fixture::load_document(fixture::make_map(width, height, 1));
    doc.view.help_shown = 0;
    return doc;
}

TEST(LevelBox, ARefusedSizeShowsInTheBoxAndEnterDoesNothing) {
    Session s(drawn_document(46, 1));
    press(s, Key::F6);
    s.tap(Key::Right);
    s.frame();
    EXPECT_EQ(s.doc.level.refusal.limit, SizeLimit::screens);
    int chosen = 0;
    const std::vector<std::string> rows = level_box_rows(s.doc.level, chosen);
    EXPECT_EQ(rows[size_t(chosen)], " WIDTH       47");
    EXPECT_NE(std::find(rows.begin(), rows.end(), " 47 SCREENS, THE GAME"), rows.end());
    const Canvas with_refusal = s.back;
    press(s, Key::Enter);
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::level_box));
    EXPECT_EQ(s.doc.map.file.width, 46);
    EXPECT_TRUE(s.doc.history.undo.empty());
    // Back within the limit the refusal goes.
    s.tap(Key::Left);
    s.frame();
    EXPECT_EQ(s.doc.level.refusal.limit, SizeLimit::none);
    EXPECT_NE(s.back.pixels, with_refusal.pixels);
}

// Shrinking past an enemy: the box counts it, Enter asks, Esc goes back to
// the fields, D deletes it with the resize as one step.
TEST(LevelBox, EnemiesOutsideAskOnceMoreDDeletesThemEscGoesBack) {
    Session s(sample_document());
    const Bytes before = saved(s.doc);
    const uint32_t kept_id = s.doc.map.enemy_ids[0];
    select_enemy_index(s.doc.enemies, s.doc.map, 1);  // the one that falls outside
    press(s, Key::F6);
    s.tap(Key::Left);
    EXPECT_EQ(s.doc.level.enemies_outside, 1u);
    int chosen = 0;
    std::vector<std::string> rows = level_box_rows(s.doc.level, chosen);
    EXPECT_NE(std::find(rows.begin(), rows.end(), " 1 ENEMY WOULD FALL"), rows.end());
    press(s, Key::Enter);
    EXPECT_TRUE(s.doc.level.asking);
    EXPECT_EQ(saved(s.doc), before);
    press(s, Key::Esc);
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::level_box));
    EXPECT_FALSE(s.doc.level.asking);
    EXPECT_EQ(saved(s.doc), before);
    press(s, Key::Enter);
    ASSERT_TRUE(s.doc.level.asking);
    rows = level_box_rows(s.doc.level, chosen);
    EXPECT_EQ(rows[3], " 1 ENEMY FALLS");
    press(s, Key::D);
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::level_box));
    EXPECT_EQ(s.doc.map.file.width, 1);
    EXPECT_EQ(enemy_count(s.doc.map.file.enemies), 1u);
    EXPECT_EQ(s.doc.map.enemy_ids, std::vector<uint32_t>{kept_id});
    EXPECT_EQ(s.doc.enemies.selected, 0u) << "the selection of the deleted enemy is dropped";
    // The objects were brought inside the one screen.
    EXPECT_EQ(s.doc.map.file.start_x, 319);
    EXPECT_EQ(s.doc.map.file.end_x, 319);
    ASSERT_EQ(s.doc.history.undo.size(), 1u);
    press(s, Key::U);
    EXPECT_EQ(saved(s.doc), before);
    EXPECT_EQ(enemy_count(s.doc.map.file.enemies), 2u);
    EXPECT_EQ(s.doc.map.enemy_ids[0], kept_id);
}

// The camera and the cursor come inside a smaller map, and a region that
// named squares past it is dropped; a selected enemy that stays inside stays
// selected. Undo brings the size back and the view follows again.
TEST(LevelBox, CameraCursorAndSelectionsFollowTheNewSize) {
    Session s(make_test_document(4, 3));
    s.doc.map.file.enemies = fixture::enemy_section({{1, 40, 60}});
    keep_enemy_ids(s.doc.map);
    s.frame();
    select_enemy_index(s.doc.enemies, s.doc.map, 0);
    s.doc.view.camera_x = 50;
    s.doc.view.camera_y = 12;
    s.doc.region = Region{1, 0, 60, 30, 70, 35};
    s.frame(Input().mouse(470, 470));
    press(s, Key::F6);
    s.tap(Key::Left);
    s.tap(Key::Left);
    s.tap(Key::Left);
    s.tap(Key::Down);
    s.tap(Key::Left);
    s.tap(Key::Left);
    press(s, Key::Enter);
    ASSERT_EQ(s.doc.map.file.width, 1);
    ASSERT_EQ(s.doc.map.file.height(), 1);
    EXPECT_EQ(s.doc.view.camera_x, 0);
    EXPECT_EQ(s.doc.view.camera_y, 0);
    EXPECT_LT(s.doc.view.cursor_x, 20);
    EXPECT_LT(s.doc.view.cursor_y, 14);
    EXPECT_FALSE(s.doc.region.shown);
    EXPECT_NE(s.doc.enemies.selected, 0u);
    press(s, Key::U);
    EXPECT_EQ(s.doc.map.file.width, 4);
    EXPECT_NE(s.doc.enemies.selected, 0u);
    // Right scrolls the larger map again.
    s.frames(3, Input().keys({Key::Right}));
    EXPECT_EQ(s.doc.view.camera_x, 3);
}

TEST(LevelBox, F6DoesNothingUnderHelpAndHasARowOnHelpPageTwo) {
    Session s(make_test_document(2, 1));
    s.doc.view.help_shown = 1;
    press(s, Key::F6);
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::level_box));
    const char* keys[40];
    const char* texts[40];
    const int n = help_rows(2, keys, texts, 40);
    bool found = false;
    for (int i = 0; i < n; ++i)
        if (std::string(keys[i]) == "F6") found = std::string(texts[i]) == "level size, extra rows, weather, chase";
    EXPECT_TRUE(found);
}

// The box is drawn over the frame in the boxes' style, the chosen field in
// the title colour; closing it gives the frame back as it was.
TEST(LevelBox, DrawnOverTheFrameAndGoneWhenClosed) {
    Session s(drawn_document(2, 1));
    s.frame();
    const Canvas plain = s.back;
    press(s, Key::F6);
    const Canvas shown = s.back;
    EXPECT_NE(shown.pixels, plain.pixels);
    s.tap(Key::Down);
    s.frame();
    EXPECT_NE(s.back.pixels, shown.pixels) << "the chosen row moved";
    press(s, Key::Esc);
    EXPECT_EQ(s.back.pixels, plain.pixels);
}

}  // namespace
