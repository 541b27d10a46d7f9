/*
 * Converts enemy layouts between their ROM form and a section holding six art bytes, a count and
 * the records. Decoding checks the header's end word and the start marker before it puts anything
 * into the run's buffer. Encoding checks the section's length and returns either the bytes or a
 * problem text.
 */
#include "converter/enemy_codec.h"

bool decode_enemy_layout(Run& run, uint32_t offset) {
    Rom& rom = run.rom;
    uint32_t data = rom.read_pointer(offset);
    uint8_t art_load[8];
    for (uint32_t i = 0; i < 8; ++i) art_load[i] = rom.read_byte(offset + 8 + i);
    uint16_t end_mark = uint16_t(art_load[6] << 8 | art_load[7]);
    if (end_mark != enemy_header_end) {
        run.con.error("End of enemy header not found. (art_load[3] = 0x%04X)", end_mark);
        return false;
    }
    uint8_t marker = rom.read_byte(data);
    uint8_t count = rom.read_byte(data + 1);
    // The mask ignores the top bit, so 0x80 and 0x00 pass while 0x81 leaves 0x01 and fails.
    if (marker & 0x7F) {
        run.con.error("Expected 0x80 or 0x00 to start enemy layout data. (i = 0x%02X)", marker);
        return false;
    }
    for (int i = 0; i < 6; ++i) run.buf.put(art_load[i]);
    run.buf.put(count);
    uint32_t at = data + 2;
    for (uint32_t k = 0; k < count; ++k, at += enemy_record_size) {
        run.buf.put(rom.read_byte(at));
        run.buf.put(rom.read_byte(at + 1));
        // The game's two long parameter forms become their short ones.
        uint16_t param = rom.read_word(at + 2);
        // The encoder copies records unchanged, so a 0x0014 decoded here goes back as 0x0002.
        if (param == 0x0014) param = 0x0002;
        else if (param == 0x0015) param = 0x0001;
        run.buf.put(uint8_t(param >> 8));
        run.buf.put(uint8_t(param));
        for (uint32_t i = 4; i < enemy_record_size; ++i) run.buf.put(rom.read_byte(at + i));
    }
    return true;
}

EncodedLayout encode_enemy_layout(const std::vector<uint8_t>& section) {
    EncodedLayout r;
    if (section.size() < enemy_header_size) {
        r.problem = "enemy layout of " + std::to_string(section.size()) + " bytes, at least " +
                    std::to_string(enemy_header_size) + " expected";
        return r;
    }
    uint8_t count = section[6];
    size_t needed = enemy_header_size + size_t(count) * enemy_record_size;
    if (section.size() < needed) {
        r.problem = "enemy layout of " + std::to_string(section.size()) + " bytes is too short for " +
                    std::to_string(count) + " enemies (" + std::to_string(needed) + " bytes)";
        return r;
    }
    // Bytes 0 to 7 stay zero, the data pointer the decoder reads at offset 0 among them; the art
    // bytes and end word follow at 8 and 14.
    r.bytes.assign(enemy_rom_header_size, 0);
    for (size_t i = 0; i < 6; ++i) r.bytes[8 + i] = section[i];
    r.bytes[14] = uint8_t(enemy_header_end >> 8);
    r.bytes[15] = uint8_t(enemy_header_end);
    r.bytes.push_back(enemy_start_marker);
    r.bytes.push_back(count);
    // Bytes after the counted records are accepted but not copied.
    r.bytes.insert(r.bytes.end(), section.begin() + long(enemy_header_size), section.begin() + long(needed));
    return r;
}
