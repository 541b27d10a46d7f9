#pragma once
// The input of the editor_frames target: a session of frames of editor input.
// Byte 0 picks one of the sample's maps (modulo their number); then come
// actions, each an op byte and its arguments, each one or more frames:
//   op bits 2-0  what the action does (FrameOp)
//   op bit 3     Shift held during the action, bit 4 Ctrl held
//   op bits 7-5  the action's frames - 1 (1 to 8 frames)
// The pointer, the buttons, the wheel and the keys put down with `hold` stay
// from action to action; the other keys are held only during their action.
// Missing bytes read as 0 (FuzzInput), so every input is a session.
// Pointer positions are one byte per axis: x = b * 640 / 256, y = b * 480 / 256.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "editor/core/base/keys.h"

enum class FrameOp : uint8_t {
    tap,      // key: the key held during the action's frames
    hold,     // key: the key goes down (or up again, when it was down) for good
    move,     // x, y: the pointer moves there
    buttons,  // bits: the buttons (bit 0 left, bit 1 right) go to this state for good
    click,    // x, y, bits: the buttons held at (x, y) for the frames, then one frame released
    drag,     // x0, y0, x1, y1: left button down at the first place for the frames, two frames
              // at the second, one frame released there
    wheel,    // notches (signed): the wheel turns in the first frame
    idle,     // arg: bit 0 the window's close button in the first frame, bits 7-1 times
              // 8 ticks pass before it (messages run out)
};

constexpr uint8_t frame_op_shift = 0x08;
constexpr uint8_t frame_op_ctrl = 0x10;
constexpr int frame_op_repeat_bit = 5;

// Builds sessions in this form (the seed corpus).
struct FrameScript {
    std::vector<uint8_t> bytes;

    explicit FrameScript(uint8_t map_choice) { bytes.push_back(map_choice); }

    static uint8_t op(FrameOp what, uint8_t mods, int frames) {
        return uint8_t(uint8_t(what) | mods | ((frames - 1) & 7) << frame_op_repeat_bit);
    }
    // A screen position as the two argument bytes give it back (rounded down).
    static uint8_t px(int x) { return uint8_t(x * 256 / 640); }
    static uint8_t py(int y) { return uint8_t(y * 256 / 480); }

    FrameScript& tap(Key k, uint8_t mods = 0, int frames = 1) { return put({op(FrameOp::tap, mods, frames), uint8_t(k)}); }
    FrameScript& hold(Key k, uint8_t mods = 0, int frames = 1) { return put({op(FrameOp::hold, mods, frames), uint8_t(k)}); }
    FrameScript& move(int x, int y, uint8_t mods = 0, int frames = 1) {
        return put({op(FrameOp::move, mods, frames), px(x), py(y)});
    }
    FrameScript& buttons(uint8_t bits, uint8_t mods = 0, int frames = 1) {
        return put({op(FrameOp::buttons, mods, frames), bits});
    }
    FrameScript& click(int x, int y, uint8_t bits = 1, uint8_t mods = 0, int frames = 1) {
        return put({op(FrameOp::click, mods, frames), px(x), py(y), bits});
    }
    FrameScript& drag(int x0, int y0, int x1, int y1, uint8_t mods = 0, int frames = 2) {
        return put({op(FrameOp::drag, mods, frames), px(x0), py(y0), px(x1), py(y1)});
    }
    FrameScript& wheel(int notches, uint8_t mods = 0, int frames = 1) {
        return put({op(FrameOp::wheel, mods, frames), uint8_t(int8_t(notches))});
    }
    FrameScript& idle(int frames = 1, bool close = false, int eights_of_ticks = 0) {
        return put({op(FrameOp::idle, 0, frames), uint8_t((eights_of_ticks << 1) | (close ? 1 : 0))});
    }

private:
    FrameScript& put(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};
