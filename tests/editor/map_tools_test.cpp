// The fill tool, moving between the maps of a folder and the clipboard file,
// driven through the editor's frames as a user drives them.
#include "editor/core/tools/maps/map_tool_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/model/undo.h"
#include "formats/bytes.h"
#include "formats/endian.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

uint8_t tile_at(const Document& doc, int x, int y) { return doc.map.file.tiles[doc.map.square_index(x, y)]; }

void click(Session& s, int x, int y) {
    s.frame(Session::at_square(x, y).button());
    s.frame(Session::at_square(x, y));
}

// A 2 x 2-screen map (40 x 28 squares) of tile 5, split by a wall of tile 7
// down column 10, with one square of tile 7 in the left part at (3, 3).
Document walled() {
    MapFile m = fixture::make_map(2, 2, 1);
    for (size_t i = 0; i < m.tiles.size(); ++i) m.tiles[i] = (i % 40 == 10) ? 7 : 5;
    m.tiles[3 * 40 + 3] = 7;
    Document doc = fixture::load_document(m);
    doc.view.help_shown = 0;
    return doc;
}

TEST(FillTool, FNeedsATileBrushAndGoesOffWithIt) {
    Session s(walled());
    s.tap(Key::F);
    EXPECT_NE(s.doc.interaction.tool, Tool::fill);
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "PICK A TILE FIRST, WITH T OR THE RIGHT BUTTON.");

    s.frame(Session::at_square(3, 3).right_button());  // the tile brush: tile 7
    s.frame();
    s.tap(Key::F);
    EXPECT_EQ(s.doc.interaction.tool, Tool::fill);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool),
              "Tessrin - TILE 07 - FILL");
    s.frame();
    s.tap(Key::F);
    EXPECT_EQ(s.doc.interaction.tool, Tool::tile_brush) << "F again turns it off, the tile brush stays";
    s.frame();
    s.tap(Key::F);
    ASSERT_EQ(s.doc.interaction.tool, Tool::fill);
    s.tap(Key::R);  // a drawing mode leaves the tile brush, and the fill with it
    EXPECT_FALSE(tile_brush_on(s.doc.interaction));
    EXPECT_NE(s.doc.interaction.tool, Tool::fill);
    EXPECT_EQ(window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool), "Tessrin");
}

TEST(FillTool, AClickFillsTheConnectedSquaresAsOneStepThatUndoesAndRedoes) {
    Document doc = walled();
    choose_tool(doc.interaction, Tool::tile_brush);
    doc.input.tile_brush.tile = 9;
    Session s(std::move(doc));
    s.tap(Key::F);
    const Document before = s.doc;
    click(s, 0, 0);  // the map's corner: the whole left part, up to the wall and around (3, 3)
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t was = tile_at(before, x, y);
            const uint8_t want = (x < 10 && was == 5) ? 9 : was;
            ASSERT_EQ(tile_at(s.doc, x, y), want) << x << ", " << y;
        }
    EXPECT_EQ(s.doc.map.file.blocks, before.map.file.blocks);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    EXPECT_TRUE(has_unsaved_changes(s.doc.history));
    const std::vector<uint8_t> filled = s.doc.map.file.tiles;

    // The held button paints nothing more, and a click on a square that
    // holds the brush tile already records no step.
    s.frames(4, Session::at_square(5, 5).button());
    s.frame(Session::at_square(5, 5));
    click(s, 2, 20);
    EXPECT_EQ(s.doc.map.file.tiles, filled);
    EXPECT_EQ(undo_steps(s.doc.history), 1);

    s.tap(Key::U);
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles) << "one U takes the whole fill back";
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
    s.frame(Input().keys({Key::LShift, Key::U}));
    EXPECT_EQ(s.doc.map.file.tiles, filled);

    // The wall is a region of its own: a fill there changes the wall only.
    click(s, 10, 27);
    for (int y = 0; y < 28; ++y) EXPECT_EQ(tile_at(s.doc, 10, y), 9);
    EXPECT_EQ(tile_at(s.doc, 3, 3), 7) << "not 4-connected to the wall";
    EXPECT_EQ(tile_at(s.doc, 11, 0), 5);
    EXPECT_EQ(undo_steps(s.doc.history), 2);
}

