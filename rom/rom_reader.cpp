/*
 * Reads big-endian values from a ROM image without failing on bad offsets, and loads an image from
 * disk. The wider reads all go through byte, which alone checks the bounds and keeps the first
 * overrun.
 */
#include "rom/rom_reader.h"

#include <cstdio>
#include <filesystem>

#include "formats/bytes.h"

uint8_t RomReader::byte(uint32_t offset) {
    if (offset < rom.size()) return rom[offset];
    if (!past_end) past_end = offset;
    return 0;
}

// Each byte is checked separately, so a word across the end keeps its high byte and gets a zero
// low byte.
uint16_t RomReader::word(uint32_t offset) { return uint16_t((byte(offset) << 8) | byte(offset + 1)); }

uint32_t RomReader::pointer(uint32_t offset) { return (uint32_t(word(offset)) << 16) | word(offset + 2); }

uint32_t RomReader::indexed_pointer(uint32_t table_pointer, uint32_t index, int width) {
    // The table's address is itself read from the ROM; index 3 with width 4 lands 12 bytes into
    // the table.
    const uint32_t p = pointer(table_pointer) + index * uint32_t(width);
    return width == 2 ? word(p) : pointer(p);
}

Bytes RomReader::copy(uint32_t offset, uint32_t count) {
    Bytes out(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = byte(offset + i);
    return out;
}

void RomReader::note(std::optional<uint32_t> decoder_past_end) {
    // An overrun already recorded wins over the decoder's.
    if (!past_end) past_end = decoder_past_end;
}

Status load_rom(Rom& rom, const std::string& path, bool for_writing) {
    const Problem cannot_open = file_problem("", "cannot open file \"" + path + "\"");
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link gets past this test to the
    // read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return cannot_open;
    Result<Bytes> image = read_whole_file(path, rom_max_size);
    if (!image) return image.problem();
    if (for_writing) {
        // Only a regular file gets here, so this open cannot block.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        if (!f) return cannot_open;
        std::fclose(f);
    }
    // rom is changed only after every check, so a failed load leaves it as it was.
    rom.path = path;
    rom.bytes = std::move(image.value());
    return done();
}
