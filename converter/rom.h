#pragma once
// The ROM image, read whole into memory. All values in it are big-endian.
// A read past the end never touches memory outside the image: it yields 0
// bytes and records the first offset that was out of range, so the driver can
// report it once as an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/byte_buffer.h"
#include "formats/result.h"

struct Rom {
    std::string path;
    std::vector<uint8_t> bytes;
    bool read_past_end = false;
    uint32_t first_bad_offset = 0;

    uint8_t read_byte(uint32_t offset);
    uint16_t read_word(uint32_t offset);
    uint32_t read_pointer(uint32_t offset);
    // Reads the pointer P at table_pointer, then the width-byte (2 or 4)
    // big-endian entry at P + index * width.
    uint32_t indexed_pointer(uint32_t table_pointer, uint32_t index, int width);
    // Appends count ROM bytes starting at offset to the stream.
    void copy_into(ByteBuffer& out, uint32_t offset, uint32_t count);
    // Appends count 16-bit words with each word's two bytes swapped.
    void copy_words_swapped(ByteBuffer& out, uint32_t offset, uint32_t word_count);

    // Writes: grow the image when needed (the import extends the ROM).
    void write_byte(uint32_t offset, uint8_t value);
    void write_word(uint32_t offset, uint16_t value);
    void write_pointer(uint32_t offset, uint32_t value);
};

// The largest cartridge image the converter reads; a larger file is refused
// before any of it is read.
constexpr size_t rom_max_size = size_t(64) << 20;

// Reads the whole file into rom.bytes. The problem's message line is the
// error to print: "cannot open file "<path>"" when there is no such file or
// it cannot be opened for reading and writing (the converter may rewrite
// it), otherwise what the reader refused (a folder, FIFO, a file above
// 64 MiB, ...).
Status load_rom(Rom& rom, const std::string& path);
