#pragma once
// The enemy kinds the editor knows by name: the label text of every enemy of
// the map, the picker's rows and the HUD's kind row all read this one table.
#include <cstdint>

constexpr int enemy_kind_count = 37;  // kinds 0 to 36
constexpr uint8_t enemy_kind_last = enemy_kind_count - 1;

// "" for the kinds that have no name (no label is drawn for them).
constexpr const char* enemy_kind_names[enemy_kind_count] = {
    "FIRE DEMON", "CRYSTAL", "", "ROBOT", "ARMADILLO", "TAR MONSTER", "SPHERE", "ARCHER", "ORCA", "CRAB",
    "ROCK TANK", "ASSAULT ROCK TANK", "FLYING DRAGON", "DRAGON", "CLOUD", "UFO", "GOAT", "NINJA", "LION",
    "SCORPION", "DANCING TWINS", "", "DRIP", "HAND", "TORNADO", "BOUNCING FLAME", "DRILLER", "FALLING SKULL",
    "MINI STONEFACE", "STONEFACE", "", "", "PLETHORA", "", "SHISHKABOSS", "BOOMERANG BOSSES", "BAGEL BROTHERS",
};

// The name of a kind; "" for kinds without a name and kinds past the table.
constexpr const char* enemy_kind_name(unsigned kind) {
    return kind < unsigned(enemy_kind_count) ? enemy_kind_names[kind] : "";
}
