#pragma once
// One level as the game's tables describe it: its name and bonuses, the map
// it plays and that map's level header. Read, never printed: the -info
// report and the level list both print from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rom/level_header.h"

struct LevelEntry {
    uint8_t level = 0;
    std::string name;
    bool has_name = false;    // a level of its own name (the others share one) with bonuses
    bool name_ended = false;  // the name's end mark was found
    uint32_t name_at = 0;
    int path_bonus = 0;   // in thousands of points
    int speed_bonus = 0;  // in seconds
    uint8_t map = 0;
    LevelHeader header;  // whatever bytes lie where the header would be when the map is absent
    bool map_present = false;
    std::optional<uint32_t> past_end;  // the first offset read past the ROM's end
};

LevelEntry read_level_entry(const Bytes& rom, uint8_t level);

// A level of the game's level order that one ROM can play and another cannot.
struct LostLevel {
    uint8_t level = 0;
    uint8_t map = 0;   // the map it played
    std::string name;  // its name, as the level list shows it
};

// The levels (0x00 to 0x69, in that order) that before can play and after
// cannot, by the rule of the level list: a level is played when the ROM
// holds the map it names. Levels that neither could play are not lost.
std::vector<LostLevel> levels_lost(const Bytes& before, const Bytes& after);
