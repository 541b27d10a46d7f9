#pragma once
// Little- and big-endian field access over byte vectors, shared by the
// file-format readers and writers. Reads never go past the vector: the
// callers check sizes first, and these return 0 for a missing byte.
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

uint16_t get_le16(const Bytes& b, size_t at);
uint32_t get_le32(const Bytes& b, size_t at);
uint16_t get_be16(const Bytes& b, size_t at);
void put_le16(Bytes& b, size_t at, uint16_t v);
void put_le32(Bytes& b, size_t at, uint32_t v);
void append_le16(Bytes& b, uint16_t v);
void append_be16(Bytes& b, uint16_t v);

// Whole-file helpers. write_file_atomic writes next to the target under a
// temporary name and renames it over the target only when every byte is out,
// so a failed write never leaves a truncated file. A link is followed (the
// file behind it is replaced, the link kept) and the replaced file's
// permissions are kept.
bool read_file(const char* path, Bytes& out);
bool write_file_atomic(const char* path, const Bytes& data);
