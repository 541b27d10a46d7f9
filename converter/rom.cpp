/*
 * Gives bounds-checked big-endian access to the ROM image. Wider reads and writes are built from
 * read_byte and write_byte, which alone handle the image's end.
 */
#include "converter/rom.h"

#include <cstdio>
#include <filesystem>

#include "formats/bytes.h"

uint8_t Rom::read_byte(uint32_t offset) {
    if (offset < bytes.size()) return bytes[offset];
    // Later bad reads leave the first offset in place until load_rom clears the flag.
    if (!read_past_end) {
        read_past_end = true;
        first_bad_offset = offset;
    }
    return 0;
}

uint16_t Rom::read_word(uint32_t offset) {
    return uint16_t((read_byte(offset) << 8) | read_byte(offset + 1));
}

uint32_t Rom::read_pointer(uint32_t offset) {
    return (uint32_t(read_word(offset)) << 16) | read_word(offset + 2);
}

// If the pointer read is 0x2000, index 3 with width 2 reads the word at 0x2006. A width other than
// 2 reads four bytes.
uint32_t Rom::indexed_pointer(uint32_t table_pointer, uint32_t index, int width) {
    uint32_t p = read_pointer(table_pointer) + index * uint32_t(width);
    return width == 2 ? read_word(p) : read_pointer(p);
}

void Rom::copy_into(ByteBuffer& out, uint32_t offset, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) out.put(read_byte(offset + i));
}

void Rom::copy_words_swapped(ByteBuffer& out, uint32_t offset, uint32_t word_count) {
    for (uint32_t i = 0; i < word_count; ++i) {
        uint32_t at = offset + 2 * i;
        // Read before its partner so that a bad read records the lower offset first.
        uint8_t first = read_byte(at);
        out.put(read_byte(at + 1));
        out.put(first);
    }
}

void Rom::write_byte(uint32_t offset, uint8_t value) {
    // The gap is filled with 0xFF: writing at 0x105 in a 0x100-byte image leaves 0x100 to 0x104 as
    // 0xFF.
    if (offset >= bytes.size()) bytes.resize(size_t(offset) + 1, 0xFF);
    bytes[offset] = value;
}

void Rom::write_word(uint32_t offset, uint16_t value) {
    write_byte(offset, uint8_t(value >> 8));
    write_byte(offset + 1, uint8_t(value));
}

void Rom::write_pointer(uint32_t offset, uint32_t value) {
    write_word(offset, uint16_t(value >> 16));
    write_word(offset + 2, uint16_t(value));
}

Status load_rom(Rom& rom, const std::string& path) {
    const Problem cannot_open = file_problem("", "cannot open file \"" + path + "\"");
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return cannot_open;
    Result<Bytes> image = read_whole_file(path, rom_max_size);
    if (!image) return image.problem();
    // Only a regular file gets here, so this open cannot block.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return cannot_open;
    std::fclose(f);
    // rom changes only after every check has passed, so a failed load keeps the previous image and
    // path.
    rom.path = path;
    rom.bytes = std::move(image.value());
    rom.read_past_end = false;
    return done();
}