TEST(FillTool, AShiftPressSelectsARegionInsteadOfFilling) {
    Document doc = walled();
    choose_tool(doc.interaction, Tool::tile_brush);
    doc.input.tile_brush.tile = 9;
    Session s(std::move(doc));
    s.tap(Key::F);
    const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
    s.frames(3, Session::at_square(1, 1).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(4, 4).button());
    s.frame(Session::at_square(4, 4));
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    EXPECT_TRUE(s.doc.region.shown);
}

// ---- moving between maps ----

// A map folder: tessrin.dat and themes 1 and 2 (their colours differ), and
// map01 (theme 1, 2 x 3 screens), map02 (theme 2, 1 x 1 screens) and a damaged map05, with
// a file whose name carries no map number.
struct MapFolder {
    TempDir dir;
    MapFolder() {
        Bytes theme2 = fixture::theme_bytes();
        store_be16(&theme2[theme_colours1_at], 0x0EEE);
        MapFile m1 = fixture::make_map(2, 3, 1);
        MapFile m2 = fixture::make_map(1, 1, 2);
        m2.tiles.assign(m2.tiles.size(), 0x42);
        Bytes damaged = fixture::map_bytes(fixture::make_map(1, 1, 1));
        damaged.resize(40);
        EXPECT_TRUE(fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes()) &&
                    fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes()) &&
                    fixture::write_bytes(dir.file("theme2.zvt"), theme2) &&
                    fixture::write_bytes(dir.file("custom.zvt"), fixture::theme_bytes()) &&
                    fixture::write_bytes(dir.file("map01.zvm"), fixture::map_bytes(m1)) &&
                    fixture::write_bytes(dir.file("map02.zvm"), fixture::map_bytes(m2)) &&
                    fixture::write_bytes(dir.file("map05.zvm"), damaged) &&
                    fixture::write_bytes(dir.file("small.zvm"), fixture::map_bytes(m2)));
    }
    // The editor started on a map of the folder as main() starts it.
    Document open(const std::string& name, const char* theme = nullptr) const {
        Document doc;
        const std::string theme_path = theme ? dir.file(theme) : "";
        const std::string problem = load_document(doc.map, doc.graphics, dir.path + "/", dir.file(name).c_str(),
                                                  theme ? theme_path.c_str() : nullptr, MapAccess::read_write);
        EXPECT_EQ(problem, "");
        build_palette(doc.graphics);
        doc.view.help_shown = 0;
        doc.tools.data_folder = dir.path + "/";
        return doc;
    }
    Bytes bytes(const std::string& name) const {
        Bytes b;
        EXPECT_TRUE(read_file(dir.file(name).c_str(), b));
        return b;
    }
};

void next_map(Session& s) { s.frame(Input().keys({Key::LCtrl, Key::PgDn})); s.frame(); }
void previous_map(Session& s) { s.frame(Input().keys({Key::LCtrl, Key::PgUp})); s.frame(); }

std::string title(const Session& s) { return window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool); }

