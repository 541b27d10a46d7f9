/*
 * Moves enemies between level coordinates and coordinates relative to a region's corner. Copying
 * subtracts the area's corner from each enemy inside it, and placing adds the corner of the paste
 * square. Copy and cut use the same area test, so they pick the same enemies. Neither placing nor
 * pasting changes the carried list, so it can be pasted again.
 */
#include "editor/core/model/enemy_region.h"

#include <algorithm>

namespace {
constexpr int SQUARE = 16;
}

bool enemy_in_area(const Enemy& e, const SquareArea& area) {
    const long left = long(area.left) * SQUARE, top = long(area.top) * SQUARE;
    // The right and bottom edges are exclusive: left 3 with 2 columns takes X from 48 to 79, so
    // adjoining areas never share an enemy.
    return e.x >= left && e.x < left + long(area.columns) * SQUARE && e.y >= top &&
           e.y < top + long(area.rows) * SQUARE;
}

std::vector<Enemy> copy_area_enemies(const EnemyList& list, const SquareArea& area) {
    std::vector<Enemy> out;
    for (Enemy e : list.enemies)
        if (enemy_in_area(e, area)) {
            e.x = uint16_t(e.x - area.left * SQUARE);
            e.y = uint16_t(e.y - area.top * SQUARE);
            out.push_back(e);
        }
    return out;
}

size_t cut_area_enemies(EnemyList& list, const SquareArea& area) {
    const size_t before = list.enemies.size();
    list.enemies.erase(std::remove_if(list.enemies.begin(), list.enemies.end(),
                                      [&](const Enemy& e) { return enemy_in_area(e, area); }),
                       list.enemies.end());
    return before - list.enemies.size();
}

std::vector<Enemy> place_carried_enemies(const std::vector<Enemy>& carried, int square_x, int square_y,
                                         PixelBounds bounds) {
    std::vector<Enemy> out;
    for (Enemy e : carried) {
        const long x = long(square_x) * SQUARE + e.x;
        const long y = long(square_y) * SQUARE + e.y;
        // Tested while still in the wider type, because the casts below would wrap an outside
        // position back into range.
        if (x < 0 || y < 0 || x > bounds.last_x || y > bounds.last_y) continue;
        e.x = uint16_t(x);
        e.y = uint16_t(y);
        out.push_back(e);
    }
    return out;
}

const char* paste_carried_enemies(EnemyList& list, const std::vector<Enemy>& carried, int square_x, int square_y,
                                  PixelBounds bounds, size_t file_size) {
    const std::vector<Enemy> placed = place_carried_enemies(carried, square_x, square_y, bounds);
    // With nothing placed there is no refusal, even for a list without a header, and the insert
    // adds nothing.
    if (const char* refusal = enemy_room_refusal(list, placed.size(), file_size)) return refusal;
    list.enemies.insert(list.enemies.end(), placed.begin(), placed.end());
    return nullptr;
}
