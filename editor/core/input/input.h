#pragma once
// The frame's reading of one InputSnapshot: the mouse sampled and clamped to
// the map view, the camera keys, the debounced button, the object hover test
// and drag, and whether a command's key acts in this frame.
#include <bitset>
#include <cstdint>

#include "editor/core/base/input_snapshot.h"
#include "editor/core/input/key_table.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"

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

// The commands whose keys fired in this frame by the key table (key_table.h),
// read once at the frame's start from the snapshot and the keys of the
// previous frame: what the frame's updates act on.
struct Intents {
    std::bitset<command_count> fired;
    bool has(Command c) const { return fired[size_t(c)]; }
};
// The input pass: notes the chord of each newly pressed key, then reads
// every command of the key table.
Intents read_intents(KeyMemory& keys, const InputSnapshot& in);

// The commands of this frame that the state takes (modes.h): the handlers of
// a state see only these.
Intents taken_by(Mode mode, const Intents& intents);

// The answer to an unsaved-work box, once a key is down: S saves and goes
// on, D goes on without saving, Esc or any other key stays.
enum class BoxAnswer : uint8_t { save, discard, stay };
BoxAnswer box_answer(const InputSnapshot& in);

// The pause a command that acted asks for in the key table: throttled
// commands pause, so that a held key acts about 7 times a second.
struct Platform;
void throttle_after(Command c, Platform& platform);

// Whether the left button went down in this frame (before debouncing): a
// press of a single frame counts, as a latched quick click arrives.
bool press_began(const Pointer& pointer, const InputSnapshot& in);

// The pointer part of frame_draw (frame.h), after the map is drawn: the panel
// mouse position (before clamping), the pointer clamped to the map view, and
// the cursor square under it.
ClampedMouse sample_mouse(const Map& map, View& view, Pointer& pointer, const InputSnapshot& in);

// The arrow keys: one square per frame on each axis, never past the map.
// Ctrl + an arrow moves one square per press, and the wheel one square per
// notch (up and down, with Shift left and right); neither while the help
// screen is shown.
void move_camera(const Map& map, View& view, Pointer& pointer, const Intents& intents, const InputSnapshot& in);

// Moves the camera by one square along one axis (dx or dy is -1 or 1), if
// the map goes on that way. While a drag is held the sampled pointer moves
// with the map, so a dragged object stays under the pointer. Returns whether
// the camera moved.
bool camera_step(const Map& map, View& view, Pointer& pointer, int dx, int dy);

// Which object (if any) the pointer is over; kept while the button is held so
// a drag keeps its object. A pointer outside the map view is over none.
void hover_test(const Map& map, const View& view, Pointer& pointer, ClampedMouse mouse);
