/*
 * Keeps a rectangular selection of map squares and copies, cuts, pastes and outlines it. The
 * selection is two corners taken from the cursor: start_region sets both, extend_region moves the
 * second, and selected_region puts them in order for the other functions. Cut and paste make their
 * changes between begin_square_edit and end_edit, so each is recorded as a region step.
 */
#include "editor/core/region.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/undo.h"

namespace {

constexpr uint8_t WHITE = 255;

// The indices of the squares of a rectangle that lie on the map, row by row.
std::vector<uint16_t> squares_on_map(const Document& doc, const SquareRect& r) {
    std::vector<uint16_t> out;
    for (int y = std::max(r.top, 0); y <= r.bottom && y < doc.map.rows(); ++y)
        for (int x = std::max(r.left, 0); x <= r.right && x < doc.map.columns(); ++x)
            out.push_back(uint16_t(doc.map.square_index(x, y)));
    return out;
}

}  // namespace

SquareRect selected_region(const Document& doc) {
    SquareRect r;
    // The second corner may lie on either side of the first: a drag from x 7 back to 3 gives left
    // 3 and right 7.
    r.left = std::min(doc.input.region.x0, doc.input.region.x1);
    r.right = std::max(doc.input.region.x0, doc.input.region.x1);
    r.top = std::min(doc.input.region.y0, doc.input.region.y1);
    r.bottom = std::max(doc.input.region.y0, doc.input.region.y1);
    return r;
}

void start_region(Document& doc) {
    doc.input.region.shown = 1;
    doc.input.region.drag = 1;
    doc.input.region.x0 = doc.input.region.x1 = doc.view.cursor_x;
    doc.input.region.y0 = doc.input.region.y1 = doc.view.cursor_y;
}

void extend_region(Document& doc) {
    doc.input.region.x1 = doc.view.cursor_x;
    doc.input.region.y1 = doc.view.cursor_y;
}

void clear_region(Document& doc) {
    // The corners keep their old values, so copying and drawing test shown before they use them.
    doc.input.region.shown = 0;
    doc.input.region.drag = 0;
}

bool copy_region(Document& doc) {
    if (!doc.input.region.shown) return false;
    const SquareRect r = selected_region(doc);
    RegionClipboard& clip = doc.clipboard;
    clip.columns = r.columns();
    clip.rows = r.rows();
    clip.tiles.clear();
    clip.blocks.clear();
    // The corners come from cursor squares, so the whole rectangle is on the map.
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const size_t i = doc.map.square_index(x, y);
            clip.tiles.push_back(doc.map.file.tiles[i]);
            const uint8_t* e = doc.map.block_at(i);
            clip.blocks.insert(clip.blocks.end(), e, e + BLOCK_ENTRY_BYTES);
        }
    return true;
}

bool cut_region(Document& doc) {
    // The copy comes first because the loop below zeroes the squares; with no region shown,
    // nothing is changed or recorded.
    if (!copy_region(doc)) return false;
    const std::vector<uint16_t> squares = squares_on_map(doc, selected_region(doc));
    begin_square_edit(doc, StepKind::region, squares);
    for (uint16_t i : squares) {
        doc.map.file.tiles[i] = 0;
        std::memset(doc.map.block_at(i), 0, BLOCK_ENTRY_BYTES);
    }
    end_edit(doc);
    return true;
}

bool paste_region(Document& doc) {
    const RegionClipboard& clip = doc.clipboard;
    if (clip.columns == 0) return false;
    SquareRect target;
    target.left = doc.view.cursor_x;
    target.top = doc.view.cursor_y;
    // Both edges are inclusive: 3 columns pasted at x 5 end at 7. The target may hang over the
    // map's edge, and the part outside is left out.
    target.right = target.left + clip.columns - 1;
    target.bottom = target.top + clip.rows - 1;
    begin_square_edit(doc, StepKind::region, squares_on_map(doc, target));
    for (int y = target.top; y <= target.bottom && y < doc.map.rows(); ++y)
        for (int x = target.left; x <= target.right && x < doc.map.columns(); ++x) {
            // Counts from the target's corner by the clipboard's full width, so columns cut off at
            // the map's edge do not shift later rows. With 3 columns pasted at (5, 4), square (6,
            // 5) reads entry 1 * 3 + 1 = 4.
            const size_t from = size_t(y - target.top) * size_t(clip.columns) + size_t(x - target.left);
            const size_t i = doc.map.square_index(x, y);
            doc.map.file.tiles[i] = clip.tiles[from];
            std::memcpy(doc.map.block_at(i), &clip.blocks[from * BLOCK_ENTRY_BYTES], BLOCK_ENTRY_BYTES);
        }
    end_edit(doc);
    return true;
}

void draw_region_outline(const Document& doc, Canvas& back) {
    if (!doc.input.region.shown) return;
    const SquareRect r = selected_region(doc);
    const int x0 = (r.left - int(doc.view.camera_x)) * SQUARE_PIXELS;
    const int y0 = (r.top - int(doc.view.camera_y)) * SQUARE_PIXELS;
    // The start of the square after the last, less one, is the outline's last pixel inside the
    // region.
    const int x1 = (r.right + 1 - int(doc.view.camera_x)) * SQUARE_PIXELS - 1;
    const int y1 = (r.bottom + 1 - int(doc.view.camera_y)) * SQUARE_PIXELS - 1;
    const int w = doc.view.map_view_width, h = doc.view.map_view_height;
    auto dot = [&](int x, int y) {
        // A side outside the view is dropped, not moved to the view's edge.
        if (x >= 0 && y >= 0 && x < w && y < h) back.set(x, y, WHITE);
    };
    for (int x = std::max(x0, 0); x <= x1 && x < w; ++x) {
        dot(x, y0);
        dot(x, y1);
    }
    for (int y = std::max(y0, 0); y <= y1 && y < h; ++y) {
        dot(x0, y);
        dot(x1, y);
    }
}
