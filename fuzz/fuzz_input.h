#pragma once
// Splitting one fuzz input into the values a target needs: fixed fields are
// taken from the front, what is left is the data. Missing bytes read as 0, so
// every input, however short, is a valid case.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "converter/console.h"
#include "rom/rom_reader.h"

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
// the sample cartridge's own.
constexpr uint32_t fuzz_rom_base_limit = 0x200000;

// A ROM image of base zero bytes followed by the rest of the input. The image
// is one buffer kept from input to input: only the bytes the last window
// wrote are cleared, so the zero bytes cost nothing after the first input and
// a run is as fast at 2 MiB as at 0. What lies past the image's end in the
// buffer is poisoned, so a read there is reported like one past an allocation;
// only the bytes whose state changes are poisoned or unpoisoned, since
// unpoisoning megabytes makes AddressSanitizer give their shadow pages back.
inline const std::vector<uint8_t>& fuzz_rom(uint32_t base, FuzzInput& in) {
    static std::vector<uint8_t> rom;
    static size_t window_start = 0;  // where the last window's bytes begin
    std::fill(rom.begin() + long(window_start), rom.end(), 0);
    window_start = base % fuzz_rom_base_limit;
    const size_t old_size = rom.size(), size = window_start + in.size;
    if (size > rom.capacity()) {
        ASAN_UNPOISON_MEMORY_REGION(rom.data(), rom.capacity());  // the buffer goes back to the heap
        rom.reserve(size);
        rom.resize(size);
        ASAN_POISON_MEMORY_REGION(rom.data() + size, rom.capacity() - size);
    } else if (size > old_size) {
        ASAN_UNPOISON_MEMORY_REGION(rom.data() + old_size, size - old_size);
        rom.resize(size);
    } else {
        rom.resize(size);
        ASAN_POISON_MEMORY_REGION(rom.data() + size, old_size - size);
    }
    std::copy(in.data, in.data + in.size, rom.begin() + long(window_start));
    in.data += in.size;
    in.size = 0;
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
