#pragma once
// Enemies and enemy lists for the enemy editing tests.
#include <cstdint>
#include <vector>

#include "editor/core/model/enemy_list.h"

namespace fixture {

inline Enemy enemy(uint8_t kind, uint16_t x = 0, uint16_t y = 0, uint8_t second = 0, uint16_t parameter = 0) {
    Enemy e;
    e.kind = kind;
    e.second = second;
    e.parameter = parameter;
    e.x = x;
    e.y = y;
    return e;
}

// A list with the enemy header (art_load bytes 0) holding these enemies.
inline EnemyList list_of(const std::vector<Enemy>& enemies) {
    EnemyList l;
    l.has_header = true;
    l.enemies = enemies;
    return l;
}

}  // namespace fixture
