#pragma once
// The input of one frame: what is held at the moment the frame looks, taken
// once per frame by the shell. The core never reads devices itself, so a test
// can script a whole session as a list of these.
#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/core/key_table.h"
#include "editor/core/keys.h"

struct InputSnapshot {
    std::array<bool, key_count> keys{};
    int mouse_x = 0;        // pointer position in screen pixels
    int mouse_y = 0;
    int mouse_b = 0;        // bit 0: left button, bit 1: right button
    int mouse_z = 0;        // wheel position: one step per notch, up is positive
    uint32_t tick = 0;      // timer ticks since the loop started (60 a second)
    bool close_requested = false;  // the window's close button was pressed since the last frame

    bool held(Key k) const { return keys[size_t(k)]; }
    void press(Key k) { keys[size_t(k)] = true; }
    void release(Key k) { keys[size_t(k)] = false; }
    bool left_button() const { return (mouse_b & 1) != 0; }
    bool right_button() const { return (mouse_b & 2) != 0; }
    bool any_key_held() const {
        for (bool k : keys)
            if (k) return true;
        return false;
    }
};

struct Document;

// The pointer after clamping to the map view, as the rest of the frame uses it.
struct ClampedMouse {
    int x = 0;
    int y = 0;
    // Whether the pointer itself (before clamping) lies over the map view.
    // Over the side panel it is clamped to the view's edge for the cursor
    // square, but it points at no object there.
    bool inside_view = false;
    // Whether this frame's HUD pass ran the object hover test. Without it the
    // hovered object is only remembered, not under the pointer, and a drag
    // must not move it.
    bool hover_tested = false;
    // Whether the pointer lies over a square of the map: inside the view and
    // not beyond the map's last row or column, where the cursor square is
    // only the clamped one.
    bool over_map = false;
};

// Whether the command's key acts in this frame: command_fired with the chords
// the held keys were pressed in, and while the help screen is shown only for
// the commands that act under it.
bool key_fired(const Document& doc, const InputSnapshot& in, Command c);

// Whether the left button went down in this frame (before debouncing): a
// press of a single frame counts, as a latched quick click arrives.
bool press_began(const Document& doc, const InputSnapshot& in);

// Frame step 1-4: the panel mouse position (before clamping), the pointer
// clamped to the map view, and the cursor square under it.
ClampedMouse sample_mouse(Document& doc, const InputSnapshot& in);

// The arrow keys: one square per frame on each axis, never past the map.
// Ctrl + an arrow moves one square per press, and the wheel one square per
// notch (up and down, with Shift left and right); neither while the help
// screen is shown.
void move_camera(Document& doc, const InputSnapshot& in);

// Moves the camera by one square along one axis (dx or dy is -1 or 1), if
// the map goes on that way. While a drag is held the sampled pointer moves
// with the map, so a dragged object stays under the pointer. Returns whether
// the camera moved.
bool camera_step(Document& doc, int dx, int dy);

// The debounced left button, then the drag of the hovered object by the
// pointer's movement since the previous frame (only in frames whose HUD pass
// tested the hover). A dragged object stops at the map's edges: X from 0 to
// the last pixel column, Y from 0 to the last pixel row, extra rows included.
void update_button_and_drag(Document& doc, const InputSnapshot& in, ClampedMouse mouse);

// Which object (if any) the pointer is over; kept while the button is held so
// a drag keeps its object. A pointer outside the map view is over none.
void hover_test(Document& doc, ClampedMouse mouse);
