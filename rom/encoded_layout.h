#pragma once
// What a layout encoder hands back to the import: the ROM bytes, or the
// reason the layout cannot be stored (the caller adds the map's file name).
#include <cstdint>
#include <string>
#include <vector>

struct EncodedLayout {
    std::vector<uint8_t> bytes;
    std::string problem;  // empty when the bytes are good

    bool ok() const { return problem.empty(); }
};
