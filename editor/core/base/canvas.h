#pragma once
// A picture of 8-bit palette indices. The editor core draws everything into
// one of these; the Allegro shell copies it to the screen, and the tests and
// the image export read it directly.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;  // rows[y] points at pixel (0, y)

    Canvas() = default;
    Canvas(int w, int h);
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas& other);

    void clear(uint8_t index = 0);
    uint8_t at(int x, int y) const { return rows[y][x]; }
    // Writes one pixel; pixels outside the canvas are ignored.
    void set(int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width && y < height) rows[y][x] = index;
    }
    // The one-pixel outline of a w x h rectangle from (x0, y0); pixels
    // outside the canvas are ignored.
    void outline(int x0, int y0, int w, int h, uint8_t index);
};
