#pragma once
// What the extracting actions share around the files they write: the checks
// before any decoding and the reports that keep a file from being written.
#include <cstdint>
#include <optional>
#include <string>

#include "converter/report.h"
#include "formats/endian.h"

// An output file named before any work, so a file that cannot be written is
// reported by name instead of being silently lost after all the decoding.
struct OutputFile {
    std::string name;
    // A differing old file is first kept as name + ".bak" (the map files,
    // which hold the user's edits).
    bool keep_backup = false;
};
// Checks that the file can be written without creating or opening it: only a
// free name in a writable folder, or a regular file (or a link to one) that
// may be written, passes. Reports the error and returns false otherwise.
bool create_output(ActionReport& report, OutputFile& out);
// Writes the finished file in one atomic replace (nothing when written is
// false); before that keeps a differing old file as the backup when asked.
void finish_output(ActionReport& report, const OutputFile& out, const Bytes& bytes, bool written = true);

// When a decoder read past the end of the ROM, the file would carry zeros
// that are not in the ROM: reports it with the action's name (during, e.g.
// "theme extraction") and the ROM's size, and returns true; the file must
// not be written.
bool refuse_output_past_rom_end(ActionReport& report, size_t rom_size, std::optional<uint32_t> past_end,
                                const char* during, const std::string& name);
// A read past the end that produced no file: "the ROM ends before offset
// 0x..., read <during>".
void report_read_past_end(ActionReport& report, std::optional<uint32_t> past_end, const char* during);
void report_read_past_end(Console& con, std::optional<uint32_t> past_end, const char* during);

// A decoded stream cut off at 65535 bytes.
void report_cut_short(ActionReport& report, uint32_t offset);
void report_cut_short(Console& con, uint32_t offset);
