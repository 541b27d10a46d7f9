/*
 * Builds a cartridge image in memory for tests, piece by piece. Every write ends in put_byte,
 * which grows the image as needed, and words and pointers are stored high byte first. Headers fill
 * consecutive slots while names and streams follow a data cursor; the tables are then pointed at
 * where each piece landed.
 */
#include "tests/support/rom_image.h"

#include "converter/import.h"
#include "formats/bytes.h"
#include "rom/compression.h"

RomImage::RomImage(uint32_t size) : bytes(size, 0) {
    // A Mega Drive header and the program's references to the game's own
    // level data, as in the game's cartridge.
    put_bytes(0x100, {'S', 'E', 'G', 'A'});
    // Keeps each reference's distance from its base: a patch value of import_base + 0x40 is
    // written as level_data_base + 0x40.
    for (const PointerPatch& p : import_pointer_patches) put_pointer(p.offset, level_data_base + (p.value - import_base));
    put_pointer(level_order_pointer_offset, level_order_at);
    // An absent map's header: the two theme copies disagree.
    put_byte(absent_header_at + 2, 0x00);
    put_byte(absent_header_at + 3, 0x0F);
    // Every map starts out absent, until set_map redirects its entry. Entries are two-byte offsets
    // from level_data_base, so map 3 has its entry at map_pointers_offset + 6.
    for (int m = 0; m < map_count; ++m)
        put_word(map_pointers_offset + 2u * uint32_t(m), uint16_t(absent_header_at - level_data_base));
}

void RomImage::put_byte(uint32_t at, uint8_t v) {
    if (at >= bytes.size()) bytes.resize(size_t(at) + 1, 0);
    bytes[at] = v;
}

void RomImage::put_word(uint32_t at, uint16_t v) {
    put_byte(at, uint8_t(v >> 8));
    put_byte(at + 1, uint8_t(v));
}

void RomImage::put_pointer(uint32_t at, uint32_t v) {
    put_word(at, uint16_t(v >> 16));
    put_word(at + 2, uint16_t(v));
}

void RomImage::put_bytes(uint32_t at, const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i) put_byte(at + uint32_t(i), data[i]);
}

uint16_t RomImage::word_at(uint32_t at) const { return uint16_t((byte_at(at) << 8) | byte_at(at + 1)); }

uint32_t RomImage::pointer_at(uint32_t at) const { return (uint32_t(word_at(at)) << 16) | word_at(at + 2); }

uint32_t RomImage::append_data(const std::vector<uint8_t>& data) {
    uint32_t at = data_cursor;
    put_bytes(at, data);
    // Rounds up to an even address, since the 68000 reads words only there: 3 bytes at 0x1000 move
    // the cursor to 0x1004. The resize below makes the padding byte part of the image.
    data_cursor = (at + uint32_t(data.size()) + 1) & ~1u;
    if (data_cursor > bytes.size()) bytes.resize(data_cursor, 0);
    return at;
}

uint32_t RomImage::append_stream(const std::vector<uint8_t>& raw) { return append_data(compress(raw)); }

// Each call takes a new slot, even for a map set before; the table then points to the newest
// header and the old one stays unused. The header's offset from level_data_base must fit in 16
// bits.
uint32_t RomImage::set_map(uint8_t map, const LevelHeader& header) {
    uint32_t at = first_header_at + level_header_size * uint32_t(headers_placed++);
    auto raw = level_header_bytes(header);
    put_bytes(at, std::vector<uint8_t>(raw.begin(), raw.end()));
    put_word(map_pointers_offset + 2u * map, uint16_t(at - level_data_base));
    return at;
}

void RomImage::set_level_map(uint8_t level, uint8_t map) { put_byte(level_order_at + level, map); }

// The cast keeps the bit pattern, so -1 is stored as 0xFFFF.
void RomImage::set_named_level_count(int16_t count) { put_word(named_level_count_offset, uint16_t(count)); }

// Fills only the entry's first four bytes, with the address of the appended name, and byte 9; the
// bytes between keep their values.
static void put_name_entry(RomImage& rom, uint32_t entry, const std::vector<uint8_t>& encoded, int8_t numerals) {
    rom.put_pointer(entry, rom.append_data(encoded));
    rom.put_byte(entry + 9, uint8_t(numerals));
}

void RomImage::set_level_name(uint8_t level, const std::vector<uint8_t>& encoded, int8_t numerals) {
    put_name_entry(*this, level_name_entries_offset + level_name_entry_size * level, encoded, numerals);
}

void RomImage::set_shared_level_name(const std::vector<uint8_t>& encoded, int8_t numerals) {
    put_name_entry(*this, shared_level_name_entry_offset, encoded, numerals);
}

void RomImage::set_bonuses(uint8_t level, uint8_t path_thousands, uint8_t speed_seconds) {
    put_byte(path_bonus_offset + level, path_thousands);
    put_byte(speed_bonus_offset + level, speed_seconds);
}

bool RomImage::save(const std::string& path) const { return bool(write_file_atomic(path, bytes)); }

// Both attribute bytes get the same theme, as a present map needs; differing copies are how the
// image marks an absent one.
LevelHeader make_level_header(uint8_t width, uint8_t height, uint8_t theme) {
    LevelHeader h;
    h.width = width;
    h.height = height;
    h.attributes[0] = theme;
    h.attributes[1] = theme;
    h.grid_size = uint16_t(h.grid_squares());
    return h;
}
