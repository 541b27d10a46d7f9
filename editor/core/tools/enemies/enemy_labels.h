#pragma once
// Where the enemies show on the map view: the label boxes the renderer draws
// the names in (8 pixels per character by 8, from the enemy's position), the
// label under the pointer, the selected enemy's outline, the F7 markers, and
// the camera that brings an enemy into view.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/model/enemy_list.h"

// A rectangle of pixels: level pixels or map view pixels, as each function says.
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

constexpr int label_cell = 8;         // a character cell: 8 x 8 pixels
constexpr int nameless_box_size = 8;  // the box a kind without a name is outlined with

// Whether the kind has a name, and so a label.
bool enemy_has_label(uint8_t kind);

// The label's text box in level pixels: at (X, Y), 8 pixels per character of
// the kind's name, 8 high; for a kind without a name the small 8 x 8 box at
// the position (drawn as the selection outline only, never hit).
PixelBox enemy_label_box(const Enemy& e);

// A level box in map view pixels for a camera at square (camera_x, camera_y):
// the renderer draws a label's text at this box's corner.
PixelBox box_on_view(const PixelBox& level_box, int camera_x, int camera_y);

// The map view the labels are clipped to (text mode 1: a cell is drawn only
// whole inside it) and the camera, in squares.
struct LabelView {
    int camera_x = 0;
    int camera_y = 0;
    int width = 0;   // map view pixels
    int height = 0;
};

// The enemy whose drawn label lies under map view pixel (mx, my), or -1.
// Labels are drawn from the last record to the first, so where they overlap
// the earlier in the list is on top and wins. Only cells the renderer draws
// count: a cell clipped at the view's edge shows what lies below it.
int enemy_label_at(const std::vector<Enemy>& enemies, const LabelView& view, int mx, int my);

// The white outline one pixel outside the selected enemy's box (a level
// box, enemy_label_box), drawn over the map view only.
void draw_enemy_outline(Canvas& back, const PixelBox& level_box, const LabelView& view);

// F7 markers: a box just above each enemy's position, its lower-left corner
// touching the position so that the label stays readable, holding the kind
// as two hex digits with one pixel of margin. In level pixels.
constexpr int marker_width = 2 * label_cell + 2;
constexpr int marker_height = label_cell + 2;
PixelBox enemy_marker_box(const Enemy& e);
// Where the marker's two digits start, in level pixels.
void enemy_marker_text_at(const Enemy& e, int& x, int& y);
// The marker's text: the kind as two upper-case hex digits.
void enemy_marker_text(const Enemy& e, char out[3]);

// The camera (in squares) that shows the enemy: unchanged when its label box
// (or nameless box) is already in view; else moved the least that shows the
// whole box (its start, when the box is wider than the view), then kept
// within the limits the arrow keys keep: 0 to the grid's columns (rows) less
// the view's, never below 0. `columns` and `rows` are the grid's.
void camera_to_show(const Enemy& e, int columns, int rows, const LabelView& view, int& camera_x, int& camera_y);
