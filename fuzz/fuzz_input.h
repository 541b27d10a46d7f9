#pragma once
// Splitting one fuzz input into the values a target needs: fixed fields are
// taken from the front, what is left is the data. Missing bytes read as 0, so
// every input, however short, is a valid case.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "converter/console.h"
#include "converter/rom.h"

struct FuzzInput {
    const uint8_t* data;
    size_t size;

    uint8_t u8() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    uint16_t u16() { return uint16_t((u8() << 8) | u8()); }
    uint32_t u32() { return (uint32_t(u16()) << 16) | u16(); }
    std::vector<uint8_t> rest() {
        std::vector<uint8_t> all(data, data + size);
        data += size;
        size = 0;
        return all;
    }
};

// Where a fuzzed ROM window may start: the data of an input is placed at this
// many zero bytes from the start of the image, so pointers inside it can be
// the sample cartridge's own. Kept below 2 MiB to keep each run cheap.
constexpr uint32_t fuzz_rom_base_limit = 0x200000;

// A ROM image of base zero bytes followed by the rest of the input.
inline std::vector<uint8_t> fuzz_rom(uint32_t base, FuzzInput& in) {
    std::vector<uint8_t> rom(base % fuzz_rom_base_limit, 0);
    const std::vector<uint8_t> window = in.rest();
    rom.insert(rom.end(), window.begin(), window.end());
    return rom;
}

// A console that prints into nothing and whose pause returns at once.
inline Console quiet_console() {
    static std::FILE* sink = std::fopen("/dev/null", "r+");
    Console con;
    con.out = sink;
    con.in = sink;
    return con;
}
