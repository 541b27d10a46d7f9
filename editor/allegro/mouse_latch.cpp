#include "editor/allegro/mouse_latch.h"

#include <allegro.h>

#include <atomic>

#include "editor/allegro/quiet_background.h"

namespace {

std::atomic<int> pressed_buttons{0};

}  // namespace

int take_latched_buttons() { return pressed_buttons.exchange(0); }

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

namespace {

// The X mouse driver's own handler, called for every button and motion
// event with the buttons held after it.
void (*driver_handler)(int, int, int, int, int) = nullptr;
int buttons_before = 0;

void mouse_event(int x, int y, int z, int w, int buttons) {
    const int down = buttons & ~buttons_before;
    buttons_before = buttons;
    if (driver_handler) driver_handler(x, y, z, w, buttons);
    if (down != 0) {
        pressed_buttons.fetch_or(down);
        // The button may be up again before the background thread looks:
        // wake a waiting main loop here.
        report_input();
    }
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

#else

void latch_mouse_buttons() {}

#endif
