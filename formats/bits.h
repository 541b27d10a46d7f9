#pragma once
// Bit streams, most significant bit of each byte first: the reader of the
// game's flag and block streams and the writer that builds them.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "formats/endian.h"

class BitReader {
public:
    // Reads the bits of data from byte `start` on.
    BitReader(const Bytes& data, uint64_t start) : data_(data), start_(start) {}

    // The next n bits (n up to 32) as a number, first bit highest. A bit past
    // the end of the data reads as 0 and is remembered (overran()).
    uint32_t read(unsigned n);
    // The offset of the byte that holds the next bit.
    uint64_t byte_offset() const { return start_ + bit_ / 8; }
    uint64_t bits_read() const { return bit_; }
    bool overran() const { return overran_; }
    // The first offset past the end that a read needed (valid when overran()).
    uint64_t first_missing() const { return first_missing_; }

private:
    const Bytes& data_;
    uint64_t start_;
    uint64_t bit_ = 0;
    bool overran_ = false;
    uint64_t first_missing_ = 0;
};

class BitWriter {
public:
    // Appends the low n bits (n up to 32) of value, highest first.
    void put(uint32_t value, unsigned n);
    uint64_t bit_count() const { return bits_; }
    // The bytes so far; the unused low bits of the last byte are 0.
    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
    uint64_t bits_ = 0;
};
