// The editor's interaction state through whole frames: what the help screen
// lets through, Esc leaving one layer per press, selections that follow their
// enemy, presses beyond the map, the format's limits at the edit, the
// unsaved-work boxes' keys and the messages on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/frame/frame.h"
#include "editor/core/model/map_enemies.h"
#include "editor/core/model/map_limits.h"
#include "editor/core/model/undo.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "tests/support/editor_session.h"

namespace {

Enemy crab(uint16_t x, uint16_t y) { return Enemy{9, 0x33, 0x1234, x, y}; }  // "CRAB": 32 x 8 label

// A map of width x height screens with these enemies; the start and end
// objects stand far from them.
Document with_enemies(const std::vector<Enemy>& enemies, uint8_t width = 2, uint8_t height = 2) {
    Document doc = make_test_document(width, height);
    doc.map.file.start_x = doc.map.file.end_x = 400;
    doc.map.file.start_y = doc.map.file.end_y = 400;
    EnemyList list;
    list.has_header = true;
    list.enemies = enemies;
    doc.map.file.enemies = write_enemy_section(list);
    return doc;
}

std::vector<Enemy> enemies_of(const Document& doc) {
    Result<EnemyList> list = parse_enemy_section(doc.map.file.enemies);
    return list ? list.value().enemies : std::vector<Enemy>();
}

// The selected enemy itself (its record), or nothing.
std::vector<Enemy> selected_of(const Document& doc) {
    const int i = selected_enemy_index(doc.enemies, doc.map);
    if (i < 0) return {};
    return {enemies_of(doc)[size_t(i)]};
}

void tap(Session& s, std::initializer_list<Key> keys) {
    s.frame(Input().keys(keys));
    s.frame();
}

void click(Session& s, int x, int y) {
    s.frames(3, Input().mouse(x, y).button());
    s.frame(Input().mouse(x, y));
}

// Everything a command could change, to see that one changed nothing.
struct Look {
    std::vector<uint8_t> tiles, blocks, enemies;
    uint32_t selected;
    bool picker, enemy_picker, fill, markers, overview, region;
    uint16_t camera_x, camera_y;
    int steps;
    std::string path;
    explicit Look(const Document& d)
        : tiles(d.map.file.tiles), blocks(d.map.file.blocks), enemies(d.map.file.enemies),
          selected(d.enemies.selected), picker(layer_open(d.interaction, Layer::tile_picker)),
          enemy_picker(layer_open(d.interaction, Layer::enemy_picker)), fill(d.interaction.tool == Tool::fill),
          markers(d.view.enemy_markers_shown), overview(layer_open(d.interaction, Layer::overview)),
          region(d.region.shown != 0), camera_x(d.view.camera_x), camera_y(d.view.camera_y),
          steps(undo_steps(d.history)), path(d.map.path) {}
    bool operator==(const Look& o) const {
        return tiles == o.tiles && blocks == o.blocks && enemies == o.enemies && selected == o.selected &&
               picker == o.picker && enemy_picker == o.enemy_picker && fill == o.fill && markers == o.markers &&
               overview == o.overview && region == o.region && camera_x == o.camera_x && camera_y == o.camera_y &&
               steps == o.steps && path == o.path;
    }
};

// With the help screen up and an enemy selected: the tile keys act on the
// cursor square as they always did, never on the enemy.
TEST(HelpScreen, TileKeysKeepTheirEffectAndLeaveTheSelectedEnemy) {
    struct Case {
        Key key;
        uint8_t tile;
    } cases[] = {
        {Key::PlusPad, 0x21}, {Key::MinusPad, 0x1F}, {Key::Asterisk, 0x30}, {Key::Slash, 0x10}, {Key::Del, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        Session s(with_enemies({crab(100, 100), crab(200, 100)}));
        const size_t square = s.doc.map.square_index(3, 3);
        s.doc.map.file.tiles[square] = 0x20;
        tap(s, {Key::Tab});
        ASSERT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 0);
        s.doc.view.help_shown = 1;
        const std::vector<uint8_t> enemies = s.doc.map.file.enemies;
        s.frame(Session::at_square(3, 3).keys({c.key}));
        EXPECT_EQ(s.doc.map.file.tiles[square], c.tile);
        EXPECT_EQ(s.doc.map.file.enemies, enemies);
        EXPECT_EQ(selected_enemy_index(s.doc.enemies, s.doc.map), 0);
    }
}

TEST(HelpScreen, NewerCommandsDoNothing) {
    const std::vector<std::vector<Key>> presses = {
        {Key::T},         {Key::Tab},       {Key::LShift, Key::Tab}, {Key::E},
        {Key::F},         {Key::F7},        {Key::M},                {Key::F5},
        {Key::LCtrl, Key::C}, {Key::LCtrl, Key::X}, {Key::LCtrl, Key::V}, {Key::LCtrl, Key::PgDn},
        {Key::LCtrl, Key::Z}, {Key::LShift, Key::U}, {Key::LCtrl, Key::Y}, {Key::LCtrl, Key::Right},
    };
    for (const std::vector<Key>& keys : presses) {
        SCOPED_TRACE(int(keys.back()));
        Session s(with_enemies({crab(100, 100)}));
        s.doc.map.file.tiles[s.doc.map.square_index(3, 3)] = 5;
        s.doc.input.tile_brush = TileBrush{7};
        choose_tool(s.doc.interaction, Tool::tile_brush);
        s.doc.region = Region{1, 0, 1, 1, 4, 4};
        s.frame(Session::at_square(3, 3).keys({Key::Asterisk}));  // a step to undo and redo
        s.tap(Key::U);
        tap(s, {Key::Tab});
        s.doc.view.help_shown = 1;
        s.frame(Session::at_square(3, 3));
        s.platform.events.clear();
        const Look before(s.doc);
        Input in = Session::at_square(3, 3);
        for (Key k : keys) in.snap.press(k);
        s.frame(in);
        s.frame(Session::at_square(3, 3));
        EXPECT_TRUE(Look(s.doc) == before);
        EXPECT_TRUE(s.platform.events.empty()) << s.platform.events.front();
        EXPECT_EQ(interaction_mode(s.doc), Mode::help);
    }
}

// Esc leaves one layer per press: an overlay, then the region, then the
// tile brush (or the fill tool), then it quits as ever.
TEST(EscLayers, OneLayerPerPress) {
    Session s(make_test_document());
    s.doc.input.tile_brush = TileBrush{7};
    choose_tool(s.doc.interaction, Tool::fill);
    s.doc.region = Region{1, 0, 1, 1, 4, 4};
    s.tap(Key::T);
    ASSERT_EQ(interaction_mode(s.doc), Mode::tile_picker);
    const Mode after[] = {Mode::region, Mode::fill, Mode::pointer};
    for (Mode m : after) {
        s.frames(4, Input().keys({Key::Esc}));  // held: still one layer
        s.frame();
        EXPECT_FALSE(s.quit);
        EXPECT_EQ(interaction_mode(s.doc), m);
    }
    EXPECT_FALSE(tile_brush_on(s.doc.interaction));
    EXPECT_NE(s.doc.interaction.tool, Tool::fill);
    s.tap(Key::Esc);
    EXPECT_TRUE(s.quit);
}

// The selection names its enemy, not a place in the list: it follows the
// enemy through undo, redo and cuts, and goes when the enemy does.
TEST(Selection, FollowsItsEnemyThroughUndoRedoAndCut) {
    const Enemy a = crab(40, 40), b = crab(200, 100), c = crab(300, 200);
    Session s(with_enemies({a, b, c}));
    tap(s, {Key::Tab});
    tap(s, {Key::Del});  // a goes: the list is b, c
    ASSERT_EQ(enemies_of(s.doc), (std::vector<Enemy>{b, c}));
    EXPECT_TRUE(selected_of(s.doc).empty());
    click(s, 302, 202);  // c, now second in the list
    ASSERT_EQ(selected_of(s.doc), std::vector<Enemy>{c});
    tap(s, {Key::U});  // a comes back first: c is third
    ASSERT_EQ(enemies_of(s.doc), (std::vector<Enemy>{a, b, c}));
    EXPECT_EQ(selected_of(s.doc), std::vector<Enemy>{c});
    tap(s, {Key::LShift, Key::U});
    EXPECT_EQ(selected_of(s.doc), std::vector<Enemy>{c});
    // Cutting the squares of b keeps c selected; cutting c's drops it, and
    // Delete then removes nothing else.
    s.doc.region = Region{1, 0, 12, 6, 13, 6};
    s.frame(Input().keys({Key::LCtrl, Key::X}));
    s.frame();
    ASSERT_EQ(enemies_of(s.doc), std::vector<Enemy>{c});
    EXPECT_EQ(selected_of(s.doc), std::vector<Enemy>{c});
    s.doc.region = Region{1, 0, 18, 12, 19, 12};
    s.frame(Input().keys({Key::LCtrl, Key::X}));
    s.frame();
    EXPECT_TRUE(enemies_of(s.doc).empty());
    EXPECT_TRUE(selected_of(s.doc).empty());
    tap(s, {Key::U});
    EXPECT_EQ(enemies_of(s.doc), std::vector<Enemy>{c});
    EXPECT_TRUE(selected_of(s.doc).empty()) << "a dropped selection stays dropped";

    // The enemy that takes the slot of a cut one is not selected in its place.
    Session t(with_enemies({a, b, c}));
    click(t, 202, 102);
    ASSERT_EQ(selected_of(t.doc), std::vector<Enemy>{b});
    t.doc.region = Region{1, 0, 12, 6, 13, 6};
    t.frame(Input().keys({Key::LCtrl, Key::X}));
    t.frame();
    EXPECT_TRUE(selected_of(t.doc).empty());
    t.frame(Session::at_square(1, 1).keys({Key::Del}));
    t.frame();
    EXPECT_EQ(enemies_of(t.doc), (std::vector<Enemy>{a, c}));
}

// A region selection names squares; a map without them drops it.
TEST(Selection, RegionNeverOutlivesItsSquares) {
    Session s(make_test_document(2, 2));
    s.doc.region = Region{1, 0, 30, 20, 39, 27};
    s.frame();
    EXPECT_EQ(s.doc.region.shown, 1);
    s.doc.region = Region{1, 0, 30, 20, 40, 27};  // column 40 is past the map
    s.frame();
    EXPECT_EQ(s.doc.region.shown, 0);
}

// Below a short map the cursor square is clamped to the last row, but the
// press is over no square: the tile tools change nothing there.
TEST(OutsideTheMap, TileToolsActOnlyOverTheMapsSquares) {
    struct Case {
        const char* tool;
        bool fill;
        bool right;
    } cases[] = {{"tile brush", false, false}, {"fill tool", true, false}, {"eyedropper", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Session s(make_test_document(1, 1));  // 14 rows: 224 pixels of the 480
        s.doc.input.tile_brush = TileBrush{7};
        choose_tool(s.doc.interaction, c.fill ? Tool::fill : Tool::tile_brush);
        const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
        Input press = Input().mouse(40, 300);
        if (c.right)
            press.right_button();
        else
            press.button();
        s.frames(4, press);
        s.frame(Input().mouse(40, 300));
        EXPECT_EQ(s.doc.view.cursor_y, 13) << "the cursor square stays clamped";
        EXPECT_EQ(s.doc.map.file.tiles, tiles);
        EXPECT_EQ(s.doc.input.tile_brush.tile, 7);
        EXPECT_EQ(undo_steps(s.doc.history), 0);
    }
}

// Fills the first squares of the block grid with rocks until the saved map
// measures at least `bytes`.
// measures at least `bytes`, and at most 4 more (a rock in a row of rocks
// adds its 5 bytes).
void blocks_up_to(Document& doc, size_t bytes) {
    size_t square = 0;
    for (size_t now = measure_saved_map(doc.map.file).file_bytes; now < bytes;
         now = measure_saved_map(doc.map.file).file_bytes) {
        const size_t want = now + 40 < bytes ? (bytes - now) / 5 - 4 : 1;
        for (size_t i = 0; i < want; ++i, ++square) doc.map.block_at(square)[0] = ROCK_BYTE;
    }
}

// A 16 x 14-screen map: 62720 tiles, so a few hundred blocks reach the
// 65535 bytes of a map file.
constexpr uint8_t BIG_W = 16, BIG_H = 14;

TEST(Limits, AnEditThatWouldPassTheFileSizeChangesNothingAndSaysWhy) {
    struct Case {
        const char* edit;
        size_t start_bytes;
        bool over_after_setup;
    } cases[] = {{"below the limit", map_file_max_size - 4, false}, {"already over it", map_file_max_size + 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Session s(make_test_document(BIG_W, BIG_H));
        blocks_up_to(s.doc, c.start_bytes);
        const MapMeasure start = measure_saved_map(s.doc.map.file);
        ASSERT_EQ(start.file_bytes > map_file_max_size, c.over_after_setup);
        const std::vector<uint8_t> blocks = s.doc.map.file.blocks;
        // Insert on an empty square far from the rocks.
        s.frame(Session::at_square(20, 20).keys({Key::Insert}));
        s.frame();
        EXPECT_EQ(s.doc.map.file.blocks, blocks);
        EXPECT_EQ(undo_steps(s.doc.history), 0);
        ASSERT_FALSE(s.platform.standard_error.empty());
        EXPECT_NE(s.platform.standard_error.back().find("65535"), std::string::npos) << s.platform.standard_error.back();
        // A rectangle of blocks is refused the same way.
        s.frames(2, Input().keys({Key::R}));
        s.drag(2, 20, 8, 24);
        EXPECT_EQ(s.doc.map.file.blocks, blocks);
        // A paste of blocks too.
        s.doc.region = Region{1, 0, 0, 0, 9, 3};
        s.frame(Input().keys({Key::LCtrl, Key::C}));
        s.frame(Session::at_square(5, 25));
        s.frame(Session::at_square(5, 25).keys({Key::LCtrl, Key::V}));
        s.frame();
        EXPECT_EQ(s.doc.map.file.blocks, blocks);
        EXPECT_EQ(undo_steps(s.doc.history), 0);
    }
}

TEST(Limits, AMapOverTheLimitMayShrinkAndTakesNoEnemy) {
    Document doc = with_enemies({crab(100, 100)}, BIG_W, BIG_H);
    blocks_up_to(doc, map_file_max_size + 40);
    Session s(std::move(doc));
    const size_t before = measure_saved_map(s.doc.map.file).file_bytes;
    s.frame(Session::at_square(0, 0).keys({Key::Del}));  // the first rock goes
    s.frame();
    EXPECT_LT(measure_saved_map(s.doc.map.file).file_bytes, before);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    // The enemy picker measures the map as it is, over the limit.
    const std::vector<Enemy> enemies = enemies_of(s.doc);
    tap(s, {Key::E});
    s.frame(Input().keys({Key::Enter}));
    s.frame();
    EXPECT_EQ(enemies_of(s.doc), enemies);
}

// The unsaved-work box before a move: S saves and goes, D goes without
// saving, Esc and every other key stay.
// The state of a frame follows from the one stored interaction value, the
// help screen's flag and the block brush's drawing mode, topmost first.
TEST(InteractionState, ModeFollowsLayerHelpDrawingModeRegionAndTool) {
    struct Case {
        Layer layer;
        bool help;
        uint8_t drawing;
        bool region;
        Tool tool;
        Mode mode;
    } cases[] = {
        {Layer::none, false, 0, false, Tool::pointer, Mode::pointer},
        {Layer::none, false, 0, false, Tool::tile_brush, Mode::tile_brush},
        {Layer::none, false, 0, false, Tool::fill, Mode::fill},
        {Layer::none, false, 0, true, Tool::fill, Mode::region},
        {Layer::none, false, 1, true, Tool::pointer, Mode::block_line},
        {Layer::none, false, 2, true, Tool::pointer, Mode::block_rectangle},
        {Layer::none, true, 2, true, Tool::fill, Mode::help},
        {Layer::tile_picker, true, 1, true, Tool::fill, Mode::tile_picker},
        {Layer::enemy_picker, false, 0, false, Tool::pointer, Mode::enemy_picker},
        {Layer::overview, false, 0, false, Tool::pointer, Mode::overview},
        {Layer::level_box, false, 0, false, Tool::pointer, Mode::level_box},
        {Layer::move_box, false, 0, false, Tool::pointer, Mode::move_box},
        {Layer::quit_box, true, 0, false, Tool::tile_brush, Mode::quit_box},
    };
    for (const Case& c : cases) {
        Interaction ui;
        ui.layer = c.layer;
        ui.tool = c.tool;
        EXPECT_EQ(current_mode(ui, c.help, c.drawing, c.region), c.mode) << int(c.layer) << " " << int(c.tool);
    }
}

// One layer at a time: a layer opens only over the map, the quit box over
// any; closing names the layer, and a box starts waiting for the keys again.
TEST(InteractionState, LayersOpenOverTheMapAndTheQuitBoxOverAny) {
    Interaction ui;
    ui.tool = Tool::fill;
    EXPECT_TRUE(open_layer(ui, Layer::overview));
    EXPECT_FALSE(open_layer(ui, Layer::tile_picker));
    EXPECT_EQ(ui.layer, Layer::overview);
    close_layer(ui, Layer::tile_picker);
    EXPECT_EQ(ui.layer, Layer::overview) << "closing another layer leaves this one";
    ui.box_ready = true;
    EXPECT_TRUE(open_layer(ui, Layer::quit_box));
    EXPECT_EQ(ui.layer, Layer::quit_box);
    EXPECT_FALSE(ui.box_ready);
    close_layer(ui, Layer::quit_box);
    EXPECT_EQ(ui.layer, Layer::none);
    EXPECT_EQ(ui.tool, Tool::fill) << "the tool lies under every layer";
    drop_tool(ui);
    EXPECT_EQ(ui.tool, Tool::pointer);
}

// The close button over the overview or the enemy picker asks about the
// unsaved work as over the tile picker: the box takes the layer's place, and
// "stay" goes back to the map.
TEST(Boxes, CloseButtonOverAnOverlayAsksThenStaysOnTheMap) {
    for (Key open : {Key::M, Key::E, Key::T}) {
        SCOPED_TRACE(int(open));
        Session s(with_enemies({crab(100, 100)}));
        s.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
        tap(s, {open});
        ASSERT_NE(s.doc.interaction.layer, Layer::none);
        Input close;
        close.snap.close_requested = true;
        s.frame(close);
        EXPECT_FALSE(s.quit);
        EXPECT_EQ(interaction_mode(s.doc), Mode::quit_box);
        s.frame();
        s.tap(Key::Esc);
        s.frame();
        EXPECT_FALSE(s.quit);
        EXPECT_EQ(interaction_mode(s.doc), Mode::pointer);
        EXPECT_TRUE(has_unsaved_changes(s.doc.history));
    }
}

TEST(Boxes, MoveBoxEscStays) {
    Session s(make_test_document());
    s.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
    open_layer(s.doc.interaction, Layer::move_box);
    s.doc.tools.move_to = 2;
    s.frame();
    s.tap(Key::Esc);
    s.frame();
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::move_box));
    EXPECT_FALSE(s.quit);
    EXPECT_EQ(s.doc.map.path, "test.zvm");
    EXPECT_TRUE(has_unsaved_changes(s.doc.history));
}

// Every message also goes whole to standard error, and the message line
// wraps a long one onto a second row.
TEST(Messages, WholeOnStandardErrorAndWrappedOnScreen) {
    Session s(make_test_document());
    s.tap(Key::F);  // the fill tool without a tile brush says why not
    ASSERT_EQ(s.platform.standard_error.size(), 1u) << s.platform.standard_error.back();
    EXPECT_EQ(to_font_alphabet(s.platform.standard_error[0]), s.doc.message.text);
    s.frame();
    s.tap(Key::F);
    EXPECT_EQ(s.platform.standard_error.size(), 2u) << "each message once";

    const std::string words = "THE TWO COPIES OF THE MAP THEME DISAGREE IN MAP05.ZVM, THEME 1 IN THE FIRST AND 2 IN THE SECOND";
    const std::vector<std::string> rows = message_rows(words);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LE(rows[0].size(), MESSAGE_ROW_CHARS);
    EXPECT_EQ(rows[0] + " " + rows[1], words);
    EXPECT_EQ(message_rows(std::string(MESSAGE_ROW_CHARS, 'A')).size(), 1u);
    const std::vector<std::string> cut = message_rows(std::string(70, 'B') + " " + std::string(70, 'C'));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], std::string(MESSAGE_ROW_CHARS, 'B'));
    EXPECT_EQ(cut[1].substr(cut[1].size() - 3), "...");

    // Drawn: the last two text rows of the map view, both of them.
    Session plain(make_test_document());
    plain.frame();
    Session two(make_test_document());
    post_message(two.doc.message, words, two.tick);
    two.frame();
    const int h = two.doc.view.map_view_height;
    auto row_drawn = [&](int y) {
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = 8; x < 200; ++x)
                if (two.back.at(x, yy) != plain.back.at(x, yy)) return true;
        return false;
    };
    EXPECT_TRUE(row_drawn(h - 16));
    EXPECT_TRUE(row_drawn(h - 8));
}

