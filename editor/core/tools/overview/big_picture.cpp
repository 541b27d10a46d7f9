/*
 * Runs the whole-level view from opening to closing, and prints the status lines. Opening takes a
 * snapshot: the metatile pictures, the block colours and the geometry are worked out once into
 * BigPicture, and drawing combines them with the live map and camera. The key handler either
 * scrolls that geometry or writes a new camera and closes the layer.
 */
#include "editor/core/tools/overview/big_picture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/core/input/key_table.h"
#include "editor/core/draw/patterns.h"
#include "editor/core/tools/objects/object_drag.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/draw/render.h"
#include "editor/core/draw/side_panel.h"
#include "editor/core/draw/text.h"

namespace {

// The status lines in the colour of the panel's paths.
constexpr int STATUS_COLOUR = 0x7C;

// Each block type in the colour its palette picture is seen as; types
// without a picture (the collision block among them) leave the tile showing.
BlockColours block_colours(const Graphics& graphics) {
    BlockColours colours = no_block_colours();
    Canvas picture(SQUARE_PIXELS, SQUARE_PIXELS);
    for (const BlockPaletteEntry& e : BLOCK_PALETTE) {
        const bool pictured = e.picture[0] || e.picture[1] || e.picture[2] || e.picture[3];
        // A brush code beyond the colour slots is skipped instead of being written outside the
        // array. An entry whose four picture values are all 0 keeps OVERVIEW_NO_COLOUR.
        if (e.brush_code >= colours.size() || !pictured) continue;
        // The one canvas serves all entries, so it is emptied first: pixels of the previous
        // picture must not be counted for this one.
        picture.clear(0);
        draw_picture(graphics, picture, e.picture, 0, 0);
        colours[e.brush_code] = picture_colour(picture.pixels.data(), picture.pixels.size());
    }
    return colours;
}

}  // namespace

void open_overview(Interaction& ui, BigPicture& big, const Map& map, const Graphics& graphics, const View& view) {
    // Nothing is rebuilt when the layer is already open or is refused, so big keeps its earlier
    // state then.
    if (ui.layer == Layer::overview || !open_layer(ui, Layer::overview)) return;
    big.pictures = build_metatile_pictures(
        [&](Canvas& c, uint8_t t, int x, int y) { draw_metatile(map, graphics, c, t, x, y); });
    big.colours = block_colours(graphics);
    big.overview = make_overview(map.columns(), map.rows(), view.map_view_width, view.map_view_height, view.camera_x,
                                 view.camera_y);
}

void draw_open_overview(const BigPicture& big, const Map& map, const View& view, Canvas& back) {
    // F9's hidden blocks stay hidden here too.
    static const std::vector<uint8_t> no_blocks;
    // An empty block list fails draw_overview's size test, which makes it draw tiles only.
    draw_overview(big.overview, map.file.tiles, view.block_view ? map.file.blocks : no_blocks, big.pictures,
                  big.colours, view.camera_x, view.camera_y, back);
}

void overview_keys(Interaction& ui, BigPicture& big, Map& map, History& history, View& view, InputState& input,
                   Region& region, const InputSnapshot& in,
                   const Intents& intents, ClampedMouse mouse, Platform& platform) {
    auto acts = [&](Command c) { return intents.has(c); };
    // Needed here although nothing may be dragged: on release it clears button_swallowed, and it
    // records the pointer position for the next frame's movement.
    update_button_and_drag(map, history, view, input, region, ui.layer, in, mouse);
    // Every press belongs to the overview: none may select, paint or drag.
    if (press_began(input.pointer, in)) {
        // Takes back what the call above may have set. With button_swallowed on, that call ignores
        // the button until it is released.
        input.pointer.button_held = 0;
        input.pointer.press_toggle = 0;
        input.picker.button_swallowed = 1;
        const std::optional<SquarePos> camera =
            mouse.inside_view ? overview_click_camera(big.overview, mouse.x, mouse.y) : std::nullopt;
        // A press beside the picture gives no camera: it is swallowed all the same, and the
        // overview stays open.
        if (camera) {
            view.camera_x = uint16_t(camera->x);
            view.camera_y = uint16_t(camera->y);
            close_layer(ui, Layer::overview);
            return;
        }
    }
    if (acts(Command::Quit) && !input.picker.esc_taken) {
        close_layer(ui, Layer::overview);
        input.picker.esc_taken = 1;
        return;
    }
    if (acts(Command::Overview)) {
        close_layer(ui, Layer::overview);
        return;
    }
    // Opposite arrows cancel out: right and left together give 1 - 1 = 0.
    const int dx = int(acts(Command::CameraRight)) - int(acts(Command::CameraLeft));
    const int dy = int(acts(Command::CameraDown)) - int(acts(Command::CameraUp));
    // The pause follows only a scroll that really moved, so holding an arrow at the map's edge
    // does not slow the frames.
    if ((dx || dy) && scroll_overview(big.overview, dx * OVERVIEW_SCROLL_STEP, dy * OVERVIEW_SCROLL_STEP))
        platform.pause(THROTTLE_MS);
}

void draw_status_lines(const Graphics& graphics, const View& view, const StatusInput& status, Canvas& back) {
    const std::vector<std::string> lines = status_lines(status);
    // Lines beyond the room are dropped from the end of the list, so the first ones have priority.
    const int room = status_room(view.screen_height);
    for (int i = 0; i < int(lines.size()) && i < room; ++i)
        draw_text(graphics, view, back, TEXT_SIDE_PANEL, STATUS_X, status_line_y(i), 8, STATUS_COLOUR,
                  lines[size_t(i)].c_str());
}
