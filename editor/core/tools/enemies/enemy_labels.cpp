/*
 * Turns an enemy's position and kind into rectangles and answers questions about them: which label
 * lies under a pixel, where the selection outline goes, where a marker sits, and how far the
 * camera must move. Boxes start in level pixels; box_on_view subtracts the camera, at 16 pixels
 * per square, before the hit test and the outline compare them with the view. Nothing is stored
 * between calls.
 */
#include "editor/core/tools/enemies/enemy_labels.h"

#include <algorithm>
#include <cstring>

#include "editor/core/model/enemy_kinds.h"

namespace {

constexpr uint8_t WHITE = 255;
constexpr int SQUARE = 16;

// One axis of camera_to_show: the least move that shows [first, last] (or,
// when it is longer than the view, its start), then the camera's limits.
int camera_axis(int camera, int first, int last, int squares, int view_pixels) {
    const int view_squares = view_pixels / SQUARE;
    if (view_squares <= 0) return camera;
    // With a 20-square view and the camera at 0, a box from pixel 310 to 349 gives 349 / 16 = 21,
    // so the camera becomes 21 - 20 + 1 = 2.
    if (last >= (camera + view_squares) * SQUARE) camera = last / SQUARE - view_squares + 1;
    // Tested second so that the start wins when both ends cannot fit.
    if (first < camera * SQUARE) camera = first / SQUARE;
    const int top = std::max(0, squares - view_squares);
    return std::max(0, std::min(camera, top));
}

}  // namespace

bool enemy_has_label(uint8_t kind) { return enemy_kind_name(kind)[0] != '\0'; }

PixelBox enemy_label_box(const Enemy& e) {
    PixelBox b;
    b.x = e.x;
    b.y = e.y;
    const size_t chars = std::strlen(enemy_kind_name(e.kind));
    b.w = chars > 0 ? int(chars) * label_cell : nameless_box_size;
    b.h = chars > 0 ? label_cell : nameless_box_size;
    return b;
}

PixelBox box_on_view(const PixelBox& level_box, int camera_x, int camera_y) {
    PixelBox b = level_box;
    b.x -= SQUARE * camera_x;
    b.y -= SQUARE * camera_y;
    return b;
}

int enemy_label_at(const std::vector<Enemy>& enemies, const LabelView& view, int mx, int my) {
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (!enemy_has_label(enemies[i].kind)) continue;
        const PixelBox b = box_on_view(enemy_label_box(enemies[i]), view.camera_x, view.camera_y);
        if (!b.contains(mx, my)) continue;
        // The renderer draws a cell only when it lies whole inside the view.
        const int cell_x = b.x + (mx - b.x) / label_cell * label_cell;
        // Each cell is judged alone: with b.x = -3, pixel 2 falls in the cell at -3, which is
        // clipped, so the search goes on to later enemies; pixel 6 falls in the cell at 5 and
        // hits.
        if (cell_x >= 0 && b.y >= 0 && cell_x + label_cell <= view.width && b.y + label_cell <= view.height)
            return int(i);
    }
    return -1;
}

void draw_enemy_outline(Canvas& back, const PixelBox& level_box, const LabelView& view) {
    const PixelBox b = box_on_view(level_box, view.camera_x, view.camera_y);
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < view.width && y < view.height) back.set(x, y, WHITE);
    };
    // right and bottom are already one pixel outside, since the box covers b.x to b.x + b.w - 1.
    const int left = b.x - 1, right = b.x + b.w, top = b.y - 1, bottom = b.y + b.h;
    for (int x = left; x <= right; ++x) {
        put(x, top);
        put(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(left, y);
        put(right, y);
    }
}

PixelBox enemy_marker_box(const Enemy& e) {
    PixelBox b;
    b.x = e.x;
    // Negative for an enemy less than marker_height from the top: y = 4 gives -6.
    b.y = int(e.y) - marker_height;
    b.w = marker_width;
    b.h = marker_height;
    return b;
}

void enemy_marker_text_at(const Enemy& e, int& x, int& y) {
    const PixelBox b = enemy_marker_box(e);
    x = b.x + 1;
    y = b.y + 1;
}

void enemy_marker_text(const Enemy& e, char out[3]) {
    static const char DIGITS[] = "0123456789ABCDEF";
    out[0] = DIGITS[e.kind >> 4];
    out[1] = DIGITS[e.kind & 0xF];
    out[2] = '\0';
}

void camera_to_show(const Enemy& e, int columns, int rows, const LabelView& view, int& camera_x, int& camera_y) {
    const PixelBox b = enemy_label_box(e);
    camera_x = camera_axis(camera_x, b.x, b.x + b.w - 1, columns, view.width);
    camera_y = camera_axis(camera_y, b.y, b.y + b.h - 1, rows, view.height);
}
