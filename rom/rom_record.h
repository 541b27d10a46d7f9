#pragma once
// The record that romsmith -all leaves in the folder it fills: which ROM the
// folder came from, so that the editor's play-test copies that very ROM and
// can tell when it has changed since. A two-line text file:
//   checksum 1A2B
//   path /home/me/zorvan.bin
// the cartridge checksum of the ROM as read (4 upper-case hex digits) and its
// absolute path, each line ended by a line feed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"

constexpr const char* rom_record_name = "rom.txt";
// Two lines of text; a larger file is not this one.
constexpr size_t rom_record_max_size = 65536;

struct RomRecord {
    std::string rom_path;  // absolute
    uint16_t checksum = 0;  // cartridge_checksum of the ROM's bytes
};

// The record of the ROM read from rom_path (made absolute from the current
// folder) whose bytes are rom.
RomRecord rom_record_of(const std::string& rom_path, const Bytes& rom);

// The file's text, and its reading. The problem names the file (as given in
// file) and says what is wrong; every text it refuses is damaged: a first
// line that is not "checksum" and exactly 4 hex digits, a missing or wrong
// "path" line, a path that is not absolute, or more lines after it.
Bytes rom_record_text(const RomRecord& record);
Result<RomRecord> parse_rom_record(const Bytes& text, const std::string& file);

// folder + rom_record_name: written in one atomic replace, and read back. A
// path that cannot be recorded (a line feed in it) is refused by name.
std::string rom_record_path(const std::string& folder);
Status write_rom_record(const std::string& folder, const RomRecord& record);

// Why a folder's record could not be had, for a caller that words its own
// message by the kind (the editor's play-test) instead of by the text.
enum class RomRecordTrouble {
    none,
    missing,     // no file of that name ("no such file")
    unreadable,  // something stands there that cannot be read (a folder, a link to nothing, no permission)
    damaged,     // read, but not the two lines -all writes
};

// A record read from a folder, or the kind of trouble and the problem that
// names the file and says what is wrong.
struct RomRecordRead {
    RomRecordTrouble trouble = RomRecordTrouble::none;
    RomRecord record;  // when ok()
    Problem problem;   // when not ok()

    bool ok() const { return trouble == RomRecordTrouble::none; }
    explicit operator bool() const { return ok(); }
    const RomRecord& value() const { return record; }
    // The problem's message line, "" when ok().
    std::string message() const;
};

// Reads folder's record (the current folder when folder is "").
RomRecordRead read_rom_record(const std::string& folder);
