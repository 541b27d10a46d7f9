/*
 * Collects button presses in one atomic mask, filled before the main loop is woken and emptied by
 * each take.
 */
#include "editor/allegro/mouse_latch.h"

#include <atomic>

#include "editor/allegro/quiet_background.h"

namespace {

std::atomic<int> pressed_buttons{0};

}  // namespace

int take_latched_buttons() { return pressed_buttons.exchange(0); }

void note_pressed_buttons(int buttons) {
    if (buttons == 0) return;
    pressed_buttons.fetch_or(buttons);
    report_input();
}