TEST(MapMoves, CtrlPageDownAndUpOpenTheNeighbourMapsWithTheirOwnThemeAndAnEmptyHistory) {
    MapFolder folder;
    // Started with a theme named on the command line: it serves the first map only.
    Session s(folder.open("map01.zvm", "custom.zvt"));
    s.frames(40, Input().keys({Key::Down}));  // the camera moves off the top
    ASSERT_GT(s.doc.view.camera_y, 0);
    s.frame(Session::at_square(3, 3).keys({Key::Asterisk}));
    s.tap(Key::S);
    ASSERT_EQ(undo_steps(s.doc.history), 1);
    ASSERT_FALSE(has_unsaved_changes(s.doc.history));
    select_enemy_index(s.doc.enemies, s.doc.map, 0);  // as after a Tab on an enemy of map01
    s.doc.view.enemy_markers_shown = true;

    next_map(s);
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map02.zvm"));
    EXPECT_EQ(s.doc.enemies.selected, 0u) << "the selection was map01's";
    EXPECT_TRUE(s.doc.view.enemy_markers_shown);
    EXPECT_EQ(s.doc.graphics.theme_path, folder.dir.file("theme2.zvt"));
    EXPECT_EQ(tile_at(s.doc, 0, 0), 0x42);
    EXPECT_EQ(undo_steps(s.doc.history), 0);
    EXPECT_EQ(s.doc.view.camera_y, 0);
    EXPECT_EQ(title(s), "Tessrin - map02.zvm");
    Document fresh = folder.open("map02.zvm");
    EXPECT_EQ(s.doc.graphics.palette, fresh.graphics.palette) << "the palette is the new theme's";
    EXPECT_NE(s.doc.graphics.palette, folder.open("map01.zvm").graphics.palette);
    EXPECT_EQ(s.platform.count("palette " + folder.dir.file("theme2.zvt")), 1) << "handed to the screen";
    s.tap(Key::U);
    EXPECT_EQ(tile_at(s.doc, 0, 0), 0x42) << "nothing of the first map's history is left to undo";

    previous_map(s);
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
    EXPECT_EQ(s.doc.graphics.theme_path, folder.dir.file("theme1.zvt")) << "the map's theme, not the command line's";
    EXPECT_EQ(title(s), "Tessrin - map01.zvm");
    EXPECT_FALSE(has_unsaved_changes(s.doc.history));
}

TEST(MapMoves, AtTheEndsOrBeforeADamagedMapTheEditorStaysAndSaysWhy) {
    MapFolder folder;
    Session s(folder.open("map01.zvm"));
    previous_map(s);
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "THIS IS THE FIRST MAP.");

    next_map(s);
    ASSERT_EQ(s.doc.map.path, folder.dir.file("map02.zvm"));
    s.frame(Session::at_square(1, 1).keys({Key::Asterisk}));  // an edit kept through the refusal
    s.tap(Key::S);
    const Document before = s.doc;
    next_map(s);  // map05 is damaged
    EXPECT_EQ(s.doc.map.path, before.map.path);
    EXPECT_EQ(s.doc.map.file.tiles, before.map.file.tiles);
    EXPECT_EQ(s.doc.graphics.theme_path, before.graphics.theme_path);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    const std::string said = message_at(s.doc.message, s.tick - 1);
    EXPECT_EQ(said.rfind("MAP 05 CANNOT BE OPENED. MAP 'MAP05.ZVM' IS DAMAGED", 0), 0u) << said;
    EXPECT_TRUE(in_font_alphabet(said)) << said;
    EXPECT_LE(said.size(), MESSAGE_MAX_CHARS);

    fs::remove(folder.dir.file("map05.zvm"));
    next_map(s);
    EXPECT_EQ(s.doc.map.path, before.map.path);
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "THIS IS THE LAST MAP.");

    Session unnumbered(folder.open("small.zvm"));
    next_map(unnumbered);
    EXPECT_EQ(message_at(unnumbered.doc.message, unnumbered.tick - 1), "THIS MAP'S FILE NAME HAS NO MAP NUMBER.");
}

// map01 and map04 open; map02 has theme 0, which has no theme file; map03
// and map06 are damaged.
struct GappedFolder {
    TempDir dir;
    GappedFolder() {
        MapFile m1 = fixture::make_map(1, 1, 1), m4 = fixture::make_map(1, 1, 1);
        m4.tiles.assign(m4.tiles.size(), 0x44);
        Bytes damaged = fixture::map_bytes(fixture::make_map(1, 1, 1));
        damaged.resize(40);
        EXPECT_TRUE(fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes()) &&
                    fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes()) &&
                    fixture::write_bytes(dir.file("map01.zvm"), fixture::map_bytes(m1)) &&
                    fixture::write_bytes(dir.file("map02.zvm"), fixture::map_bytes(fixture::make_map(1, 1, 0))) &&
                    fixture::write_bytes(dir.file("map03.zvm"), damaged) &&
                    fixture::write_bytes(dir.file("map04.zvm"), fixture::map_bytes(m4)) &&
                    fixture::write_bytes(dir.file("map06.zvm"), damaged));
    }
    Document open(const std::string& name) const {
        Document doc;
        EXPECT_EQ(load_document(doc.map, doc.graphics, dir.path + "/", dir.file(name).c_str(), nullptr, MapAccess::read_write), "");
        build_palette(doc.graphics);
        doc.view.help_shown = 0;
        doc.tools.data_folder = dir.path + "/";
        return doc;
    }
};

