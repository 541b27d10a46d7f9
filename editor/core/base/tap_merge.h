#pragma once
// The shell looks at the keys and buttons once per frame; a press whose
// release also falls between two looks (a touchpad tap, a quick typist, a
// busy machine) would be lost. The shell notes the presses as the drivers
// report them, and the next snapshot shows such a key or button held for
// that one frame. A press while the previous snapshot saw it held is no
// missed tap: the repeats of a held key come as presses too.
#include <cstddef>

#include "editor/core/base/keys.h"

// What the previous snapshot showed, kept from snapshot to snapshot.
struct TapMerge {
    bool keys_before[key_count] = {};
    int buttons_before = 0;
};

// Whether the snapshot shows key k held: held now, or pressed since the last
// snapshot while that one saw it up.
inline bool merge_key(TapMerge& m, Key k, bool held_now, bool pressed_since) {
    bool& before = m.keys_before[size_t(k)];
    before = held_now || (pressed_since && !before);
    return before;
}

// The buttons the snapshot shows (bit 0 left, bit 1 right, bit 2 middle): the
// ones held now, and the ones pressed since the last snapshot that it saw up.
inline int merge_buttons(TapMerge& m, int held_now, int pressed_since) {
    m.buttons_before = held_now | (pressed_since & ~m.buttons_before);
    return m.buttons_before;
}
