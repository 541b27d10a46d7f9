#pragma once
// A map's enemies: in the ROM a 16-byte enemy header (data pointer, four
// unused bytes, three art_load words, the end mark 0x7D00) and the enemy data
// (start marker, count, 8-byte records); in the map file the art_load words,
// the count and the records.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/endian.h"
#include "formats/map_file.h"
#include "rom/encoded_layout.h"

// The map file's enemy section (enemy_header_size = 7 bytes before the
// records, enemy_record_size) comes with the map file format.
constexpr uint32_t enemy_rom_header_size = 16;
constexpr uint16_t enemy_header_end = 0x7D00;
constexpr uint8_t enemy_start_marker = 0x80;

// Why the enemies could not be read: the header's last word is not the end
// mark, or the enemy data does not start with 0x80 or 0x00. value is the word
// or the byte found.
struct EnemyFinding {
    enum Kind { no_header_end, bad_start_marker };
    Kind kind = no_header_end;
    uint16_t value = 0;
};

struct DecodedEnemies {
    Bytes section;         // the map file's enemy section; empty after a finding
    uint32_t consumed = 0; // bytes of the enemy data read (start marker, count, records)
    std::optional<EnemyFinding> finding;
    std::optional<uint32_t> past_end;  // the first offset past the ROM's end that was needed
};

// The map file's enemy section for the enemy header at offset. Prints nothing.
DecodedEnemies decode_enemy_layout(const Bytes& rom, uint32_t offset);

// The ROM block for a map file's enemy section: the 16-byte header with its
// first four bytes (the data pointer) left 0, then marker 0x80, the count and
// the records: 18 + 8 n bytes. A section too short for its count is refused.
Result<Bytes> encode_enemy_layout(const std::vector<uint8_t>& section);
// Points an encoded layout's header at its enemy data, for a layout placed
// at ROM offset `at` (the data follows the 16-byte header).
void place_enemy_layout(Bytes& layout, uint32_t at);
