#pragma once
// The region clipboard kept in a file of its own, "tessrin.clip" beside
// tessrin.dat, so that a copy in one map (or one run) can be pasted in
// another. The file is written whole and atomically on every copy or cut and
// read on paste; every size and value in it is checked before it is used.
//
// Layout (multi-byte values little-endian):
//   0  4  magic "ZCLP"
//   4  1  version, 2 (version 1, written by editors before 1.1, is read too)
//   5  1  the theme of the map the squares were copied from: 0x80 + theme,
//         or 0 when unknown (always 0 in version 1)
//   6  2  columns, 1 to 5100 (255 screens of 20)
//   8  2  rows, 1 to 882 (63 screens of 14); columns x rows at most 65535
//  10  2  enemy records, 0 to 255
//  12     tiles: columns x rows bytes, row by row
//         block entries: 5 bytes per square (type byte 0, or 0x80 and above)
//         enemy records: 8 bytes each, as the map file holds them
#include <cstdint>
#include <string>

#include "formats/bytes.h"
#include "formats/result.h"

constexpr const char* CLIP_FILE_NAME = "tessrin.clip";
constexpr char CLIP_MAGIC[4] = {'Z', 'C', 'L', 'P'};
constexpr uint8_t CLIP_VERSION = 2;
constexpr uint8_t CLIP_OLD_VERSION = 1;  // the same layout with byte 5 always 0
constexpr uint8_t CLIP_THEME_KNOWN = 0x80;
constexpr size_t CLIP_HEADER_SIZE = 12;
constexpr int CLIP_MAX_COLUMNS = 255 * 20;
constexpr int CLIP_MAX_ROWS = 63 * 14;
constexpr size_t CLIP_MAX_SQUARES = 65535;
constexpr size_t CLIP_MAX_ENEMIES = 255;
constexpr size_t CLIP_BLOCK_BYTES = 5;
constexpr size_t CLIP_ENEMY_BYTES = 8;
constexpr size_t CLIP_MAX_FILE_SIZE =
    CLIP_HEADER_SIZE + CLIP_MAX_SQUARES * (1 + CLIP_BLOCK_BYTES) + CLIP_MAX_ENEMIES * CLIP_ENEMY_BYTES;

// What the clipboard holds: a rectangle of squares and the enemies in it.
struct ClipData {
    int columns = 0;
    int rows = 0;
    int theme = -1;  // the theme (0 to 15) the tiles were copied under; -1 unknown
    Bytes tiles;    // columns x rows
    Bytes blocks;   // columns x rows x 5
    Bytes enemies;  // 8 bytes per enemy record
};

// The file's path: the executable folder (with its separator) + the name.
std::string clip_file_path(const std::string& exe_folder);

// The file's bytes; refuses (with the reason) what the reader would refuse.
Result<Bytes> encode_clip(const ClipData& clip);

enum class ClipReadStatus {
    ok,
    absent,         // no file: nothing was copied into it yet
    unreadable,     // something stands at the name that cannot be read
    foreign,        // not a clipboard file
    other_version,  // a clipboard file of another version
    damaged,        // a clipboard file whose sizes or values are wrong
};

struct ClipRead {
    ClipReadStatus status = ClipReadStatus::absent;
    ClipData data;    // only when status is ok
    Problem problem;  // the reason, naming the file, when status is not ok
};

// Checks and takes apart the bytes of a clipboard file; name names it in the
// problem.
ClipRead decode_clip(const Bytes& bytes, const std::string& name);
// Reads and checks the file; a file above the largest clipboard is refused
// before it is read.
ClipRead read_clip_file(const std::string& path);
// Writes the file in one atomic replace: a failed write leaves the old file.
Status write_clip_file(const std::string& path, const ClipData& clip);

// Message-line texts: why a clipboard file was not used ("" for ok and
// absent), and that a copy stayed within the run.
std::string clip_read_message(ClipReadStatus status);
std::string clip_write_failed_message();
