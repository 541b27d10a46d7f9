/*
 * Enlarges a picture by whole factors, maps positions between window and picture, and chooses
 * scales that fit the desktop. The three scale_picture forms end in the one taking row pointers,
 * which widens each source row once and copies the result downwards. starting_scale and next_scale
 * both take their upper bound from largest_fitting_scale.
 */
#include "editor/core/tools/overview/scale.h"

#include <cstring>
#include <vector>

int parse_scale(const std::string& text) {
    // The length test comes first, so text[0] exists; an empty text or "12" gives 0.
    if (text.size() != 1 || text[0] < '0' + MIN_SCALE || text[0] > '0' + MAX_SCALE) return 0;
    return text[0] - '0';
}

namespace {

// One row widened: each pixel written scale times. A fixed scale lets the
// compiler unroll the inner loop.
template <int S>
void widen(const uint8_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, out += S)
        for (int k = 0; k < S; ++k) out[k] = in[x];
}

void widen_row(const uint8_t* in, uint8_t* out, int width, int scale) {
    switch (scale) {
    case 1: std::memcpy(out, in, size_t(width)); break;
    case 2: widen<2>(in, out, width); break;
    case 3: widen<3>(in, out, width); break;
    case 4: widen<4>(in, out, width); break;
    // scale_picture sets no upper limit, so scales above MAX_SCALE are handled here.
    default:
        for (int x = 0; x < width; ++x, out += scale) std::memset(out, in[x], size_t(scale));
    }
}

}  // namespace

// The caller provides src.height x scale row pointers, each with room for src.width x scale bytes.
// The memory must not overlap src, as memcpy is used.
void scale_picture(const Canvas& src, int scale, uint8_t* const* out_rows) {
    if (scale < 1) return;
    const size_t out_width = size_t(src.width) * size_t(scale);
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* in = src.rows[size_t(y)];
        uint8_t* first = out_rows[size_t(y) * size_t(scale)];
        // One row widened, then copied whole for the rest of the block's rows.
        widen_row(in, first, src.width, scale);
        for (int k = 1; k < scale; ++k) std::memcpy(out_rows[size_t(y) * size_t(scale) + size_t(k)], first, out_width);
    }
}

// pitch must be at least src.width x scale; bytes between the end of a row and the next one stay
// untouched.
void scale_picture(const Canvas& src, int scale, uint8_t* out, size_t pitch) {
    if (scale < 1) return;
    std::vector<uint8_t*> rows(size_t(src.height) * size_t(scale));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = out + y * pitch;
    scale_picture(src, scale, rows.data());
}

void scale_picture(const Canvas& src, int scale, Canvas& out) {
    if (scale < 1) return;
    // The canvas is replaced only when its size differs, so repeated calls at one scale reuse its
    // memory.
    if (out.width != src.width * scale || out.height != src.height * scale)
        out = Canvas(src.width * scale, src.height * scale);
    scale_picture(src, scale, out.rows.data());
}

int unscale_position(int window_position, int scale, int size) {
    if (scale < 1) scale = 1;
    if (window_position < 0) return 0;
    const int p = window_position / scale;
    // At scale 2 with size 320, window position 641 gives 320, which is held at 319.
    return p >= size ? size - 1 : p;
}

int scale_position(int picture_position, int scale) { return picture_position * scale; }

// Tries the scales from the largest down. For a 640 x 480 picture on a 1920 x 1080 desktop, 4 is
// too wide, 3 is too high (1440), and 2 fits. MIN_SCALE is returned without a test.
int largest_fitting_scale(int desktop_width, int desktop_height, int picture_width, int picture_height) {
    for (int s = MAX_SCALE; s > MIN_SCALE; --s)
        if (picture_width * s <= desktop_width && picture_height * s <= desktop_height) return s;
    return MIN_SCALE;
}

int starting_scale(int requested, int desktop_width, int desktop_height, int picture_width, int picture_height) {
    const int largest = largest_fitting_scale(desktop_width, desktop_height, picture_width, picture_height);
    // Also takes in the 0 that parse_scale returns for an argument it does not accept.
    if (requested < MIN_SCALE) return MIN_SCALE;
    return requested < largest ? requested : largest;
}

int next_scale(int current, int desktop_width, int desktop_height, int picture_width, int picture_height) {
    const int largest = largest_fitting_scale(desktop_width, desktop_height, picture_width, picture_height);
    // Comparing with >= also brings a scale that is already too large for this desktop back to 1.
    return current >= largest || current < MIN_SCALE ? MIN_SCALE : current + 1;
}