TEST(MapMoves, MapsThatCannotBeOpenedArePassedOverAndNamedWithWhy) {
    GappedFolder folder;
    const std::string theme0 = "MAP 02 CANNOT BE OPENED. ERROR: Could not open theme \"" + folder.dir.file("theme0.zvt") + "\"!";
    const std::string damaged3 = "MAP 03 CANNOT BE OPENED. ERROR: Map \"" + folder.dir.file("map03.zvm") + "\" is damaged";
    struct Case {
        const char* move;
        const char* from;
        bool next;
        const char* to;
        std::string line;
        std::vector<std::string> in_standard_error;
    } cases[] = {
        {"down over two", "map01.zvm", true, "map04.zvm", "SKIPPED MAPS 02, 03, THEY CANNOT BE OPENED.",
         {theme0, "The map's theme 0 is none of the game's themes 1 to A", damaged3}},
        {"up over two", "map04.zvm", false, "map01.zvm", "SKIPPED MAPS 03, 02, THEY CANNOT BE OPENED.", {theme0, damaged3}},
        {"down with none left", "map04.zvm", true, "map04.zvm", "MAP 06 CANNOT BE OPENED. MAP 'MAP06.ZVM' IS DAMAGED",
         {"MAP 06 CANNOT BE OPENED. ERROR: Map \"" + folder.dir.file("map06.zvm") + "\" is damaged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Session s(folder.open(c.from));
        if (c.next)
            next_map(s);
        else
            previous_map(s);
        EXPECT_EQ(s.doc.map.path, folder.dir.file(c.to));
        const std::string said = message_at(s.doc.message, s.tick - 1);
        EXPECT_EQ(said.rfind(c.line, 0), 0u) << said;
        EXPECT_LE(said.size(), MESSAGE_MAX_CHARS);
        ASSERT_FALSE(s.platform.standard_error.empty());
        const std::string& whole = s.platform.standard_error.back();
        for (const std::string& part : c.in_standard_error) EXPECT_NE(whole.find(part), std::string::npos) << part << "\nin\n" << whole;
    }
    // One map passed over: its reason on the line, by its file's name.
    fs::remove(folder.dir.file("map03.zvm"));
    Session s(folder.open("map04.zvm"));
    previous_map(s);
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "SKIPPED MAP 02. COULD NOT OPEN THEME 'THEME0.ZVT'!");
    // At the last map that opens, with nothing beyond but map06: it stays.
    fs::remove(folder.dir.file("map06.zvm"));
    next_map(s);
    next_map(s);
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map04.zvm"));
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "THIS IS THE LAST MAP.");
}

TEST(MapMoves, TheUnsavedWorkBoxNamesTheMapBeyondTheOnesPassedOver) {
    GappedFolder folder;
    Session s(folder.open("map01.zvm"));
    s.frame(Session::at_square(0, 0).keys({Key::Asterisk}));
    s.frame(Input().keys({Key::LCtrl, Key::PgDn}));
    s.frame();
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::move_box));
    EXPECT_EQ(s.doc.tools.move_to, 4);
    s.tap(Key::D);
    s.frame();
    EXPECT_EQ(s.doc.map.path, folder.dir.file("map04.zvm"));
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1).rfind("SKIPPED MAPS 02, 03", 0), 0u);
}

// Starts on map01 with one unsaved edit and asks for the next map: the box.
Session asked(const MapFolder& folder) {
    Session s(folder.open("map01.zvm"));
    s.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
    s.frame(Input().keys({Key::LCtrl, Key::PgDn}));
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::move_box));
    s.frame();
    return s;
}

