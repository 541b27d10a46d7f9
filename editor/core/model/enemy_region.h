#pragma once
// Enemies carried with a region of squares: Ctrl+C takes the enemies whose
// position lies in the region's squares, Ctrl+X also removes them, and
// Ctrl+V appends them, placed relative to the paste square, in list order.
#include <cstddef>
#include <vector>

#include "editor/core/model/enemy_list.h"

// A rectangle of grid squares from its top-left square.
struct SquareArea {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
};

// Whether an enemy's position lies in one of the area's squares.
bool enemy_in_area(const Enemy& e, const SquareArea& area);

// The enemies in the area, in list order, with X and Y relative to the
// area's top-left pixel.
std::vector<Enemy> copy_area_enemies(const EnemyList& list, const SquareArea& area);
// Removes the enemies in the area (the others keep their order); returns
// how many went.
size_t cut_area_enemies(EnemyList& list, const SquareArea& area);

// Carried enemies placed with the paste square's top-left pixel as their
// origin; those that would lie outside the map (the bounds) are left out,
// as the squares of a paste are.
std::vector<Enemy> place_carried_enemies(const std::vector<Enemy>& carried, int square_x, int square_y,
                                         PixelBounds bounds);
// Appends the placed enemies: nullptr when done (also when none land),
// else the refusal of enemy_room_refusal and nothing changed. A caller that
// pastes squares too asks enemy_room_refusal first, so that a refused paste
// changes nothing at all.
const char* paste_carried_enemies(EnemyList& list, const std::vector<Enemy>& carried, int square_x, int square_y,
                                  PixelBounds bounds, size_t file_size);
