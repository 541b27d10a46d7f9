#pragma once
// Writing a canvas of palette indices as an 8-bit indexed PNG.
#include <string>

#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// Writes the canvas with the 256-entry palette (components 0 to 63, scaled to
// 0 to 255). The file appears only when it is complete. Returns "" or the
// problem.
std::string write_png(const std::string& path, const Canvas& canvas, const Palette& palette);
