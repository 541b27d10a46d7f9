#pragma once
// Mouse buttons pressed between two looks at the mouse. The editor looks
// once per frame; a click whose press and release both fall between two
// looks (a touchpad tap, a quick hand on a busy machine) would be lost, so
// the presses are noted as the mouse driver reports them and the next look
// sees such a button held for one frame, as a tapped key is.

// Puts the noting in front of the mouse driver's handler; may be called
// again at any time (a mode switch may install the handler anew). Where the
// driver offers no handler to stand in front of (on Windows), nothing is
// noted and buttons are seen as polled.
void latch_mouse_buttons();

// The buttons (bit 0 left, bit 1 right, bit 2 middle) pressed since the last
// call.
int take_latched_buttons();