TEST(MapMoves, UnsavedWorkIsAskedAbout) {
    MapFolder folder;
    const Bytes saved_map = folder.bytes("map01.zvm");
    {
        // Any other key goes back to the map, edit and all.
        Session s = asked(folder);
        EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
        s.tap(Key::T);
        s.frame();
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::move_box));
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::tile_picker)) << "the key that answered does nothing else";
        EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
        EXPECT_TRUE(has_unsaved_changes(s.doc.history));
    }
    {
        // D opens the next map without saving, and does not quit.
        Session s = asked(folder);
        s.tap(Key::D);
        s.frame();
        EXPECT_FALSE(s.quit);
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::quit_box));
        EXPECT_EQ(s.doc.map.path, folder.dir.file("map02.zvm"));
        EXPECT_EQ(folder.bytes("map01.zvm"), saved_map);
    }
    {
        // S saves, then opens it.
        Session s = asked(folder);
        s.tap(Key::S);
        s.frame();
        EXPECT_EQ(s.doc.map.path, folder.dir.file("map02.zvm"));
        EXPECT_EQ(undo_steps(s.doc.history), 0);
        EXPECT_NE(folder.bytes("map01.zvm"), saved_map);
        Document reopened = folder.open("map01.zvm");
        EXPECT_EQ(tile_at(reopened, 2, 2), uint8_t(2 * 40 + 2 + 16));
    }
    {
        // The close button while the box is shown asks about quitting.
        Session s = asked(folder);
        Input close;
        close.snap.close_requested = true;
        s.frame(close);
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::move_box));
        EXPECT_TRUE(layer_open(s.doc.interaction, Layer::quit_box));
        EXPECT_FALSE(s.quit);
        EXPECT_EQ(s.doc.map.path, folder.dir.file("map01.zvm"));
    }
}

TEST(MapMoves, TheBoxIsTheQuitBoxsKindWithItsOwnRows) {
    MapFolder folder;
    Session s = asked(folder);
    Session plain(folder.open("map01.zvm"));
    plain.frame(Session::at_square(2, 2).keys({Key::Asterisk}));
    plain.frames(2);
    Canvas box = plain.back;
    draw_move_box(plain.doc.graphics, plain.doc.view, 2, box);
    EXPECT_EQ(s.back.pixels, box.pixels);
    Canvas quit = plain.back;
    draw_quit_box(plain.doc.graphics, plain.doc.view, quit);
    EXPECT_NE(box.pixels, quit.pixels);
}

// ---- the clipboard file ----

struct ClipFolder {
    TempDir dir;
    // A document whose tessrin.dat lies in the folder, with the file used.
    Document doc(uint8_t fill_from, uint8_t theme = 1) const {
        MapFile m = fixture::make_map(2, 2, theme);
        for (size_t i = 0; i < m.tiles.size(); ++i) m.tiles[i] = uint8_t(fill_from + i);
        Document d = fixture::load_document(m);
        d.view.help_shown = 0;
        d.graphics.resource_path = dir.file("tessrin.dat");
        d.tools.clip_file = true;
        return d;
    }
    std::string clip() const { return dir.file("tessrin.clip"); }
};

void select(Session& s, int x0, int y0, int x1, int y1) {
    s.frames(3, Session::at_square(x0, y0).button().keys({Key::LShift}));
    s.frames(2, Session::at_square(x1, y1).button());
    s.frame(Session::at_square(x1, y1));
}

void ctrl(Session& s, Key k) {
    s.frame(Input().keys({Key::LCtrl, k}));
    s.frame();
}

