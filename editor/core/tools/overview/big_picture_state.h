#pragma once
// The bigger picture's state, one part of the Document: the scale the shell
// shows the screen at, and the whole level at a glance (shown while the
// overview layer is open, input/modes.h).
#include <cstdint>

#include "editor/core/tools/overview/overview.h"

struct BigPicture {
    int scale = 1;  // the shell's; F3 asks the platform for the next one
    Overview overview;           // the part shown, as scrolled
    MetatilePictures pictures;   // the theme's metatiles, drawn when the overview opens
    BlockColours colours = no_block_colours();
};
