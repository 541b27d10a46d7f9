/*
 * Reads and writes 16- and 32-bit values in byte vectors; wider reads are built from narrower
 * ones, so the bounds check in get_u8 covers them all.
 */
#include "formats/endian.h"

uint8_t get_u8(const Bytes& b, size_t at) { return at < b.size() ? b[at] : 0; }

// A value cut off by the end keeps the bytes present: for the single byte 0x34 this gives 0x0034,
// get_be16 0x3400.
uint16_t get_le16(const Bytes& b, size_t at) { return uint16_t(get_u8(b, at) | (get_u8(b, at + 1) << 8)); }

uint32_t get_le32(const Bytes& b, size_t at) {
    return uint32_t(get_le16(b, at)) | (uint32_t(get_le16(b, at + 2)) << 16);
}

uint16_t get_be16(const Bytes& b, size_t at) { return uint16_t((get_u8(b, at) << 8) | get_u8(b, at + 1)); }

uint32_t get_be32(const Bytes& b, size_t at) {
    return (uint32_t(get_be16(b, at)) << 16) | get_be16(b, at + 2);
}

static void make_room(Bytes& b, size_t at, size_t n) {
    // Must run before &b[at] is taken, as resize may move the storage. It never shrinks b.
    if (b.size() < at + n) b.resize(at + n, 0);
}

void put_le16(Bytes& b, size_t at, uint16_t v) {
    make_room(b, at, 2);
    store_le16(&b[at], v);
}

void put_le32(Bytes& b, size_t at, uint32_t v) {
    put_le16(b, at, uint16_t(v));
    put_le16(b, at + 2, uint16_t(v >> 16));
}

void put_be16(Bytes& b, size_t at, uint16_t v) {
    make_room(b, at, 2);
    store_be16(&b[at], v);
}

void put_be32(Bytes& b, size_t at, uint32_t v) {
    make_room(b, at, 4);
    store_be32(&b[at], v);
}

void append_le16(Bytes& b, uint16_t v) { put_le16(b, b.size(), v); }
void append_be16(Bytes& b, uint16_t v) { put_be16(b, b.size(), v); }
void append_be32(Bytes& b, uint32_t v) { put_be32(b, b.size(), v); }
