#pragma once
// The ROM image, read whole into memory, and the reader every decoder and
// report reads it through. All values in it are big-endian.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/endian.h"
#include "formats/result.h"

struct Rom {
    std::string path;
    Bytes bytes;
};

// Reads of the image for one action or one decoder. A read past the end
// never touches memory outside the image: it yields 0 and past_end keeps the
// first offset that was out of range, for the owner of the reader to report
// (a file decoded from those zeros would pass them off as the ROM's).
struct RomReader {
    const Bytes& rom;
    std::optional<uint32_t> past_end;

    explicit RomReader(const Bytes& image) : rom(image) {}

    uint8_t byte(uint32_t offset);
    uint16_t word(uint32_t offset);
    uint32_t pointer(uint32_t offset);
    // Reads the pointer P at table_pointer, then the width-byte (2 or 4)
    // big-endian entry at P + index * width.
    uint32_t indexed_pointer(uint32_t table_pointer, uint32_t index, int width);
    // count bytes from offset on.
    Bytes copy(uint32_t offset, uint32_t count);
    // Takes over a decoder's finding when this reader has none yet.
    void note(std::optional<uint32_t> decoder_past_end);
};

// The largest cartridge image the converter reads; a larger file is refused
// before any of it is read.
constexpr size_t rom_max_size = size_t(64) << 20;

// Reads the whole file into rom.bytes. The problem's message line is the
// error to print: "cannot open file "<path>"" when there is no such file or
// it cannot be opened for reading (and, when for_writing, for writing too:
// the import rewrites it), otherwise what the reader refused (a folder,
// FIFO, a file above 64 MiB, ...).
Status load_rom(Rom& rom, const std::string& path, bool for_writing);
