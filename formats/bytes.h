#pragma once
// Whole files of bytes: the one reader (with its size limit checked before a
// byte is read) and the one atomic replace, shared by every program.
#include <cstddef>
#include <cstdint>
#include <functional>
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
// stays) with data: written into a temporary file of its own, created
// exclusively with a short name in the same folder, and renamed over the
// target only when every byte is out, so a failed write never leaves a
// truncated file and nothing appears before it is complete. Only a regular
// file that may be written, or a free name in a folder that takes new files,
// is replaced: a folder, FIFO, socket, device or a link that leads nowhere is
// refused by name without being opened. The replaced file's permissions are
// kept; a new file gets the usual default ones.
Status write_file_atomic(const std::string& path, const Bytes& data);
// The same replace for a writer that wants a file name (a library that saves
// by name): write fills the temporary file, whose name ends in suffix (a
// library may choose the format by it), and returns false on any failure.
Status replace_file_with(const std::string& path, const char* suffix,
                         const std::function<bool(const std::string& temporary)>& write);
// The checks of the replace alone, made before any work so that an output
// that cannot be written is reported first; nothing is created or opened.
Status check_output(const std::string& path);
// Whether the system refused the file (its trouble is permission) rather
// than something else standing at the name (a FIFO, a folder, ...).
bool is_permission_problem(const Problem& p);
// Whether anything stands at the name (a link that leads nowhere included),
// asked of the file system without opening it.
bool output_exists(const std::string& path);
// Renames from to to, replacing a file of that name, on every system.
bool rename_over(const char* from, const char* to);
