#pragma once
// The picture shown N times as large (each pixel an N x N block, no
// smoothing), the mouse mapped back onto it, and which scales fit a desktop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/core/base/canvas.h"

constexpr int MIN_SCALE = 1;
constexpr int MAX_SCALE = 4;

// The scale of a "-scale N" argument: 1 to 4 written as one digit; 0 for
// anything else.
int parse_scale(const std::string& text);

// Writes src at the scale into rows of src.width x scale pixels each:
// out_rows[y] is row y of the output, src.height x scale of them.
void scale_picture(const Canvas& src, int scale, uint8_t* const* out_rows);
// The same into one block of memory whose rows lie pitch bytes apart.
void scale_picture(const Canvas& src, int scale, uint8_t* out, size_t pitch);
// The same into a canvas, which is resized to fit.
void scale_picture(const Canvas& src, int scale, Canvas& out);

// A window position (one axis) back on the picture: position / scale, kept
// within 0 and size - 1, size being the picture's (not the window's) size.
int unscale_position(int window_position, int scale, int size);
// A picture position in the window: the top-left pixel of its block.
int scale_position(int picture_position, int scale);

// The largest scale whose window (picture_width x scale by
// picture_height x scale) fits the desktop; 1 when none does.
int largest_fitting_scale(int desktop_width, int desktop_height, int picture_width, int picture_height);
// The scale to start at when the command line asks for one: the one asked
// for, or the largest that fits when it does not.
int starting_scale(int requested, int desktop_width, int desktop_height, int picture_width, int picture_height);
// F3: the next scale that fits, and 1 after the largest.
int next_scale(int current, int desktop_width, int desktop_height, int picture_width, int picture_height);
