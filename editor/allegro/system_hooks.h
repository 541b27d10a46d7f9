#pragma once
// What the shell does differently on each system, beside Allegro's own
// drivers: system_x11.cpp on X11, system_windows.cpp on Windows.

// Starts noting mouse button presses as the system reports them, so that a
// quick click is not lost between two frames (mouse_latch.h); may be called
// again at any time (a mode switch may install Allegro's handlers anew), and
// puts the noting back in place when needed.
void latch_mouse_buttons();

// Ends Allegro (allegro_exit), safely on every system.
void end_allegro();