TEST(ClipboardFile, ACopyInOneDocumentPastesInAnother) {
    ClipFolder folder;
    Session a(folder.doc(0));
    fixture::put_block(a.doc, 4, 3, 0x81, 1, 2, 3, 4);
    select(a, 3, 2, 6, 4);
    ctrl(a, Key::C);
    ASSERT_TRUE(fs::exists(folder.clip()));
    EXPECT_EQ(message_at(a.doc.message, a.tick - 1), "") << "a copy that worked says nothing";

    Session b(folder.doc(100));
    ASSERT_EQ(b.doc.clipboard.columns, 0);
    b.frame(Session::at_square(10, 10));
    ctrl(b, Key::V);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(tile_at(b.doc, 10 + x, 10 + y), tile_at(a.doc, 3 + x, 2 + y)) << x << ", " << y;
            EXPECT_EQ(std::memcmp(block_of(b.doc, 10 + x, 10 + y), block_of(a.doc, 3 + x, 2 + y), 5), 0);
        }
    EXPECT_EQ(tile_at(b.doc, 14, 10), uint8_t(100 + 10 * 40 + 14)) << "only the region";
    EXPECT_EQ(undo_steps(b.doc.history), 1);

    // A cut writes the file too.
    select(b, 0, 0, 1, 0);
    ctrl(b, Key::X);
    const ClipRead read = read_clip_file(folder.clip());
    ASSERT_EQ(read.status, ClipReadStatus::ok);
    EXPECT_EQ(read.data.columns, 2);
    EXPECT_EQ(read.data.tiles, (Bytes{100, 101}));
}

// Tile numbers pick pictures of the map's theme: a paste of tiles copied in a
// map of another theme is made, and says so (the line and standard error).
// A copy whose theme is unknown (a file of an older editor) says nothing.
TEST(ClipboardFile, TilesFromAMapOfAnotherThemeArePastedWithAWarning) {
    const std::string warning = "PASTED, BUT THE TILES CAME FROM A MAP OF THEME 1, THIS MAP IS OF THEME A.";
    const struct {
        const char* name;
        uint8_t paste_theme;
        bool old_file;  // the file rewritten as version 1, without the theme
        const char* message;
    } cases[] = {
        {"same theme", 1, false, ""},
        {"another theme", 0xA, false, warning.c_str()},
        {"another theme, theme unknown", 0xA, true, ""},
    };
    for (const auto& c : cases) {
        ClipFolder folder;
        Session a(folder.doc(0));
        select(a, 1, 1, 2, 1);
        ctrl(a, Key::C);
        if (c.old_file) {
            Bytes b = read_whole_file(folder.clip(), CLIP_MAX_FILE_SIZE).value();
            ASSERT_EQ(b[5], 0x81) << "the copy names its theme";
            b[4] = 1;
            b[5] = 0;
            ASSERT_TRUE(fixture::write_bytes(folder.clip(), b));
        }
        Session b(folder.doc(100, c.paste_theme));
        b.frame(Session::at_square(20, 20));
        ctrl(b, Key::V);
        EXPECT_EQ(tile_at(b.doc, 20, 20), tile_at(a.doc, 1, 1)) << c.name << ": the paste is made";
        EXPECT_EQ(undo_steps(b.doc.history), 1) << c.name;
        EXPECT_EQ(message_at(b.doc.message, b.tick - 1), c.message) << c.name;
        const std::vector<std::string>& errors = b.platform.standard_error;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), warning), *c.message ? 1 : 0) << c.name;
    }
}

