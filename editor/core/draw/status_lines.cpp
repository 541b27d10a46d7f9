/*
 * Turns the tool state into short text lines and tells how many of them the panel has room for.
 */
#include "editor/core/draw/status_lines.h"

#include <cstdio>

std::vector<std::string> status_lines(const StatusInput& in) {
    std::vector<std::string> lines;
    char text[32];
    if (in.tile_brush_on) {
        std::snprintf(text, sizeof text, "TILE %02X", unsigned(in.tile_brush));
        lines.push_back(text);
    }
    if (in.fill_tool) lines.push_back("FILL");
    if (in.region_shown) {
        std::snprintf(text, sizeof text, "REGION %d X %d", in.region_columns, in.region_rows);
        lines.push_back(text);
    }
    if (in.scale > 1) {
        std::snprintf(text, sizeof text, "SCALE %d", in.scale);
        lines.push_back(text);
    }
    return lines;
}

int status_line_y(int line) { return STATUS_TOP + line * STATUS_LINE_HEIGHT; }

int status_room(int screen_height) {
    // A line fits when its 8 rows end above the bottom border row.
    const int last_row = screen_height - 2;
    // Needed because division rounds towards zero: at height 412 the room is -1, and -1 / 12 + 1
    // would allow one line.
    if (STATUS_TOP + 8 - 1 > last_row) return 0;
    // At 480 rows: (478 - 411) / 12 + 1 = 6.
    return (last_row - (STATUS_TOP + 8 - 1)) / STATUS_LINE_HEIGHT + 1;
}
