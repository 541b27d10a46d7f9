// The side panel's status lines: their texts, and the room below the block
// palette at both screen heights.
#include "editor/core/draw/status_lines.h"

#include <gtest/gtest.h>

#include "editor/core/base/message_line.h"

namespace {

TEST(StatusLines, EachLineOnlyWhileItsToolIsInUse) {
    EXPECT_TRUE(status_lines(StatusInput{}).empty()) << "nothing in use: the panel is as it was";

    StatusInput all;
    all.tile_brush_on = true;
    all.tile_brush = 0x9A;
    all.fill_tool = true;
    all.region_shown = true;
    all.region_columns = 12;
    all.region_rows = 4;
    all.scale = 3;
    const std::vector<std::string> want = {"TILE 9A", "FILL", "REGION 12 X 4", "SCALE 3"};
    EXPECT_EQ(status_lines(all), want);

    StatusInput some = all;
    some.tile_brush_on = false;
    some.region_shown = false;
    some.scale = 1;
    EXPECT_EQ(status_lines(some), std::vector<std::string>{"FILL"});
    some.tile_brush_on = true;
    some.tile_brush = 0x05;
    some.fill_tool = false;
    EXPECT_EQ(status_lines(some), std::vector<std::string>{"TILE 05"}) << "two hex digits";
}

TEST(StatusLines, TheLongestTextsFitThePanelInTheFontsCharacters) {
    StatusInput big;
    big.tile_brush_on = big.fill_tool = big.region_shown = true;
    big.tile_brush = 0xFF;
    big.region_columns = 5100;  // a map 255 screens wide, all of it
    big.region_rows = 882;      // 63 screens high
    big.scale = 4;
    for (const std::string& line : status_lines(big)) {
        EXPECT_TRUE(in_font_alphabet(line)) << line;
        EXPECT_LE(STATUS_X + 8 * int(line.size()), 160 - 1) << line << " crosses the panel's border";
    }
}

TEST(StatusLines, RoomBelowTheBlockPaletteAtEachScreenHeight) {
    // The frame of the last of the 14 palette entries ends on row 118 + 20 x 13 + 19.
    const int palette_bottom = 118 + 20 * 13 + 19;
    EXPECT_GT(STATUS_TOP, palette_bottom);
    EXPECT_EQ(status_room(480), 6);
    EXPECT_EQ(status_room(400), 0);
    for (int h : {480, 400, 410, 420, 430}) {
        const int n = status_room(h);
        if (n > 0) {
            EXPECT_LE(status_line_y(n - 1) + 7, h - 2) << h << ": the last line clears the border";
        }
        EXPECT_GT(status_line_y(n) + 7, h - 2) << h << ": one more would not";
    }
}

}  // namespace
