#pragma once
// The state of one converter run: the console, the ROM image and what the
// run was asked to do. Created in main and passed by reference to every action.
#include <cstdint>
#include <string>

#include "converter/console.h"
#include "rom/rom_reader.h"

struct Settings {
    uint8_t level = 0xFF;
    uint8_t map = 0xFF;
    uint8_t theme = 0xFF;
    uint8_t block_filter = 0xFF;
    int32_t decompress_address = -1;
    uint8_t resource = 0;
    uint8_t import = 0;
    uint8_t all = 0;
    uint8_t levels = 0;
};

struct Run {
    Console con;
    Rom rom;
    Settings settings;
    std::string level_name;
    // Which of the 126 maps (0x00-0x7D) the ROM holds; built before any action.
    bool map_present[126] = {};
};
