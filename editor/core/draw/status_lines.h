#pragma once
// The status lines of the side panel, below the block palette: what the
// window title shows (the tile brush, the fill tool) and the region and scale
// in use, so that full screen shows them too. Only the text and the room are
// here; the panel draws them.
#include <cstdint>
#include <string>
#include <vector>

struct StatusInput {
    bool tile_brush_on = false;
    uint8_t tile_brush = 0;
    bool fill_tool = false;
    bool region_shown = false;
    int region_columns = 0;  // squares
    int region_rows = 0;
    int scale = 1;
};

// The lines in order: "TILE 9A", "FILL", "REGION 12 X 4", "SCALE 2", each only
// while it is in use. Empty when nothing is, so the panel stays as it was.
std::vector<std::string> status_lines(const StatusInput& in);

// Where the lines go, in panel coordinates: below the frame of the last
// block palette entry (its bottom row is 397), one line of 8 pixels every 12.
constexpr int STATUS_X = 8;
constexpr int STATUS_TOP = 404;
constexpr int STATUS_LINE_HEIGHT = 12;
int status_line_y(int line);

// How many lines fit between the palette and the panel's bottom border on a
// screen of this height: 6 at 480 pixels, none at 400.
int status_room(int screen_height);
