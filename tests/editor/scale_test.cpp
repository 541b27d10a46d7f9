// The scaled window: every pixel an N x N block, the mouse mapped back onto
// the 640 x 480 picture, and the scales that fit a desktop.
#include "editor/core/tools/overview/scale.h"

#include <gtest/gtest.h>

namespace {

Canvas numbered(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.set(x, y, uint8_t(x * 7 + y * 13));
    return c;
}

TEST(Scale, EveryPixelBecomesABlockOfItsOwnIndex) {
    const Canvas src = numbered(640, 480);
    for (int s = MIN_SCALE; s <= MAX_SCALE; ++s) {
        Canvas out;
        scale_picture(src, s, out);
        ASSERT_EQ(out.width, 640 * s);
        ASSERT_EQ(out.height, 480 * s);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(out.at(x, y), src.at(x / s, y / s)) << "scale " << s << " at " << x << "," << y;
    }
}

TEST(Scale, AWindowBufferWithWiderRowsKeepsItsPadding) {
    // A bitmap's rows may be longer than the picture: the bytes past it stay.
    const Canvas src = numbered(5, 3);
    const size_t pitch = 5 * 2 + 4;
    std::vector<uint8_t> buf(pitch * 6, 0xEE);
    scale_picture(src, 2, buf.data(), pitch);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(buf[size_t(y) * pitch + size_t(x)], src.at(x / 2, y / 2));
        for (size_t x = 10; x < pitch; ++x) EXPECT_EQ(buf[size_t(y) * pitch + x], 0xEE);
    }
}

TEST(Scale, TheMouseMapsBackOntoThePicture) {
    struct Case {
        int window, scale, want;
    };
    const Case cases[] = {
        {0, 1, 0},     {639, 1, 639},  {640, 1, 639},   // past the edge: the last pixel
        {0, 2, 0},     {1, 2, 0},      {2, 2, 1},       {1279, 2, 639},
        {959, 3, 319}, {960, 3, 320},  {1919, 3, 639},  {1920, 3, 639},
        {2559, 4, 639}, {-5, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unscale_position(c.window, c.scale, 640), c.want) << c.window << " at scale " << c.scale;
    // Every window pixel of a picture pixel's block maps back to it.
    for (int s = MIN_SCALE; s <= MAX_SCALE; ++s)
        for (int p : {0, 1, 239, 479})
            for (int k = 0; k < s; ++k) EXPECT_EQ(unscale_position(scale_position(p, s) + k, s, 480), p);
}

TEST(Scale, TheScalesThatFitADesktop) {
    struct Case {
        int w, h, largest;
    };
    const Case cases[] = {
        {640, 480, 1},   {1279, 960, 1}, {1280, 959, 1}, {1280, 960, 2}, {1920, 1080, 2},
        {1920, 1440, 3}, {2560, 1440, 3}, {2560, 1920, 4}, {3840, 2160, 4}, {7680, 4320, 4},
        {320, 200, 1},  // smaller than the picture: 1 still
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largest_fitting_scale(c.w, c.h, 640, 480), c.largest) << c.w << "x" << c.h;
        // Asking for more than fits starts at the largest that fits.
        EXPECT_EQ(starting_scale(4, c.w, c.h, 640, 480), c.largest);
        EXPECT_EQ(starting_scale(1, c.w, c.h, 640, 480), 1);
    }
    EXPECT_EQ(starting_scale(2, 2560, 1920, 640, 480), 2);
    EXPECT_EQ(largest_fitting_scale(1280, 800, 640, 400), 2) << "the fallback picture is 640 x 400";
}

TEST(Scale, F3StepsThroughTheScalesThatFitAndBackTo1) {
    auto cycle = [](int w, int h) {
        std::vector<int> seen;
        int s = 1;
        for (int i = 0; i < 6; ++i) seen.push_back(s = next_scale(s, w, h, 640, 480));
        return seen;
    };
    EXPECT_EQ(cycle(2560, 1920), (std::vector<int>{2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(cycle(1920, 1080), (std::vector<int>{2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(cycle(800, 600), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    // A scale above what fits now (the desktop changed) goes back to 1.
    EXPECT_EQ(next_scale(3, 1920, 1080, 640, 480), 1);
}

TEST(Scale, TheCommandLineScaleIsOneDigitFrom1To4) {
    EXPECT_EQ(parse_scale("1"), 1);
    EXPECT_EQ(parse_scale("4"), 4);
    for (const char* bad : {"0", "5", "", "2x", "02", "-1", " 2", "x"}) EXPECT_EQ(parse_scale(bad), 0) << bad;
}

}  // namespace
