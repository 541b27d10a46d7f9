// The shell's Windows parts, both in the window's messages, which Allegro
// shows the program first (on its window thread) before it handles them.
//
// The click latch: Allegro reads the mouse through DirectInput and keeps only
// the buttons held after each batch of its events, so a press and its release
// in one batch leave no trace; the window's button messages still come one
// by one, and the presses are noted from them.
//
// The ending: Allegro's windowed driver, while it ends, holds its drawing
// lock and waits for the window thread to change the window's style; an
// activation or deactivation of the window handled meanwhile takes the same
// lock on the window thread, and neither thread ever goes on (seen under
// wine after F5 had started a program). Once the editor ends, activations
// are no longer handed to Allegro: there is nothing left to bring to the
// foreground or put in the background.
#include <allegro.h>
#include <winalleg.h>

#include <atomic>

#include "editor/allegro/mouse_latch.h"
#include "editor/allegro/system_hooks.h"

namespace {

std::atomic<bool> ending{false};

// Non-zero: Allegro handles the message as it would without the program.
int window_message(HWND, UINT message, WPARAM, LPARAM, int* result) {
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
    case WM_ACTIVATE:
        if (ending.load()) {
            *result = 0;
            return 0;
        }
        break;
    default:
        break;
    }
    return 1;
}

// The window procedure keeps the program's function across mode switches:
// it is given once.
void hook_window_messages() {
    static std::atomic<bool> hooked{false};
    if (!hooked.exchange(true)) win_set_msg_pre_proc(window_message);
}

}  // namespace

void latch_mouse_buttons() { hook_window_messages(); }

void end_allegro() {
    hook_window_messages();
    ending.store(true);
    allegro_exit();
}
