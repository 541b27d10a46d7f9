// The whole level at a glance (M) through whole frames, F3's scale as the
// core sees it, and the side panel's status lines.
#include "editor/core/tools/overview/big_picture.h"

#include <gtest/gtest.h>

#include "editor/core/draw/patterns.h"
#include "editor/core/draw/render.h"
#include "editor/core/draw/side_panel.h"
#include "editor/core/draw/text.h"
#include "editor/core/model/undo.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

// A 6 x 3-screen map (120 x 42 squares, 4 pixels a square in the overview,
// shown whole from (0, 156)) whose square i holds tile i mod 256.
Document wide() {
    Document doc = fixture::load_document(fixture::make_map(6, 3, 1));
    doc.view.help_shown = 0;
    return doc;
}
constexpr int K = 4, Y0 = (480 - 42 * K) / 2;

// The view pixel in the middle of square (x, y) of the open overview.
Input on_square(int x, int y) { return Input().mouse(x * K + K / 2, Y0 + y * K + K / 2); }

TEST(OverviewFrames, MShowsTheMapWithItsPicturesBlocksAndTheViewOutlined) {
    Document doc = wide();
    doc.view.camera_x = 10;
    doc.view.camera_y = 5;
    fixture::put_block(doc, 50, 20, 0x80);  // a ROCK BLOCK
    Session s(doc);
    s.frame(Input().mouse(200, 200));
    const Canvas before = s.back;
    s.frames(4, Input().keys({Key::M}));
    s.frame();
    ASSERT_TRUE(layer_open(s.doc.interaction, Layer::overview)) << "a held M opens it once";

    // Index 0 above and below the picture; the side panel as it was.
    EXPECT_TRUE(fixture::area_is(s.back, 0, 0, 480, Y0, 0));
    EXPECT_TRUE(fixture::area_is(s.back, 0, Y0 + 42 * K, 480, 480 - Y0 - 42 * K, 0));
    for (int y = 0; y < 480; ++y)
        for (int x = 480; x < 640; ++x) ASSERT_EQ(s.back.at(x, y), before.at(x, y)) << x << ", " << y;

    // Square (70, 30): every 4th pixel of its metatile's picture, from the middle of each part.
    Canvas picture(16, 16);
    const uint8_t tile = s.doc.map.file.tiles[s.doc.map.square_index(70, 30)];
    draw_metatile(s.doc.map, s.doc.graphics, picture, tile, 0, 0);
    for (int j = 0; j < K; ++j)
        for (int i = 0; i < K; ++i)
            EXPECT_EQ(s.back.at(70 * K + i, Y0 + 30 * K + j), picture.at(4 * i + 2, 4 * j + 2)) << i << ", " << j;

    // The block square whole in the colour its palette picture is seen as.
    Canvas rock(16, 16);
    draw_picture(s.doc.graphics, rock, BLOCK_PALETTE[0].picture, 0, 0);
    const uint8_t rock_colour = picture_colour(rock.pixels.data(), rock.pixels.size());
    EXPECT_TRUE(fixture::area_is(s.back, 50 * K, Y0 + 20 * K, K, K, rock_colour));

    // The map view's 30 x 30 squares from the camera (10, 5): outlined in white.
    const int ox = 10 * K, oy = Y0 + 5 * K, ow = 30 * K, oh = 30 * K;
    for (int x = ox; x < ox + ow; ++x) {
        EXPECT_EQ(s.back.at(x, oy), 255) << x;
        EXPECT_EQ(s.back.at(x, oy + oh - 1), 255) << x;
    }
    for (int y = oy; y < oy + oh; ++y) {
        EXPECT_EQ(s.back.at(ox, y), 255) << y;
        EXPECT_EQ(s.back.at(ox + ow - 1, y), 255) << y;
    }

    s.tap(Key::M);
    s.frame();
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::overview)) << "M closes it";
    EXPECT_EQ(s.back.pixels, before.pixels) << "closed, the frame is as it was";
    EXPECT_EQ(s.doc.view.camera_x, 10);
    EXPECT_EQ(s.doc.view.camera_y, 5);
}

TEST(OverviewFrames, EscClosesItWithoutQuittingAndANewEscQuits) {
    Session s(wide());
    s.tap(Key::M);
    s.frames(5, Input().keys({Key::Esc}));
    EXPECT_FALSE(s.quit) << "the Esc that closed the overview is used up";
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::overview));
    s.frame();
    s.tap(Key::Esc);
    EXPECT_TRUE(s.quit) << "a new Esc quits";
}

TEST(OverviewFrames, AClickCentresTheViewOnTheSquareAndClosesWithoutEditing) {
    struct Case {
        int x, y;            // the clicked square
        int camera_x, camera_y;
    } cases[] = {
        {60, 20, 45, 5},    // centred
        {100, 30, 85, 12},  // the camera's last row is 12 (42 - 30)
        {3, 2, 0, 0},       // at the top-left corner
        {119, 41, 90, 12},  // at the bottom-right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "square " << c.x << ", " << c.y);
        Document doc = wide();
        choose_tool(doc.interaction, Tool::tile_brush);  // a brush the click must not paint with
        doc.input.tile_brush.tile = 0xEE;
        Session s(doc);
        s.tap(Key::M);
        const std::vector<uint8_t> tiles = s.doc.map.file.tiles;
        s.frames(6, Input(on_square(c.x, c.y)).button());  // held on: it still does nothing more
        s.frames(2, Input(on_square(c.x, c.y)));
        EXPECT_FALSE(layer_open(s.doc.interaction, Layer::overview));
        EXPECT_EQ(s.doc.view.camera_x, c.camera_x);
        EXPECT_EQ(s.doc.view.camera_y, c.camera_y);
        EXPECT_EQ(s.doc.map.file.tiles, tiles) << "the click paints nothing";
        EXPECT_EQ(undo_steps(s.doc.history), 0);
        EXPECT_EQ(s.doc.region.shown, 0);
    }
}

