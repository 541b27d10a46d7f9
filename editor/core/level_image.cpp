#include "editor/core/level_image.h"

#include <algorithm>

#include "editor/core/render.h"

namespace {

// The level is drawn in vertical strips: the map view's width is a 16-bit
// value and labels are placed with signed 16-bit coordinates, so one view
// cannot span a wide level. Each strip is drawn with a margin on both sides
// so that labels and objects crossing a strip edge are drawn whole.
constexpr int STRIP_COLUMNS = 256;
constexpr int MARGIN_COLUMNS = 16;

}  // namespace

Canvas render_level(const Document& doc) {
    const int columns = doc.map.columns();
    const int rows = doc.map.rows();
    Canvas level(columns * 16, rows * 16);
    if (columns == 0 || rows == 0) return level;

    // The strips are drawn from a copy whose view spans one strip at a time:
    // the document itself is only read.
    Document strips = doc;

    for (int strip = 0; strip < columns; strip += STRIP_COLUMNS) {
        const int first = std::max(0, strip - MARGIN_COLUMNS);
        const int last = std::min(columns, strip + STRIP_COLUMNS + MARGIN_COLUMNS);  // one past
        strips.view.camera_x = uint16_t(first);
        strips.view.camera_y = 0;
        strips.view.map_view_width = uint16_t((last - first) * 16);
        strips.view.map_view_height = uint16_t(rows * 16);
        strips.view.screen_width = uint16_t(strips.view.map_view_width + strips.view.panel_width);
        strips.view.screen_height = strips.view.map_view_height;
        Canvas view(strips.view.map_view_width, strips.view.map_view_height);
        render_map(strips, view);
        const int copy_from = (strip - first) * 16;
        const int copy_w = (std::min(columns, strip + STRIP_COLUMNS) - strip) * 16;
        for (int y = 0; y < level.height; ++y)
            std::copy_n(view.rows[size_t(y)] + copy_from, copy_w, level.rows[size_t(y)] + strip * 16);
    }
    return level;
}
