#include "converter/byte_buffer.h"

#include <algorithm>

uint8_t ByteBuffer::get() {
    if (position < size) return data[position++];
    return 0;
}

void ByteBuffer::put(uint8_t b) {
    if (position < size) {
        data[position++] = b;
        return;
    }
    if (position >= max_size) {
        overflowed = true;
        return;
    }
    // A seek may have left the position past the end: the gap becomes zero
    // bytes, as in a file written past its end, instead of a write outside
    // the storage.
    const uint16_t old_size = size;
    size = uint16_t(position + 1);
    if (data.size() < size) data.resize(size);
    std::fill(data.begin() + old_size, data.begin() + position, uint8_t(0));
    data[position++] = b;
}

int ByteBuffer::seek(int16_t n, int whence) {
    switch (whence) {
    case 0: position = uint16_t(n); return 0;
    case 1: position = uint16_t(position + n); return 0;
    case 2: position = uint16_t(size - n); return 0;
    default: return 1;
    }
}

void ByteBuffer::reset(const uint8_t* header, uint16_t h) {
    data.assign(h, 0);
    for (uint16_t i = 0; i < h && header; ++i) data[i] = header[i];
    size = position = h;
    overflowed = false;
}

void ByteBuffer::patch(uint16_t i, uint8_t b) {
    if (i < size) data[i] = b;
}

bool ByteBuffer::write_out(std::FILE* f) const {
    if (size == 0) return true;
    return std::fwrite(data.data(), 1, size, f) == size;
}

uint32_t swap_bytes(uint32_t value, int width) {
    if (width == 2) return ((value & 0xFF) << 8) | ((value >> 8) & 0xFF);
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}
