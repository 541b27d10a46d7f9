#pragma once
// Allegro's Unix port runs its background functions (the X event handler
// that feeds the keyboard, mouse and window state) every 10 ms from a thread
// that wakes up every millisecond to look at the clock, and its timers (the
// mouse pointer's 100 Hz update, the simulated 70 Hz retrace that vsync waits
// for, the user's timers) from a second thread of their own. This replaces
// both with one thread: the background functions every 10 ms, the timers on
// their own schedule in between; once nothing has come in and no frame has
// been shown for half a second, one run every 30 ms serves both, and the
// process sleeps in between. It also tells a waiting main loop when input
// comes in, so an idle editor need not wake up for every frame.
// On other platforms Allegro's own threads stay, and the functions below
// report that nothing is running.
#include <chrono>

// Must be called before allegro_init; elsewhere it does nothing.
void use_quiet_background_thread();

// Whether the quiet thread runs (after allegro_init, on Unix): Allegro's
// timers then run at the quiet thread's pace when nothing happens, so the
// main loop keeps its own clock, and input wakes wait_for_input.
bool quiet_background_running();

// A number that changes whenever the keyboard or mouse state changes or
// report_input is called.
unsigned input_generation();

// Changes the input generation and wakes wait_for_input (for events the
// background thread does not see in the key and mouse state, such as the
// window's close button).
void report_input();

// Sleeps until the input generation differs from `seen` or until
// `deadline`. Returns true when input came in.
bool wait_for_input(unsigned seen, std::chrono::steady_clock::time_point deadline);

// A frame was shown: the quick schedule continues for the next half second,
// so vsync's retrace and the pointer keep their timing while the editor draws.
void note_frame_shown();
