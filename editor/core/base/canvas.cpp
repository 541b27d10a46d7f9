/*
 * Keeps one flat pixel buffer and a table of row pointers into it. Each constructor or assignment
 * that sets the size also points the rows into this canvas's own buffer, and clearing and drawing
 * leave that size alone.
 */
#include "editor/core/base/canvas.h"

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0), rows(size_t(h)) {
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + size_t(y) * size_t(w);
}

// The delegated constructor has already made a buffer of equal size and its rows, so only pixel
// values are copied; copying the other's rows would point into its buffer.
Canvas::Canvas(const Canvas& other) : Canvas(other.width, other.height) { pixels = other.pixels; }

Canvas& Canvas::operator=(const Canvas& other) {
    if (this != &other) {
        width = other.width;
        height = other.height;
        pixels = other.pixels;
        rows.resize(size_t(height));
        for (int y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * size_t(width);
    }
    return *this;
}

void Canvas::clear(uint8_t index) { pixels.assign(pixels.size(), index); }

void Canvas::outline(int x0, int y0, int w, int h, uint8_t index) {
    for (int x = x0; x < x0 + w; ++x) {
        set(x, y0, index);
        set(x, y0 + h - 1, index);
    }
    for (int y = y0; y < y0 + h; ++y) {
        set(x0, y, index);
        set(x0 + w - 1, y, index);
    }
}
