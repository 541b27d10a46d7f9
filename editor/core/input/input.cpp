#include "editor/core/input/input.h"

#include <cstdint>

#include "editor/core/input/key_table.h"
#include "editor/core/base/platform.h"

ClampedMouse sample_mouse(const Map& map, View& view, Pointer& pointer, const InputSnapshot& in) {
    // A pointer left of or above the window (never reported by the shell, but
    // cheap to guard) counts as the edge.
    int mx = in.mouse_x < 0 ? 0 : in.mouse_x;
    int my = in.mouse_y < 0 ? 0 : in.mouse_y;
    pointer.panel_x = int16_t(mx - int(view.map_view_width));
    pointer.panel_y = int16_t(my);
    const bool inside = mx < view.map_view_width && my < view.map_view_height;
    const bool over_map =
        inside && int(view.camera_x) + (mx >> 4) < map.columns() && int(view.camera_y) + (my >> 4) < map.rows();
    if (mx > view.map_view_width) mx = view.map_view_width;
    if (my > view.map_view_height) my = view.map_view_height;

    // The pointer on the view's right or bottom edge belongs to the last
    // whole square, not to the one beyond it.
    int cx = int(view.camera_x) + (mx >> 4);
    if (mx >= (view.map_view_width & ~15)) --cx;
    int cy = int(view.camera_y) + (my >> 4);
    if (my >= (view.map_view_height & ~15)) --cy;
    if (cy >= map.rows()) cy = map.rows() - 1;
    if (cx >= map.columns()) cx = map.columns() - 1;
    view.cursor_x = uint16_t(cx < 0 ? 0 : cx);
    view.cursor_y = uint16_t(cy < 0 ? 0 : cy);
    ClampedMouse mouse;
    mouse.x = mx;
    mouse.y = my;
    mouse.inside_view = inside;
    mouse.over_map = over_map;
    return mouse;
}

Intents read_intents(KeyMemory& keys, const InputSnapshot& in) {
    note_key_chords(keys.chords, in, keys.before);
    Intents intents;
    for (int c = 0; c < command_count; ++c)
        intents.fired[size_t(c)] = command_fired(Command(c), in, keys.before, keys.chords);
    return intents;
}

Intents taken_by(Mode mode, const Intents& intents) {
    Intents taken;
    for (int c = 0; c < command_count; ++c) taken.fired[size_t(c)] = intents.has(Command(c)) && mode_takes(mode, Command(c));
    return taken;
}

BoxAnswer box_answer(const InputSnapshot& in) {
    if (in.held(Key::Esc)) return BoxAnswer::stay;
    if (in.held(Key::S)) return BoxAnswer::save;
    if (in.held(Key::D)) return BoxAnswer::discard;
    return BoxAnswer::stay;
}

void throttle_after(Command c, Platform& platform) {
    if (command_entry(c).trigger == Trigger::throttled) platform.pause(THROTTLE_MS);
}

bool press_began(const Pointer& pointer, const InputSnapshot& in) { return in.left_button() && !pointer.left_before; }

bool camera_step(const Map& map, View& view, Pointer& pointer, int dx, int dy) {
    // While a drag is held the reference position moves with the map, so the
    // dragged object stays under the pointer.
    const bool dragging = pointer.button_held != 0;
    if (dy < 0) {
        if (view.camera_y == 0) return false;
        --view.camera_y;
        if (dragging) pointer.y = uint16_t(pointer.y + 16);
    } else if (dy > 0) {
        if (int(view.camera_y) >= map.rows() - view.map_view_height / 16) return false;
        ++view.camera_y;
        if (dragging) pointer.y = uint16_t(pointer.y - 16);
    } else if (dx < 0) {
        if (view.camera_x == 0) return false;
        --view.camera_x;
        if (dragging) pointer.x = uint16_t(pointer.x + 16);
    } else if (dx > 0) {
        if (int(view.camera_x) >= map.columns() - view.map_view_width / 16) return false;
        ++view.camera_x;
        if (dragging) pointer.x = uint16_t(pointer.x - 16);
    }
    return true;
}

void move_camera(const Map& map, View& view, Pointer& pointer, const Intents& intents, const InputSnapshot& in) {
    auto acts = [&](Command c) { return intents.has(c); };
    // Held arrows: Up wins over Down and Left over Right, even where the
    // winner cannot move.
    if (acts(Command::CameraUp))
        camera_step(map, view, pointer, 0, -1);
    else if (acts(Command::CameraDown))
        camera_step(map, view, pointer, 0, 1);
    if (acts(Command::CameraLeft))
        camera_step(map, view, pointer, -1, 0);
    else if (acts(Command::CameraRight))
        camera_step(map, view, pointer, 1, 0);

    // Ctrl + an arrow: one square per press.
    if (acts(Command::StepUp)) camera_step(map, view, pointer, 0, -1);
    if (acts(Command::StepDown)) camera_step(map, view, pointer, 0, 1);
    if (acts(Command::StepLeft)) camera_step(map, view, pointer, -1, 0);
    if (acts(Command::StepRight)) camera_step(map, view, pointer, 1, 0);

    // The wheel: a notch up scrolls up (with Shift, left), one square each.
    if (view.help_shown) return;
    const int notches = in.mouse_z - pointer.wheel_before;
    const bool sideways = shift_held(in);
    for (int n = notches; n != 0; n += n > 0 ? -1 : 1) {
        const int d = n > 0 ? -1 : 1;
        if (!(sideways ? camera_step(map, view, pointer, d, 0) : camera_step(map, view, pointer, 0, d))) break;
    }
}

void hover_test(const Map& map, const View& view, Pointer& pointer, ClampedMouse mouse) {
    if (!view.objects_shown) {
        pointer.hovered_object = HOVER_NONE;
        return;
    }
    if (pointer.button_held) return;
    // A press on the block palette must not pick up an object at the view's
    // right edge, where the clamped pointer would find it.
    if (!mouse.inside_view) {
        pointer.hovered_object = HOVER_NONE;
        return;
    }
    const int px = int(view.camera_x) * 16 + mouse.x;
    const int py = int(view.camera_y) * 16 + mouse.y;
    const int sx = int16_t(map.file.start_x), sy = int16_t(map.file.start_y);
    const int ex = int16_t(map.file.end_x), ey = int16_t(map.file.end_y);
    if (sx - 10 <= px && px < sx + 11 && sy - 32 <= py && py < sy)
        pointer.hovered_object = HOVER_START;
    else if (ex - 8 <= px && px < ex + 36 && ey - 32 <= py && py < ey + 16)
        pointer.hovered_object = HOVER_END;
    else
        pointer.hovered_object = HOVER_NONE;
}
