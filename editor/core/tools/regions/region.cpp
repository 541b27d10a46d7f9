/*
 * Turns two dragged corners into a rectangle of squares and copies, clears, pastes or outlines it.
 * Region holds the corners in drag order, and selected_region puts them in order for the other
 * functions. Copy fills the clipboard with tiles, block entries and enemies; cut is a copy
 * followed by clearing, and paste writes the clipboard back from the cursor square. Cut and paste
 * make all their changes between begin_square_edit and end_edit, so each is one step in the
 * history.
 */
#include "editor/core/tools/regions/region.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/model/map_enemies.h"
#include "editor/core/model/undo.h"

namespace {

constexpr uint8_t WHITE = 255;

SquareArea area_of(const SquareRect& rect) {
    SquareArea a;
    a.left = rect.left;
    a.top = rect.top;
    a.columns = rect.columns();
    a.rows = rect.rows();
    return a;
}

// The indices of the squares of a rectangle that lie on the map, row by row.
std::vector<uint16_t> squares_on_map(const Map& map, const SquareRect& r) {
    std::vector<uint16_t> out;
    // Clipping on all four sides lets a rectangle hang over the edge: on a map 10 columns wide,
    // left 8 and right 12 give columns 8 and 9.
    for (int y = std::max(r.top, 0); y <= r.bottom && y < map.rows(); ++y)
        for (int x = std::max(r.left, 0); x <= r.right && x < map.columns(); ++x)
            out.push_back(uint16_t(map.square_index(x, y)));
    return out;
}

}  // namespace

// A drag may run in any direction, so x0 can be greater than x1: corners 7 and 3 give left 3 and
// right 7.
SquareRect selected_region(const Region& region) {
    SquareRect r;
    r.left = std::min(region.x0, region.x1);
    r.right = std::max(region.x0, region.x1);
    r.top = std::min(region.y0, region.y1);
    r.bottom = std::max(region.y0, region.y1);
    return r;
}

// Both corners start on the cursor square, so a press without a drag selects that one square.
void start_region(Region& region, const View& view) {
    region.shown = 1;
    region.drag = 1;
    region.x0 = region.x1 = view.cursor_x;
    region.y0 = region.y1 = view.cursor_y;
}

// Moves the second corner and leaves the first as the anchor. Neither flag is tested here, so the
// caller must know that a drag is under way.
void extend_region(Region& region, const View& view) {
    region.x1 = view.cursor_x;
    region.y1 = view.cursor_y;
}

// The corners keep their old values; copying and drawing test shown before they use them.
void clear_region(Region& region) {
    region.shown = 0;
    region.drag = 0;
}

bool copy_region(const Map& map, const Region& region, RegionClipboard& clipboard) {
    if (!region.shown) return false;
    const SquareRect r = selected_region(region);
    RegionClipboard& clip = clipboard;
    clip.columns = r.columns();
    clip.rows = r.rows();
    clip.theme = map.file.theme();
    clip.tiles.clear();
    clip.blocks.clear();
    // The corners come from cursor squares, so the whole rectangle is on the map.
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const size_t i = map.square_index(x, y);
            clip.tiles.push_back(map.file.tiles[i]);
            const uint8_t* e = map.block_at(i);
            // Entries are appended row by row, in step with the tiles, so tile n owns the
            // BLOCK_ENTRY_BYTES bytes from n * BLOCK_ENTRY_BYTES. Paste relies on this order.
            clip.blocks.insert(clip.blocks.end(), e, e + BLOCK_ENTRY_BYTES);
        }
    copy_region_enemies(map, area_of(r), clip);
    return true;
}

bool cut_region(Map& map, History& history, const Region& region, RegionClipboard& clipboard) {
    // The copy must come before the clearing, since it reads the squares. Without a selection it
    // returns false before the map or the history is touched.
    if (!copy_region(map, region, clipboard)) return false;
    const std::vector<uint16_t> squares = squares_on_map(map, selected_region(region));
    // The step is opened with its squares before the first change, and the enemies are cut inside
    // it, so that they belong to the same step.
    begin_square_edit(map, history, StepKind::region, squares);
    cut_region_enemies(map, history, area_of(selected_region(region)));
    for (uint16_t i : squares) {
        map.file.tiles[i] = 0;
        std::memset(map.block_at(i), 0, BLOCK_ENTRY_BYTES);
    }
    end_edit(map, history);
    return true;
}

bool paste_region(Map& map, History& history, const View& view, const RegionClipboard& clipboard) {
    const RegionClipboard& clip = clipboard;
    // Zero columns marks a clipboard that has not been filled; a copy has at least one.
    if (clip.columns == 0) return false;
    SquareRect target;
    target.left = view.cursor_x;
    target.top = view.cursor_y;
    // Corners are included, hence the minus one: 3 columns pasted at column 5 end at column 7.
    target.right = target.left + clip.columns - 1;
    target.bottom = target.top + clip.rows - 1;
    begin_square_edit(map, history, StepKind::region, squares_on_map(map, target));
    paste_region_enemies(map, history, target.left, target.top, clip);
    // These loops clip at the right and bottom edges alone, so the cursor square, their start,
    // must lie on the map.
    for (int y = target.top; y <= target.bottom && y < map.rows(); ++y)
        for (int x = target.left; x <= target.right && x < map.columns(); ++x) {
            // Rows are counted with the clipboard's full width even when the paste is clipped:
            // with a clip 5 columns wide and 2 of them on the map, the second row still starts at
            // entry 5.
            const size_t from = size_t(y - target.top) * size_t(clip.columns) + size_t(x - target.left);
            const size_t i = map.square_index(x, y);
            map.file.tiles[i] = clip.tiles[from];
            std::memcpy(map.block_at(i), &clip.blocks[from * BLOCK_ENTRY_BYTES], BLOCK_ENTRY_BYTES);
        }
    end_edit(map, history);
    return true;
}

void draw_region_outline(const Region& region, const View& view, Canvas& back) {
    if (!region.shown) return;
    const SquareRect r = selected_region(region);
    const int x0 = (r.left - int(view.camera_x)) * SQUARE_PIXELS;
    const int y0 = (r.top - int(view.camera_y)) * SQUARE_PIXELS;
    // The outline runs through the last pixel inside the region: with right 3 and camera_x 1 it
    // lies at 3 * SQUARE_PIXELS - 1.
    const int x1 = (r.right + 1 - int(view.camera_x)) * SQUARE_PIXELS - 1;
    const int y1 = (r.bottom + 1 - int(view.camera_y)) * SQUARE_PIXELS - 1;
    const int w = view.map_view_width, h = view.map_view_height;
    auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) back.set(x, y, WHITE);
    };
    // Clamping the range skips pixels outside the view, but dot must still test each one, since y0
    // or y1 may itself be out of view.
    for (int x = std::max(x0, 0); x <= x1 && x < w; ++x) {
        dot(x, y0);
        dot(x, y1);
    }
    for (int y = std::max(y0, 0); y <= y1 && y < h; ++y) {
        dot(x0, y);
        dot(x1, y);
    }
}

std::string paste_theme_warning(const Map& map, const RegionClipboard& clipboard) {
    // A negative theme stands for unknown and gives no warning.
    if (clipboard.columns == 0 || clipboard.theme < 0 || clipboard.theme == map.file.theme()) return "";
    constexpr char HEX[] = "0123456789ABCDEF";
    return std::string("PASTED, BUT THE TILES CAME FROM A MAP OF THEME ") + HEX[clipboard.theme & 0xF] +
           ", THIS MAP IS OF THEME " + HEX[map.file.theme() & 0xF] + ".";
}
