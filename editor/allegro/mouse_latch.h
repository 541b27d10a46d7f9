#pragma once
// Mouse buttons pressed between two looks at the mouse. The editor looks
// once per frame; a click whose press and release both fall between two
// looks (a touchpad tap, a quick hand on a busy machine) would be lost, so
// the presses are noted as the system reports them and the next look sees
// such a button held for one frame, as a tapped key is.
//
// How the presses are noted depends on the system: latch_mouse_buttons
// (system_hooks.h) starts it, on X11 in front of Allegro's mouse event
// handler, on Windows from the window's button messages.

// The buttons (bit 0 left, bit 1 right, bit 2 middle) pressed since the last
// call.
int take_latched_buttons();

// For the system's part: notes buttons that went down (same bits) and wakes
// a waiting main loop, since they may be up again before it looks.
void note_pressed_buttons(int buttons);
