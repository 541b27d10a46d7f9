// The shell's X11 parts. The click latch: a handler in front of Allegro's X
// mouse driver's, which the background thread calls for every button and
// motion event with the buttons held after it.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include "editor/allegro/mouse_latch.h"
#include "editor/allegro/system_hooks.h"

namespace {

// The driver's own handler.
void (*driver_handler)(int, int, int, int, int) = nullptr;
int buttons_before = 0;

void mouse_event(int x, int y, int z, int w, int buttons) {
    const int down = buttons & ~buttons_before;
    buttons_before = buttons;
    if (driver_handler) driver_handler(x, y, z, w, buttons);
    note_pressed_buttons(down);
}

}  // namespace

void latch_mouse_buttons() {
    if (!_xwin_mouse_interrupt || _xwin_mouse_interrupt == mouse_event) return;
    // The background thread calls the handler: it waits while this swaps it.
    DISABLE();
    driver_handler = _xwin_mouse_interrupt;
    buttons_before = _mouse_b;
    _xwin_mouse_interrupt = mouse_event;
    ENABLE();
}

void end_allegro() { allegro_exit(); }
