#pragma once
// An idle editor costs nothing: a frame whose input is the same as in the
// frames before, with no key and no button down, would compose the very
// picture that is already on the screen, so the shell neither composes nor
// shows it. Only the blinking brush preview changes the picture without
// input.
#include "editor/core/model/parts.h"
#include "editor/core/input/input.h"

// Frames with the same quiet input that must be composed before the next
// ones can be left out: a released button commits a drag or a palette choice
// one frame later, and the unsaved-changes box arms itself once every key is
// up.
constexpr int SETTLE_FRAMES = 3;

struct IdleTracker {
    InputSnapshot last;          // the input of the last composed frame
    int settled = 0;             // composed frames in a row with that same quiet input
    bool preview_shown = false;  // the blinking brush preview in the last composed frame
};

// Whether the brush preview is visible at this tick (shown in two of every
// three frames while a drawing mode is active).
bool brush_preview_visible(const BlockBrush& brush, uint32_t tick);

// Whether this tick's frame must be composed and shown. Records the frame as
// composed when it says so.
bool frame_needed(IdleTracker& t, const BlockBrush& brush, const InputSnapshot& in);

// The first tick after `tick` at which frame_needed would ask for a frame
// while the input stays that of the last composed frame, or `tick + horizon`
// when none comes sooner: a shell that is told when input arrives may sleep
// until then.
uint32_t next_frame_without_input(const IdleTracker& t, const BlockBrush& brush, uint32_t tick, uint32_t horizon);

// Something outside the frame changed the screen (a message box, the blank
// screen after a save, a mode switch): the next frames are composed again.
void screen_disturbed(IdleTracker& t);
