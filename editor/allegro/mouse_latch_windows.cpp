// The click latch on Windows: Allegro reads the mouse through DirectInput and
// keeps only the buttons held after each batch of its events, so a press and
// its release in one batch leave no trace. The window's own button messages
// still come one by one: Allegro shows each of its window's messages to the
// program first, and the presses are noted there. The messages are then
// passed on to Allegro unchanged.
#include <allegro.h>
#include <winalleg.h>

#include <atomic>

#include "editor/allegro/mouse_latch.h"

namespace {

// Called on Allegro's window thread. Non-zero: Allegro handles the message
// as it would without the program.
int window_message(HWND, UINT message, WPARAM, LPARAM, int*) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        note_pressed_buttons(1);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        note_pressed_buttons(2);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        note_pressed_buttons(4);
        break;
    default:
        break;
    }
    return 1;
}

std::atomic<bool> installed{false};

}  // namespace

// The window procedure keeps the program's function across mode switches:
// it is given once.
void latch_mouse_buttons() {
    if (installed.exchange(true)) return;
    win_set_msg_pre_proc(window_message);
}