TEST(ClipboardFile, EnemiesTravelAsEightByteRecords) {
    RegionClipboard c;
    c.columns = 1;
    c.rows = 1;
    c.tiles = {3};
    c.blocks = {0, 0, 0, 0, 0};
    c.enemies = {Enemy{5, 0x80, 0x1234, 300, 17}, Enemy{36, 1, 0xFFFF, 0, 65535}};
    const ClipData clip = clip_data_of(c);
    EXPECT_EQ(clip.enemies, (Bytes{5, 0x80, 0x12, 0x34, 0x01, 0x2C, 0x00, 0x11, 36, 1, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
    const RegionClipboard back = clipboard_of(clip);
    EXPECT_EQ(back.enemies, c.enemies);
    EXPECT_EQ(back.tiles, c.tiles);
    EXPECT_EQ(back.blocks, c.blocks);
}

TEST(ClipboardFile, ADamagedOrForeignFileIsNamedAndTheRunsOwnCopyPasted) {
    const struct {
        Bytes bytes;
        const char* message;
    } cases[] = {
        {Bytes{'Z', 'C', 'L', 'P', 1, 0, 2, 0, 2, 0, 0, 0, 1, 2}, "TESSRIN.CLIP IS DAMAGED, NOT USED."},
        {Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "TESSRIN.CLIP IS NOT A CLIPBOARD FILE, NOT USED."},
    };
    for (const auto& c : cases) {
        ClipFolder folder;
        Session s(folder.doc(0));
        select(s, 1, 1, 2, 1);
        ctrl(s, Key::C);
        ASSERT_TRUE(fixture::write_bytes(folder.clip(), c.bytes));
        s.frame(Session::at_square(20, 20));
        ctrl(s, Key::V);
        EXPECT_EQ(message_at(s.doc.message, s.tick - 1), c.message);
        EXPECT_EQ(tile_at(s.doc, 20, 20), tile_at(s.doc, 1, 1)) << c.message;
        EXPECT_EQ(tile_at(s.doc, 21, 20), tile_at(s.doc, 2, 1)) << c.message;
    }
    // Damaged, with nothing copied in this run: nothing is pasted.
    ClipFolder folder;
    ASSERT_TRUE(fixture::write_bytes(folder.clip(), cases[0].bytes));
    Session s(folder.doc(0));
    const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
    ctrl(s, Key::V);
    EXPECT_EQ(s.doc.map.file.tiles, tiles);
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), cases[0].message);
}

TEST(ClipboardFile, AFileThatCannotBeWrittenLeavesTheCopyInTheRun) {
    ClipFolder folder;
    // A folder in the file's place: the file cannot be written.
    Session s(folder.doc(0));
    fs::create_directory(folder.clip());
    select(s, 1, 1, 2, 1);
    ctrl(s, Key::C);
    EXPECT_EQ(message_at(s.doc.message, s.tick - 1), "COPIED, BUT TESSRIN.CLIP CANNOT BE WRITTEN.");
    s.frame(Session::at_square(20, 20));
    ctrl(s, Key::V);
    EXPECT_EQ(tile_at(s.doc, 20, 20), tile_at(s.doc, 1, 1));
    EXPECT_EQ(tile_at(s.doc, 21, 20), tile_at(s.doc, 2, 1));

    // Once a copy is written again the file is read again.
    fs::remove(folder.clip());
    select(s, 5, 5, 5, 5);
    ctrl(s, Key::C);
    EXPECT_FALSE(s.doc.tools.clip_write_failed);
    EXPECT_TRUE(fs::is_regular_file(folder.clip()));
}

}  // namespace

namespace {

// Two maps with enemies, larger than the view: map01 of 3 x 3 screens and
// map02 of 3 x 2 screens with tiles of their own.
struct EnemyMaps {
    TempDir dir;
    EnemyMaps() {
        MapFile m1 = fixture::make_map(3, 3, 1);
        MapFile m2 = fixture::make_map(3, 2, 1);
        m1.enemies = fixture::enemy_section({{9, 100, 100}, {9, 300, 200}});
        m2.enemies = fixture::enemy_section({{1, 120, 80}, {9, 700, 300}});
        for (size_t i = 0; i < m2.tiles.size(); ++i) m2.tiles[i] = uint8_t(i % 7);
        EXPECT_TRUE(fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes()) &&
                    fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes()) &&
                    fixture::write_bytes(dir.file("map01.zvm"), fixture::map_bytes(m1)) &&
                    fixture::write_bytes(dir.file("map02.zvm"), fixture::map_bytes(m2)));
    }
    Document open(const std::string& name) const {
        Document doc;
        EXPECT_EQ(load_document(doc.map, doc.graphics, dir.path + "/", dir.file(name).c_str(), nullptr,
                                MapAccess::read_write),
                  "");
        build_palette(doc.graphics);
        doc.view.help_shown = 0;
        doc.tools.data_folder = dir.path + "/";
        return doc;
    }
};

}  // namespace

