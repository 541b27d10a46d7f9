#pragma once
// The input of one frame: what is held at the moment the frame looks, taken
// once per frame by the shell. The core never reads devices itself, so a test
// can script a whole session as a list of these.
#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/core/base/keys.h"

struct InputSnapshot {
    std::array<bool, key_count> keys{};
    int mouse_x = 0;        // pointer position in screen pixels
    int mouse_y = 0;
    int mouse_b = 0;        // bit 0: left button, bit 1: right button
    int mouse_z = 0;        // wheel position: one step per notch, up is positive
    uint32_t tick = 0;      // timer ticks since the loop started (60 a second)
    bool close_requested = false;  // the window's close button was pressed since the last frame

    bool held(Key k) const { return keys[size_t(k)]; }
    void press(Key k) { keys[size_t(k)] = true; }
    void release(Key k) { keys[size_t(k)] = false; }
    bool left_button() const { return (mouse_b & 1) != 0; }
    bool right_button() const { return (mouse_b & 2) != 0; }
    bool any_key_held() const {
        for (bool k : keys)
            if (k) return true;
        return false;
    }
};
