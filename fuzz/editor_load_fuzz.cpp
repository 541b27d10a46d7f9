// The editor's loading and drawing: a map image (behind one byte of view
// flags) is refused, naming the map, exactly when the shared map reader
// refuses it, or loaded and drawn with the view flags: whole when it is one
// screen, else through a map view of one screen's size that the flags' high
// bits place in the level. The theme and resource data are fixed
// pseudo-random bytes, so metatile words and pictures take any value too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/draw/level_image.h"
#include "editor/core/frame/document.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/draw/render.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

namespace {

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> b(n);
    for (uint8_t& v : b) {
        seed = seed * 1103515245u + 12345u;
        v = uint8_t(seed >> 16);
    }
    return b;
}

// Drawing costs its pixels (a screen has 71,680 of them): a level is drawn
// whole only when it is one screen.
constexpr size_t max_drawn_squares = squares_per_screen;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> resource = noise(resource_file_size, 1);
    static const std::vector<uint8_t> theme = [] {
        std::vector<uint8_t> t = noise(theme_file_size, 2);
        for (size_t i = 0; i < sizeof theme_magic; ++i) t[i] = uint8_t(theme_magic[i]);
        return t;
    }();
    FuzzInput in{data, size};
    const uint8_t view = in.u8();
    const std::vector<uint8_t> image = in.rest();
    Document doc;
    doc.map.path = "fuzz.zvm";
    doc.graphics.theme_path = "fuzz.zvt";
    std::string problem = take_images(doc.map, doc.graphics, resource, image, theme);
    // The editor refuses exactly the maps the shared reader refuses.
    FUZZ_CHECK(problem.empty() == parse_map_file(image).ok());
    if (!problem.empty()) {
        FUZZ_CHECK(problem.find("\"fuzz.zvm\"") != std::string::npos ||
                   problem.find("Map version") != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(doc.map.file.tiles.size() == doc.map.file.grid_size());
    FUZZ_CHECK(doc.map.file.blocks.size() == size_t(doc.map.file.grid_size()) * BLOCK_ENTRY_BYTES);

    doc.view.holographic = view & 1;
    doc.view.objects_shown = (view >> 1) & 1;
    doc.view.block_view = uint8_t((view >> 2) % 3);
    build_palette(doc.graphics);
    if (doc.map.file.grid_size() <= max_drawn_squares) {
        const Canvas level = render_level(doc.map, doc.graphics, doc.view);
        FUZZ_CHECK(level.width == doc.map.columns() * 16 && level.height == doc.map.rows() * 16);
        return 0;
    }
    // One screen of the level, its corner at one of 4 x 4 places from the
    // first square to the last whole screen.
    const int view_columns = int(squares_per_screen_row), view_rows = int(rows_per_screen);
    doc.view.camera_x = uint16_t(std::max(0, doc.map.columns() - view_columns) * ((view >> 4) & 3) / 3);
    doc.view.camera_y = uint16_t(std::max(0, doc.map.rows() - view_rows) * (view >> 6) / 3);
    doc.view.map_view_width = uint16_t(view_columns * 16);
    doc.view.map_view_height = uint16_t(view_rows * 16);
    Canvas screen(doc.view.map_view_width, doc.view.map_view_height);
    render_map(doc.map, doc.graphics, doc.view, screen);
    return 0;
}
