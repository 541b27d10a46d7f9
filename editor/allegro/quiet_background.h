#pragma once
// Allegro's Unix port runs its background functions (the X event handler
// that feeds the keyboard, mouse and window state) every 10 ms from a thread
// that wakes up every millisecond to look at the clock: about 1000 wake-ups a
// second, a few percent of a core in an editor that does nothing else. This
// replaces that thread with one that sleeps 10 ms between runs, so the
// functions run as often as before and the process sleeps in between.
// Must be called before allegro_init; elsewhere it does nothing.
void use_quiet_background_thread();
