/*
 * Gathers one level's name, bonuses, map and header by following the game's tables, and compares
 * two ROM images level by level. All reads of an entry share one RomReader, so its past_end covers
 * the whole chain.
 */
#include "rom/level_entry.h"

#include "rom/cartridge.h"
#include "rom/layout.h"

LevelEntry read_level_entry(const Bytes& image, uint8_t level) {
    RomReader rom(image);
    LevelEntry e;
    e.level = level;
    const int16_t named = int16_t(rom.word(named_level_count_offset));
    // The count is signed, so a negative one leaves every level with the shared name entry.
    e.has_name = level < named;
    const uint32_t entry =
        e.has_name ? level_name_entries_offset + level_name_entry_size * level : shared_level_name_entry_offset;
    e.name_at = rom.pointer(entry);
    const int8_t numerals = int8_t(rom.byte(entry + 9));
    e.name = decode_level_name(rom, e.name_at, numerals, &e.name_ended);
    e.path_bonus = rom.byte(path_bonus_offset + level);
    e.speed_bonus = rom.byte(speed_bonus_offset + level);
    const uint32_t order = rom.pointer(played_level_data_base(rom.rom) + 4);
    e.map = rom.byte(order + level);
    e.header = load_level_header(rom, e.map);
    // The same rule as the map-present table.
    const LevelHeader& h = e.header;
    // The range test comes first because the level order can hold any byte, 0xFF included.
    e.map_present = e.map < map_count && (h.attributes[0] & 0x0F) == (h.attributes[1] & 0x0F) &&
                    map_has_level_header(rom, e.map);
    e.past_end = rom.past_end;
    return e;
}

std::vector<LostLevel> levels_lost(const Bytes& before, const Bytes& after) {
    std::vector<LostLevel> lost;
    for (int level = 0; level < level_count; ++level) {
        const LevelEntry was = read_level_entry(before, uint8_t(level));
        // Levels are matched by number, so one that now plays a different present map is not lost.
        if (!was.map_present || read_level_entry(after, uint8_t(level)).map_present) continue;
        lost.push_back({was.level, was.map, was.name});
    }
    return lost;
}
