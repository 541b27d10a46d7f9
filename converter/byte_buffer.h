#pragma once
// The converter's in-memory output stream. Every file the converter writes is
// built here and written out whole; the decompressor also reads its history
// back from it. Position and size are 16-bit, so a stream holds at most 65535
// bytes: a put beyond that is refused and remembered in `overflowed` instead
// of wrapping round onto the start of the stream.
#include <cstdint>
#include <cstdio>
#include <vector>

struct ByteBuffer {
    std::vector<uint8_t> data;
    uint16_t position = 0;
    uint16_t size = 0;
    bool overflowed = false;

    static constexpr uint32_t max_size = 0xFFFF;

    // Next byte at the position, or 0 (position unchanged) at or past the end.
    uint8_t get();
    // Overwrites the byte at the position, or appends at the end (a position
    // past the end first extends the stream with zero bytes up to it).
    void put(uint8_t b);
    // whence 0: from start, 1: from position, 2: back from the end.
    // Returns 1 (and changes nothing) for any other whence.
    int seek(int16_t n, int whence);
    // Empties the stream and fills it with a file header of h bytes.
    void reset(const uint8_t* header = nullptr, uint16_t h = 0);
    // Overwrites byte i (below size); position and size unchanged.
    void patch(uint16_t i, uint8_t b);
    // Writes data[0 .. size-1]; false when the file refused any byte.
    bool write_out(std::FILE* f) const;

    std::vector<uint8_t> bytes() const { return {data.begin(), data.begin() + size}; }
};

// Reverses the byte order of a 2-byte (width 2) or 4-byte (width 4) value.
uint32_t swap_bytes(uint32_t value, int width);
