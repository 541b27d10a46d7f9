/*
 * Translates a map's enemies between their ROM form and the map file's section. Decoding checks
 * the end mark and then the start marker before it takes records, so a finding leaves the section
 * empty, while reads past the ROM's end give zeros and show only in past_end. Encoding yields a
 * block whose data pointer is still 0; place_enemy_layout fills it in once the block's ROM offset
 * is known.
 */
#include "rom/enemy_codec.h"

#include <string>

#include "rom/rom_reader.h"

DecodedEnemies decode_enemy_layout(const Bytes& rom, uint32_t offset) {
    DecodedEnemies d;
    RomReader in(rom);
    const uint32_t data = in.pointer(offset);
    const Bytes art_load = in.copy(offset + 8, 8);
    // The copy holds 8 bytes even past the ROM's end, so index 6 (header byte 14) exists.
    const uint16_t end_mark = load_be16(&art_load[6]);
    if (end_mark != enemy_header_end) {
        d.finding = EnemyFinding{EnemyFinding::no_header_end, end_mark};
    } else {
        const uint8_t marker = in.byte(data);
        const uint8_t count = in.byte(data + 1);
        // Bit 7 is masked off: 0x80 and 0x00 pass, 0x81 does not.
        if (marker & 0x7F) {
            d.finding = EnemyFinding{EnemyFinding::bad_start_marker, marker};
        } else {
            d.section.assign(art_load.begin(), art_load.begin() + 6);
            d.section.push_back(count);
            uint32_t at = data + 2;
            for (uint32_t k = 0; k < count; ++k, at += enemy_record_size) {
                d.section.push_back(in.byte(at));
                d.section.push_back(in.byte(at + 1));
                // The game's two long parameter forms become their short ones.
                uint16_t param = in.word(at + 2);
                // Encoding does not undo this: a record read with 0x0014 is written back with
                // 0x0002.
                if (param == 0x0014) param = 0x0002;
                else if (param == 0x0015) param = 0x0001;
                append_be16(d.section, param);
                for (uint32_t i = 4; i < enemy_record_size; ++i) d.section.push_back(in.byte(at + i));
            }
            // Marker and count add 2, so three enemies give 26.
            d.consumed = at - data;
        }
    }
    d.past_end = in.past_end;
    return d;
}

Result<Bytes> encode_enemy_layout(const std::vector<uint8_t>& section) {
    Bytes r;
    if (section.size() < enemy_header_size) {
        return layout_problem("enemy layout of " + std::to_string(section.size()) + " bytes, at least " +
                    std::to_string(enemy_header_size) + " expected");
    }
    uint8_t count = section[6];
    // Three enemies need 7 + 3 x 8 = 31 bytes; bytes after those are ignored.
    size_t needed = enemy_header_size + size_t(count) * enemy_record_size;
    if (section.size() < needed) {
        return layout_problem("enemy layout of " + std::to_string(section.size()) + " bytes is too short for " +
                    std::to_string(count) + " enemies (" + std::to_string(needed) + " bytes)");
    }
    r.assign(enemy_rom_header_size, 0);
    for (size_t i = 0; i < 6; ++i) r[8 + i] = section[i];
    r[14] = uint8_t(enemy_header_end >> 8);
    r[15] = uint8_t(enemy_header_end);
    r.push_back(enemy_start_marker);
    r.push_back(count);
    r.insert(r.end(), section.begin() + long(enemy_header_size), section.begin() + long(needed));
    return r;
}

void place_enemy_layout(Bytes& layout, uint32_t at) {
    if (layout.size() >= 4) store_be32(layout.data(), at + enemy_rom_header_size);
}
