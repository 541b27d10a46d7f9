#pragma once
// What a layout encoder hands back: the ROM bytes, or a problem whose `what`
// says why the layout cannot be stored (the caller adds the map file's name).
#include <string>
#include <utility>

#include "formats/endian.h"
#include "formats/result.h"

inline Problem layout_problem(std::string what) { return file_problem("", std::move(what)); }
