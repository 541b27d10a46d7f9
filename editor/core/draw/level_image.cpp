#include "editor/core/draw/level_image.h"

#include <algorithm>

#include "editor/core/draw/render.h"

namespace {

// The level is drawn in vertical strips: the map view's width is a 16-bit
// value and labels are placed with signed 16-bit coordinates, so one view
// cannot span a wide level. Each strip is drawn with a margin on both sides
// so that labels and objects crossing a strip edge are drawn whole.
constexpr int STRIP_COLUMNS = 256;
constexpr int MARGIN_COLUMNS = 16;

}  // namespace

Canvas render_level(const Map& map, const Graphics& graphics, const View& view) {
    const int columns = map.columns();
    const int rows = map.rows();
    Canvas level(columns * 16, rows * 16);
    if (columns == 0 || rows == 0) return level;

    // Each strip is drawn with a view of its own that spans it; the view
    // given keeps what it shows (blocks, objects, holographic).
    View strip_view = view;
    for (int strip = 0; strip < columns; strip += STRIP_COLUMNS) {
        const int first = std::max(0, strip - MARGIN_COLUMNS);
        const int last = std::min(columns, strip + STRIP_COLUMNS + MARGIN_COLUMNS);  // one past
        strip_view.camera_x = uint16_t(first);
        strip_view.camera_y = 0;
        strip_view.map_view_width = uint16_t((last - first) * 16);
        strip_view.map_view_height = uint16_t(rows * 16);
        strip_view.screen_width = uint16_t(strip_view.map_view_width + strip_view.panel_width);
        strip_view.screen_height = strip_view.map_view_height;
        Canvas picture(strip_view.map_view_width, strip_view.map_view_height);
        render_map(map, graphics, strip_view, picture);
        const int copy_from = (strip - first) * 16;
        const int copy_w = (std::min(columns, strip + STRIP_COLUMNS) - strip) * 16;
        for (int y = 0; y < level.height; ++y)
            std::copy_n(picture.rows[size_t(y)] + copy_from, copy_w, level.rows[size_t(y)] + strip * 16);
    }
    return level;
}
