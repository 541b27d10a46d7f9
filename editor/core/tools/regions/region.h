#pragma once
// Regions of squares: a Shift + left drag selects a rectangle, Ctrl+C copies
// its tiles and block entries as they are, Ctrl+X copies and clears it, and
// Ctrl+V puts the copy at the cursor square. A cut or a paste is one edit step.
#include <string>

#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// A rectangle of squares, corners included, left <= right and top <= bottom.
struct SquareRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int columns() const { return right - left + 1; }
    int rows() const { return bottom - top + 1; }
};

// The selected region as a rectangle (meaningful while region_shown is set).
SquareRect selected_region(const Region& region);

// A Shift press starts a selection at the cursor square; while the button is
// held the opposite corner follows the cursor.
void start_region(Region& region, const View& view);
void extend_region(Region& region, const View& view);
// Drops the selection (a plain press in the map view).
void clear_region(Region& region);

// Ctrl+C: the selected squares into the region clipboard. False without a
// selection.
bool copy_region(const Map& map, const Region& region, RegionClipboard& clipboard);
// Ctrl+X: copies, then sets the selected squares' tiles to 0 and removes
// their blocks, as one edit step. False without a selection.
bool cut_region(Map& map, History& history, const Region& region, RegionClipboard& clipboard);
// Ctrl+V: the copy replaces the rectangle of its size whose top-left square
// is the cursor square, empty squares included; what would lie outside the
// map is left out. One edit step. False when nothing was copied yet.
bool paste_region(Map& map, History& history, const View& view, const RegionClipboard& clipboard);
// What a paste says when the copied tiles were taken from a map of another
// theme (their numbers pick other pictures here); "" when the themes agree
// or the copy's theme is unknown. The paste itself is never refused for it.
std::string paste_theme_warning(const Map& map, const RegionClipboard& clipboard);

// The selection's outline over the map view (nothing without a selection).
void draw_region_outline(const Region& region, const View& view, Canvas& back);
