#pragma once
// Whole files of bytes: the one reader (with its size limit checked before a
// byte is read) and the one atomic replace, shared by every program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"

constexpr size_t no_size_limit = SIZE_MAX;

// Reads the file whole. Only a regular file, or a link to one, is read: a
// folder, FIFO, device or a link that leads nowhere is refused by name
// without opening it for a read that could block. A file above max_size
// bytes is refused before any of it is read. The problem names the file.
Result<Bytes> read_whole_file(const std::string& path, size_t max_size);
// read_whole_file without a size limit, for callers that only need to know
// whether the file could be read.
bool read_file(const char* path, Bytes& out);

// Replaces the file the name leads to (the file behind a link; the link
// stays) with data: written next to it under a temporary name and renamed
// over it only when every byte is out, so a failed write never leaves a
// truncated file. The replaced file's permissions are kept; a new file gets
// the usual default ones.
Status write_file_atomic(const std::string& path, const Bytes& data);
// Renames from to to, replacing a file of that name, on every system.
bool rename_over(const char* from, const char* to);
