// The whole level at a glance: the pixels per square for the map sizes of the
// sample cartridge and beyond, the part shown when a map does not fit, the
// click that centres the map view, and the picture with its outline.
#include "editor/core/tools/overview/overview.h"

#include <gtest/gtest.h>

namespace {

// The map views: 480 x 480 at 640 x 480, 480 x 400 in the fallback mode.
constexpr int VIEW_W = 480, VIEW_H = 480, FALLBACK_VIEW_H = 400;

TEST(Overview, PixelsPerSquareForSmallAndLargeMaps) {
    struct Case {
        const char* name;
        int width, height;  // screens
        int pixels, fallback_pixels;
    };
    const Case cases[] = {
        // The sample cartridge's smallest map (1 x 1 screen) would fit at 24
        // pixels a square: it is never drawn larger than its pictures.
        {"sample map 00, 1 x 1", 1, 1, 16, 16},
        {"sample map 1D, 2 x 4 (the tallest)", 2, 4, 8, 7},
        {"sample map 2E, 3 x 3", 3, 3, 8, 8},
        // Its largest (14 x 1 screens, 280 x 14 squares): one pixel a square.
        {"sample map 49, 14 x 1 (the largest)", 14, 1, 1, 1},
        {"12 x 1", 12, 1, 2, 2},
        {"24 x 1: exactly 480 columns", 24, 1, 1, 1},
        {"255 x 1: far too wide", 255, 1, 1, 1},
        {"1 x 63: far too tall", 1, 63, 1, 1},
        {"6 x 6: 120 x 84 squares", 6, 6, 4, 4},
        {"5 x 6: 100 x 84 squares", 5, 6, 4, 4},
        {"2 x 5: 40 x 70 squares", 2, 5, 6, 5},
    };
    for (const Case& c : cases) {
        const int cols = c.width * 20, rows = c.height * 14;
        EXPECT_EQ(overview_pixels(cols, rows, VIEW_W, VIEW_H), c.pixels) << c.name;
        EXPECT_EQ(overview_pixels(cols, rows, VIEW_W, FALLBACK_VIEW_H), c.fallback_pixels) << c.name;
        // The largest that fits: one more would not, unless the cap held it.
        const int k = c.pixels;
        if (k < OVERVIEW_MAX_PIXELS) {
            EXPECT_TRUE(cols * (k + 1) > VIEW_W || rows * (k + 1) > VIEW_H) << c.name;
        }
        if (k > 1) {
            EXPECT_TRUE(cols * k <= VIEW_W && rows * k <= VIEW_H) << c.name;
        }
    }
}

TEST(Overview, AMapThatFitsIsShownWholeInTheMiddleOfTheView) {
    const Overview o = make_overview(280, 14, VIEW_W, VIEW_H, 100, 0);
    EXPECT_EQ(o.pixels, 1);
    EXPECT_EQ(o.left, 0);
    EXPECT_EQ(o.top, 0);
    EXPECT_EQ(o.shown_columns, 280);
    EXPECT_EQ(o.shown_rows, 14);
    EXPECT_EQ(o.x0, 100);
    EXPECT_EQ(o.y0, 233);
    Overview moved = o;
    EXPECT_FALSE(scroll_overview(moved, OVERVIEW_SCROLL_STEP, 0)) << "nothing to scroll";
    EXPECT_EQ(moved.left, 0);
}

TEST(Overview, AMapTooLargeShowsThePartAroundTheCameraAndScrolls) {
    // 40 x 1 screens: 800 columns at one pixel, 480 of them shown.
    const Overview o = make_overview(800, 14, VIEW_W, VIEW_H, 400, 0);
    EXPECT_EQ(o.shown_columns, 480);
    EXPECT_EQ(o.x0, 0);
    // The map view's middle column (400 + 15) is the part's middle.
    EXPECT_EQ(o.left, 415 - 240);
    EXPECT_EQ(make_overview(800, 14, VIEW_W, VIEW_H, 0, 0).left, 0) << "at the map's left edge";
    EXPECT_EQ(make_overview(800, 14, VIEW_W, VIEW_H, 770, 0).left, 320) << "at the map's right edge";

    Overview s = o;
    EXPECT_TRUE(scroll_overview(s, OVERVIEW_SCROLL_STEP, 0));
    EXPECT_EQ(s.left, o.left + OVERVIEW_SCROLL_STEP);
    EXPECT_TRUE(scroll_overview(s, 1000, 0));
    EXPECT_EQ(s.left, 320);
    EXPECT_FALSE(scroll_overview(s, 1, 0)) << "already at the right edge";
    EXPECT_TRUE(scroll_overview(s, -2000, 0));
    EXPECT_EQ(s.left, 0);
    EXPECT_FALSE(scroll_overview(s, 0, 5)) << "all rows are shown";

    // Too tall in the fallback view: 20 x 882 squares, 400 rows shown.
    Overview tall = make_overview(20, 882, VIEW_W, FALLBACK_VIEW_H, 0, 500);
    EXPECT_EQ(tall.shown_rows, 400);
    EXPECT_EQ(tall.top, 500 + 12 - 200);
    EXPECT_EQ(overview_square_at(tall, tall.x0 + 3, 7), (SquarePos{3, tall.top + 7}));
}

TEST(Overview, AClickCentresTheMapViewOnTheClickedSquareWithinTheCameraLimits) {
    // The arrow keys' limits: a 280-column map in a 30-column view stops at 250.
    EXPECT_EQ(camera_limit(280, VIEW_W), 250);
    EXPECT_EQ(camera_limit(20, VIEW_W), 0) << "a map narrower than the view never scrolls";
    EXPECT_EQ(camera_limit(30, VIEW_W), 0);
    EXPECT_EQ(camera_limit(56, FALLBACK_VIEW_H), 31);

    const Overview wide = make_overview(280, 14, VIEW_W, VIEW_H, 0, 0);  // at (100, 233), 1 pixel a square
    struct Case {
        int px, py;
        std::optional<SquarePos> camera;
    };
    const Case cases[] = {
        {100 + 200, 233 + 5, SquarePos{185, 0}},  // column 200 in view column 15
        {100 + 15, 233, SquarePos{0, 0}},         // near the left edge: the camera stops at 0
        {100 + 279, 233 + 13, SquarePos{250, 0}}, // the last square: the camera's limit
        {99, 240, std::nullopt},                  // beside the picture
        {100 + 280, 240, std::nullopt},
        {200, 232, std::nullopt},
        {200, 233 + 14, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(overview_click_camera(wide, c.px, c.py), c.camera) << c.px << "," << c.py;

    // 2 x 4 screens (40 x 56) at 7 pixels in the fallback view: a click in
    // the square (30, 40) puts it at view square (15, 12), the middle of 30 x 25.
    const Overview tall = make_overview(40, 56, VIEW_W, FALLBACK_VIEW_H, 0, 0);
    ASSERT_EQ(tall.pixels, 7);
    const int px = tall.x0 + 30 * 7 + 6, py = tall.y0 + 40 * 7;
    EXPECT_EQ(overview_square_at(tall, px, py), (SquarePos{30, 40}));
    EXPECT_EQ(overview_click_camera(tall, px, py), (SquarePos{10, 28})) << "x stops at 40 - 30";
    EXPECT_EQ(camera_centred_on({20, 20}, 40, 56, VIEW_W, FALLBACK_VIEW_H), (SquarePos{5, 8}));
}

// Metatile t's picture: pixel (x, y) holds index (t + 16 y + x) mod 256, so
// every sampled pixel tells where it came from.
uint8_t metatile_pixel(int t, int x, int y) { return uint8_t(t + 16 * y + x); }

MetatilePictures test_pictures() {
    return build_metatile_pictures([](Canvas& c, uint8_t t, int x, int y) {
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) c.set(x + i, y + j, metatile_pixel(t, i, j));
    });
}

TEST(Overview, ThePictureSamplesEachSquaresMetatileAndOutlinesTheView) {
    const MetatilePictures pictures = test_pictures();
    ASSERT_EQ(pictures.picture(0x9A)[16 * 3 + 5], metatile_pixel(0x9A, 5, 3));

    // A 3 x 3-screen map (60 x 42) at 8 pixels a square, its tiles numbered.
    const int cols = 60, rows = 42;
    std::vector<uint8_t> tiles(size_t(cols * rows));
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = uint8_t(i * 7);
    std::vector<uint8_t> blocks(tiles.size() * 5, 0);
    blocks[size_t(2 * cols + 3) * 5] = 0xA3;  // a hidden ghost block at (3, 2)
    blocks[size_t(2 * cols + 4) * 5] = 0x90;  // a collision block at (4, 2), shown as its tile
    BlockColours colours = no_block_colours();
    colours[3] = 0x85;

    const int camera_x = 20, camera_y = 10;
    const Overview o = make_overview(cols, rows, VIEW_W, VIEW_H, camera_x, camera_y);
    ASSERT_EQ(o.pixels, 8);
    EXPECT_EQ(o.x0, 0);
    EXPECT_EQ(o.y0, (480 - 42 * 8) / 2);
    Canvas back(640, 480);
    back.clear(0x33);
    draw_overview(o, tiles, blocks, pictures, colours, camera_x, camera_y, back);

    // Pixel (i, j) of a square shows picture pixel (2 i + 1, 2 j + 1).
    for (auto [sx, sy] : {std::pair{0, 0}, {59, 41}, {10, 5}, {4, 2}})
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const int x = o.x0 + sx * 8 + i, y = o.y0 + sy * 8 + j;
                if (x == o.x0 + camera_x * 8 || y == o.y0 + camera_y * 8) continue;  // under the outline
                ASSERT_EQ(back.at(x, y), metatile_pixel(tiles[size_t(sy * cols + sx)], 2 * i + 1, 2 * j + 1))
                    << "square " << sx << "," << sy << " pixel " << i << "," << j;
            }
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(back.at(o.x0 + 3 * 8 + i, o.y0 + 2 * 8 + j), 0x85) << "the block's colour";

    // The outline: the map view's 30 x 30 squares from the camera, in white,
    // one pixel wide.
    const int ox = camera_x * 8, oy = o.y0 + camera_y * 8, ow = 30 * 8, oh = 30 * 8;
    for (int x = ox; x < ox + ow; ++x) {
        EXPECT_EQ(back.at(x, oy), 255) << x;
        EXPECT_EQ(back.at(x, oy + oh - 1), 255) << x;
    }
    for (int y = oy; y < oy + oh; ++y) {
        EXPECT_EQ(back.at(ox, y), 255) << y;
        EXPECT_EQ(back.at(ox + ow - 1, y), 255) << y;
    }
    EXPECT_NE(back.at(ox - 1, oy + 5), 255);
    EXPECT_NE(back.at(ox + ow, oy + 5), 255);
    EXPECT_NE(back.at(ox + 5, oy - 1), 255);

    // Around the picture the view is index 0; the side panel is not touched.
    EXPECT_EQ(back.at(100, o.y0 - 1), 0);
    EXPECT_EQ(back.at(479, 479), 0);
    EXPECT_EQ(back.at(480, 0), 0x33);
    EXPECT_EQ(back.at(639, 479), 0x33);
}

TEST(Overview, OnePixelASquareShowsEachPicturesMiddle) {
    const MetatilePictures pictures = test_pictures();
    const int cols = 800, rows = 14;  // too wide: the part from the camera
    std::vector<uint8_t> tiles(size_t(cols * rows));
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = uint8_t(i % 251);
    Overview o = make_overview(cols, rows, VIEW_W, VIEW_H, 0, 0);
    scroll_overview(o, 100, 0);
    Canvas back(480, 480);
    draw_overview(o, tiles, {}, pictures, no_block_colours(), 0, 0, back);
    for (int c : {1, 200, 479})
        EXPECT_EQ(back.at(c, o.y0 + 5), metatile_pixel(tiles[size_t(5 * cols + o.left + c)], 8, 8)) << c;
    // The camera's view lies left of the part shown: no outline is drawn.
    for (int x = 0; x < 480; ++x) ASSERT_NE(back.at(x, o.y0 - 1), 255);
}

TEST(Overview, ASmallMapIsOutlinedWhole) {
    // 20 x 14 squares at 16 pixels: the map view shows all of it, so the
    // outline runs round the whole picture, and the squares inside are drawn
    // pixel for pixel.
    std::vector<uint8_t> tiles(20 * 14, 0x21);
    const Overview o = make_overview(20, 14, VIEW_W, FALLBACK_VIEW_H, 0, 0);
    ASSERT_EQ(o.pixels, 16);
    Canvas back(480, 400);
    draw_overview(o, tiles, {}, test_pictures(), no_block_colours(), 0, 0, back);
    EXPECT_EQ(o.x0, 80);
    EXPECT_EQ(o.y0, 88);
    for (int x = 80; x < 400; ++x) {
        ASSERT_EQ(back.at(x, 88), 255);
        ASSERT_EQ(back.at(x, 88 + 223), 255);
    }
    for (int y = 88; y < 88 + 224; ++y) {
        ASSERT_EQ(back.at(80, y), 255);
        ASSERT_EQ(back.at(399, y), 255);
    }
    EXPECT_EQ(back.at(80 + 16 + 5, 88 + 3), metatile_pixel(0x21, 5, 3));
    EXPECT_EQ(back.at(79, 100), 0);
}

TEST(Overview, APicturesColourIsItsMostFrequentIndexButZero) {
    const uint8_t picture[8] = {0, 0, 0, 0, 5, 9, 9, 5};
    EXPECT_EQ(picture_colour(picture, 8), 5) << "a tie goes to the lower index";
    const uint8_t more_nines[8] = {0, 9, 0, 0, 5, 9, 9, 5};
    EXPECT_EQ(picture_colour(more_nines, 8), 9);
    const uint8_t blank[4] = {0, 0, 0, 0};
    EXPECT_EQ(picture_colour(blank, 4), 0);
}

}  // namespace
