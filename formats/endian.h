#pragma once
// Big- and little-endian values over byte vectors and raw byte pointers,
// written once for the whole suite. The ROM is big-endian throughout; the
// map file's header fields and the theme file's metatile words are
// little-endian.
//
// The vector forms never go past the vector: a read returns 0 for a missing
// byte, a put grows the vector (with zero bytes) to hold the value.
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Raw pointers: the caller guarantees the bytes are there.
inline uint16_t load_be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t load_be32(const uint8_t* p) { return (uint32_t(load_be16(p)) << 16) | load_be16(p + 2); }
inline uint16_t load_le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void store_be16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void store_be32(uint8_t* p, uint32_t v) {
    store_be16(p, uint16_t(v >> 16));
    store_be16(p + 2, uint16_t(v));
}
inline void store_le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

uint8_t get_u8(const Bytes& b, size_t at);
uint16_t get_le16(const Bytes& b, size_t at);
uint32_t get_le32(const Bytes& b, size_t at);
uint16_t get_be16(const Bytes& b, size_t at);
uint32_t get_be32(const Bytes& b, size_t at);
void put_le16(Bytes& b, size_t at, uint16_t v);
void put_le32(Bytes& b, size_t at, uint32_t v);
void put_be16(Bytes& b, size_t at, uint16_t v);
void put_be32(Bytes& b, size_t at, uint32_t v);
void append_le16(Bytes& b, uint16_t v);
void append_be16(Bytes& b, uint16_t v);
void append_be32(Bytes& b, uint32_t v);
