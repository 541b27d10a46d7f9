#pragma once
// One frame of the editor's main loop, in the order the loop has always used.
// The shell waits for the timer tick, calls frame_draw, shows the back buffer,
// then calls frame_keys.
#include "editor/core/base/canvas.h"
#include "editor/core/frame/document.h"
#include "editor/core/input/input.h"
#include "editor/core/base/platform.h"

constexpr const char* SCREEN_SHOT_FILE = "dump.bmp";

// What the editor is doing: the topmost of its layers (a box, a picker or
// the overview, the help screen, then the tool). The key pass dispatches by
// it and hands each state only the commands it takes.
Mode interaction_mode(const Document& doc);

// Everything up to the picture on the screen: clear, map, pointer and cursor
// square, cursor sprite, brush preview and block drag, help or HUD with the
// hover test and property panel, side panel with the block palette, and the
// cursor sprite laid over the back buffer. Returns the commands read from
// the keys and the clamped pointer for the key pass. The sprite is a 16 x 16 canvas kept from frame to frame.
// Each step either draws (its function takes the parts it reads as const)
// or updates (it draws nothing); they alternate in the order above because
// the picture shows some updates of this frame (the cursor square, the
// palette states) and not others (a drag committed in this frame shows in
// the next).
// What the key pass after the shown frame acts on: the commands read at the
// frame's start and the clamped pointer.
struct FrameInput {
    Intents intents;
    ClampedMouse mouse;
};

FrameInput frame_draw(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in);

// The key pass after the frame is shown: camera, button and object drag,
// view toggles, then Esc, S, the property selector, Plus, the edit chain and
// C. Returns false when Esc asks to quit.
bool frame_keys(Document& doc, const InputSnapshot& in, const FrameInput& frame, Platform& platform);

// A whole frame without a screen in between, as the tests and tools run it.
bool run_frame(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in, Platform& platform);