TEST(OverviewFrames, WhileOpenTheMapWaitsAndTheArrowsScrollAMapTooLarge) {
    // 40 x 1 screens: 800 columns at one pixel a square, 480 of them shown.
    Document doc = fixture::load_document(fixture::make_map(40, 1, 1));
    doc.view.help_shown = 0;
    Session s(doc);
    s.tap(Key::M);
    ASSERT_EQ(s.doc.big_picture.overview.left, 0);
    s.frames(3, Input().mouse(20, 20).keys({Key::Right, Key::PlusPad}));
    EXPECT_EQ(s.doc.big_picture.overview.left, 3 * OVERVIEW_SCROLL_STEP) << "one step a frame, each paused";
    EXPECT_EQ(s.platform.count("pause 125"), 3);
    EXPECT_EQ(s.doc.view.camera_x, 0) << "the arrows scroll the overview, not the map";
    EXPECT_EQ(undo_steps(s.doc.history), 0) << "Plus edits nothing under the overview";
    s.frame(Input().mouse(20, 20));
    s.frames(3, Input().mouse(20, 20).button());  // above the 14 rows of picture: beside it
    EXPECT_TRUE(layer_open(s.doc.interaction, Layer::overview)) << "a click beside the picture keeps it open";
    s.frame(Input().mouse(20, 20));
    // Row 7 of the 14 lies at y = 233 + 7; column 100 of the part shown is square 148.
    s.frames(2, Input().mouse(100, 240).button());
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::overview));
    EXPECT_EQ(s.doc.view.camera_x, 148 - 15);
    EXPECT_EQ(s.doc.view.camera_y, 0);
}

TEST(OverviewFrames, MDoesNothingUnderTheHelpScreen) {
    Document doc = wide();
    doc.view.help_shown = 1;
    Session s(doc);
    s.tap(Key::M);
    EXPECT_FALSE(layer_open(s.doc.interaction, Layer::overview));
}

TEST(ScaleKey, F3TakesTheScaleThePlatformStepsTo) {
    Session s(wide());
    s.frames(3, Input().keys({Key::F3}));
    EXPECT_EQ(s.platform.count("scale 2"), 1) << "once per press";
    EXPECT_EQ(s.doc.big_picture.scale, 2);
    s.frame();
    s.tap(Key::F3);
    EXPECT_EQ(s.doc.big_picture.scale, 1);

    Document help = wide();
    help.view.help_shown = 1;
    Session h(help);
    h.tap(Key::F3);
    EXPECT_EQ(h.platform.count("scale 2"), 0) << "not under the help screen";
}

// The frame with nothing in use, and with the status lines the panel then
// shows drawn over it in the panel's path colour.
Canvas with_lines(const Session& plain, const std::vector<const char*>& lines) {
    Canvas c = plain.back;
    for (size_t i = 0; i < lines.size(); ++i)
        draw_text(plain.doc.graphics, plain.doc.view, c, TEXT_SIDE_PANEL, STATUS_X, status_line_y(int(i)), 8, 0x7C,
                  lines[i]);
    return c;
}

// The side panel (the right 160 columns) of two frames is the same.
bool same_panel(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 480; x < 640; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(StatusLinesInThePanel, DrawnOnlyWhileTheirToolsAreInUse) {
    const Input at = Input().mouse(200, 200);
    Session plain(wide());
    plain.frames(2, at);
    // Nothing in use: the panel below the palette is its plain colour.
    EXPECT_TRUE(fixture::area_is(plain.back, 481, 398, 158, 81, 0x8C));

    Document used = wide();
    choose_tool(used.interaction, Tool::tile_brush);
    used.input.tile_brush.tile = 0x9A;
    used.region.shown = 1;
    used.region.x0 = 7;
    used.region.y0 = 3;
    used.region.x1 = 2;
    used.region.y1 = 6;
    used.big_picture.scale = 3;
    Session s(used);
    s.frames(2, at);
    EXPECT_TRUE(same_panel(s.back, with_lines(plain, {"TILE 9A", "REGION 6 X 4", "SCALE 3"})));
    EXPECT_FALSE(same_panel(s.back, plain.back));

    // At 640 x 400 the palette leaves no room: the panel stays as it was.
    Document low = used, low_plain = wide();
    low.view.set_screen_size(640, 400);
    low_plain.view.set_screen_size(640, 400);
    Session l(low), lp(low_plain);
    l.frames(2, at);
    lp.frames(2, at);
    EXPECT_TRUE(same_panel(l.back, lp.back));
}

}  // namespace