// Ctrl+Z, Shift+U and Ctrl+Y bring the camera to a change off the screen; U
// keeps its camera where it is.
TEST(UndoCamera, NewerKeysShowTheChange) {
    struct Case {
        std::vector<Key> keys;
        bool moves;
    } cases[] = {{{Key::U}, false}, {{Key::LCtrl, Key::Z}, true}};
    for (const Case& c : cases) {
        Session s(make_test_document(3, 3));
        const size_t sq = s.doc.map.square_index(0, 0);
        s.frame(Session::at_square(0, 0).keys({Key::Asterisk}));
        s.frames(10, Input().keys({Key::Right}).mouse(300, 300));
        ASSERT_EQ(s.doc.view.camera_x, 10);
        Input undo_keys;
        for (Key k : c.keys) undo_keys.snap.press(k);
        s.frame(undo_keys);
        s.frame();
        EXPECT_EQ(s.doc.map.file.tiles[sq], 0);
        EXPECT_EQ(s.doc.view.camera_x, c.moves ? 0 : 10);
        if (!c.moves) continue;
        s.frames(10, Input().keys({Key::Right}).mouse(300, 300));
        tap(s, {Key::LCtrl, Key::Y});
        EXPECT_EQ(s.doc.map.file.tiles[sq], 16);
        EXPECT_EQ(s.doc.view.camera_x, 0);
    }
}

}  // namespace