// A move replaces the map's edit whole. After every per-map thing was set on
// map01 (an edit to undo, a region, a selected and grabbed enemy, the level
// box's values, the camera and cursor, a block drag's anchor, the object
// under the pointer, the square painted last), the editor on map02 acts
// exactly as on map02 freshly opened with the same session: the same frames
// drawn and the same map after the same input, whatever state a later field
// adds to the edit.
TEST(MapMoves, AMoveActsAsAFreshlyOpenedMapWithTheSameSession) {
    EnemyMaps folder;
    Session s(folder.open("map01.zvm"));
    s.frames(30, Input().keys({Key::Down}));
    s.frames(30, Input().keys({Key::Right}));
    s.frame(Session::at_square(3, 3).keys({Key::Asterisk}));
    ASSERT_EQ(undo_steps(s.doc.history), 1);
    s.doc.region = Region{1, 0, 1, 1, 4, 4};
    select_enemy_index(s.doc.enemies, s.doc.map, 1);
    s.doc.enemies.field = EnemyField::y;
    s.doc.enemies.grabbed = s.doc.enemies.drag_joins = s.doc.enemies.change_held = true;
    s.doc.enemies.picker.square_x = s.doc.enemies.picker.square_y = 9;
    s.doc.level.size = MapSize{7, 7, 2};
    s.doc.level.field = LevelField::chase;
    s.doc.input.blocks.anchor_x = s.doc.input.blocks.anchor_y = 2;
    s.doc.input.pointer.hovered_object = HOVER_START;
    s.doc.input.tile_brush.paint_x = s.doc.input.tile_brush.paint_y = 3;
    // The session's own: they stay.
    s.doc.view.enemy_markers_shown = true;
    s.doc.view.block_view = 1;
    s.doc.input.tile_brush.tile = 0x21;
    choose_tool(s.doc.interaction, Tool::tile_brush);

    s.frame(Input().keys({Key::LCtrl, Key::PgDn}));
    ASSERT_TRUE(layer_open(s.doc.interaction, Layer::move_box));
    s.frame();
    s.tap(Key::D);
    s.frame();
    ASSERT_EQ(s.doc.map.path, folder.dir.file("map02.zvm"));

    Document fresh = folder.open("map02.zvm");
    const View loaded = fresh.view;
    session_of(fresh) = session_of(s.doc);
    // The view is the session's, but where it stands is the map's: a fresh
    // map is seen from its top left.
    fresh.view.camera_x = loaded.camera_x;
    fresh.view.camera_y = loaded.camera_y;
    fresh.view.cursor_x = loaded.cursor_x;
    fresh.view.cursor_y = loaded.cursor_y;
    fresh.history.edited_or_saved = true;  // the title names a map reached by a move
    Session t(std::move(fresh));
    t.tick = s.tick;
    t.mouse_x = s.mouse_x;
    t.mouse_y = s.mouse_y;
    t.wheel = s.wheel;

    const std::vector<Input> script = {
        Input(),
        Session::at_square(5, 5),
        Input().keys({Key::U}),
        Input().keys({Key::LShift, Key::U}),
        Input().keys({Key::Tab}),
        Input().keys({Key::Asterisk}),
        Input(),
        Input().keys({Key::Esc}),
        Input().keys({Key::L}),
        Session::at_square(6, 2).button(),
        Session::at_square(6, 2).button(),
        Session::at_square(9, 4).button(),
        Session::at_square(9, 4),
        Input(),
        Input().keys({Key::F6}),
        Input().keys({Key::Down}),
        Input(),
    };
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE(i);
        s.frame(script[i]);
        t.frame(script[i]);
        EXPECT_TRUE(s.back.pixels == t.back.pixels) << "frame " << i << " drawn differently";
        EXPECT_EQ(s.doc.map.file.tiles, t.doc.map.file.tiles);
        EXPECT_EQ(s.doc.map.file.blocks, t.doc.map.file.blocks);
        EXPECT_EQ(s.doc.map.file.enemies, t.doc.map.file.enemies);
        EXPECT_EQ(undo_steps(s.doc.history), undo_steps(t.doc.history));
    }
    EXPECT_NE(undo_steps(s.doc.history), 0) << "the script edits the map";
    EXPECT_TRUE(s.doc.view.enemy_markers_shown);
    EXPECT_EQ(s.doc.view.block_view, 1);
}
