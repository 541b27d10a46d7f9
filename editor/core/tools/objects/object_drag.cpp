#include "editor/core/tools/objects/object_drag.h"

#include <cstdint>

#include "editor/core/model/undo.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/tools/tiles/tile_edit.h"

namespace {

// Moves one coordinate by the pointer's movement, within 0 and the last pixel
// of the map (`last`). Positions are signed 16-bit here: on a very wide map
// they stop at the largest positive value instead of wrapping negative and
// jumping back to 0.
void drag_coordinate(uint16_t& v, int delta, int last) {
    if (last > INT16_MAX) last = INT16_MAX;
    int moved = int(int16_t(v)) + delta;
    if (moved > last) moved = last;
    if (moved < 0) moved = 0;
    v = uint16_t(moved);
}

}  // namespace

void update_button_and_drag(Map& map, History& history, const View& view, InputState& input, Region& region,
                            Layer layer, const InputSnapshot& in, ClampedMouse mouse) {
    // The held flag comes on in the second consecutive frame with the button
    // down, so a press of a single frame does nothing. A press the tile
    // picker took does nothing at all until the button is up again.
    const bool was_held = input.pointer.button_held != 0;
    if (in.left_button()) {
        if (!input.pointer.button_held && !input.picker.button_swallowed) {
            input.pointer.press_toggle ^= 1;
            if (input.pointer.press_toggle == 0) input.pointer.button_held = 1;
        }
    } else {
        input.pointer.button_held = 0;
        input.pointer.press_toggle = 0;
        input.picker.button_swallowed = 0;
        region.drag = 0;
        end_object_drag(map, history);
        end_tile_painting(history, input.tile_brush);
    }

    // A press with Shift in the map view selects a region; any other press
    // there drops the selection.
    if (input.pointer.button_held && !was_held && mouse.inside_view && layer != Layer::tile_picker && !view.help_shown) {
        if (shift_held(in))
            start_region(region, view);
        else
            clear_region(region);
    }
    if (region.drag) extend_region(region, view);

    const int dx = mouse.x - int(int16_t(input.pointer.x));
    const int dy = mouse.y - int(int16_t(input.pointer.y));
    if (input.pointer.button_held && mouse.hover_tested && !region.drag && (dx != 0 || dy != 0) &&
        (input.pointer.hovered_object == HOVER_START || input.pointer.hovered_object == HOVER_END)) {
        // One drag is one edit step, from its first move to the release.
        begin_object_edit(map, history);
        // The map's pixels, the extra rows below the grid included.
        const int last_x = map.columns() * SQUARE_PIXELS - 1;
        const int last_y = (map.rows() + int(map.file.extra_height()) * 2) * SQUARE_PIXELS - 1;
        if (input.pointer.hovered_object == HOVER_START) {
            drag_coordinate(map.file.start_x, dx, last_x);
            drag_coordinate(map.file.start_y, dy, last_y);
        } else {
            drag_coordinate(map.file.end_x, dx, last_x);
            drag_coordinate(map.file.end_y, dy, last_y);
        }
        end_edit(map, history);
    }
    // The reference for the next frame's movement.
    input.pointer.x = uint16_t(mouse.x);
    input.pointer.y = uint16_t(mouse.y);
}

