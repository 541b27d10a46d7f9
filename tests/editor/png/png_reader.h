#pragma once
// Reading an 8-bit indexed PNG back: its indices and its palette.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/base/canvas.h"

struct IndexedPng {
    Canvas pixels;
    std::vector<uint8_t> palette;  // r, g, b per entry, 0 to 255
};

// "" when the file is an 8-bit palette PNG and was read, else the problem.
std::string read_indexed_png(const std::string& path, IndexedPng& out);
