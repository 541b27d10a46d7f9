// The terrain of a sample map: ground that rolls up and down in slopes, pits
// with liquid or spikes and bridges over some, a cave ceiling underground,
// floating ledges, pillars, brick walls, plants, stones and clouds.
#include <algorithm>

#include "tools/map_builder.h"

// ground[x] holds the row of the surface tile in column x, and the value rows marks a pit. The
// height moves by one row at a time, which is as much as one slope tile can join, and g is kept
// across a pit so that both edges are level.
void MapBuilder::shape_ground() {
    int g = rows - 3;
    int since_change = 0;
    for (int x = 0; x < cols; ++x) {
        bool near_ends = x < 6 || x >= cols - 6;
        ++since_change;
        if (!near_ends && since_change > 3 && cols >= 40) {
            int roll = rng.below(100);
            // Rows count downward, so --g raises the ground. The surface stays between rows - 7
            // and rows - 2, which leaves at least one row of fill under it.
            if (roll < 14 && g > rows - 7 && g > 4) {
                --g;
                since_change = 0;
            } else if (roll < 28 && g < rows - 2) {
                ++g;
                since_change = 0;
            } else if (roll < 36 && x < cols - 10) {
                // A pit is two or three columns wide and starts before cols - 10, so it ends at
                // cols - 9 at the latest and leaves the level stretch at the right end alone.
                int width = 2 + rng.below(2);
                for (int i = 0; i < width; ++i) ground[size_t(x + i)] = rows;
                x += width - 1;
                since_change = -2;  // flat ground on both sides of a pit
                // Going on here skips the assignment below, which would write g over the last pit
                // column.
                continue;
            }
        }
        ground[size_t(x)] = g;
    }
}

void MapBuilder::lay_ground() {
    for (int x = 0; x < cols; ++x) {
        if (pit(x)) continue;
        int g = ground[size_t(x)];
        bool pit_left = x > 0 && pit(x - 1);
        bool pit_right = x < cols - 1 && pit(x + 1);
        uint8_t top = mt_ground_top;
        // A slope tile goes into the higher column of a step: with heights 10 and 9 side by side,
        // the column at 9 takes mt_slope_up in row 9. The pit tests on the slope cases matter for
        // a column between two pits, where the pit's value rows would pass for lower ground.
        if (pit_left && !pit_right)
            top = mt_ground_corner_left;
        else if (pit_right && !pit_left)
            top = mt_ground_corner_right;
        else if (x > 0 && ground[size_t(x - 1)] > g && !pit_left)
            top = mt_slope_up;
        else if (x < cols - 1 && ground[size_t(x + 1)] > g && !pit_right)
            top = mt_slope_down;
        else if (rng.chance(20))
            top = mt_ground_top_2;
        tile(x, g) = top;
        for (int y = g + 1; y < rows; ++y) {
            uint8_t fill = mt_ground_fill;
            int roll = rng.below(10);
            if (roll == 0) fill = mt_ground_fill_2;
            if (roll == 1) fill = mt_ground_fill_3;
            if (pit_left) fill = mt_wall_left;
            if (pit_right) fill = mt_wall_right;
            tile(x, y) = fill;
        }
    }
}

void MapBuilder::fill_pits() {
    for (int x = 0; x < cols; ++x) {
        if (!pit(x)) continue;
        if (liquid_theme(recipe.theme)) {
            tile(x, rows - 2) = mt_liquid_top;
            tile(x, rows - 1) = mt_liquid;
        } else {
            tile(x, rows - 1) = mt_spikes;
        }
    }
    // Bridges over some pits, at the height of the lower edge.
    for (int x = 1; x < cols - 1; ++x) {
        // Only the leftmost column of a pit gets past this line, so the chance is drawn once per
        // pit.
        if (!pit(x) || pit(x - 1) || !rng.chance(50)) continue;
        int end = x;
        while (end < cols && pit(end)) ++end;
        if (end >= cols) break;
        int y = std::max(ground[size_t(x - 1)], ground[size_t(end)]);
        for (int i = x; i < end; ++i) tile(i, y) = mt_bridge;
        x = end;
    }
}

void MapBuilder::cave_ceiling() {
    if (recipe.theme != 8) return;
    for (int x = 0; x < cols; ++x) {
        // The depth alternates every five columns: columns 0 to 4 have one row of fill, columns 5
        // to 9 have two, with the ceiling tile below.
        int depth = 1 + (x / 5) % 2;
        for (int y = 0; y < depth; ++y) tile(x, y) = mt_ground_fill;
        tile(x, depth) = mt_ceiling;
    }
}

// Tests the span with a margin of one cell on each side. Cells outside the map count as free, so
// the return line checks separately that the span itself fits.
bool MapBuilder::row_is_air(int x0, int y, int len) {
    for (int x = x0 - 1; x <= x0 + len; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (inside(x, y + dy) && !air(x, y + dy)) return false;
    return x0 >= 0 && x0 + len <= cols;
}

void MapBuilder::platforms() {
    int wanted = cols * rows / 90 + 1;
    // The limit follows the number still wanted, so it drops by 20 with each ledge placed, and a
    // crowded map may get fewer ledges.
    for (int tries = 0; tries < wanted * 20 && wanted > 0; ++tries) {
        int len = 2 + rng.below(4);
        int x = rng.below(std::max(1, cols - len));
        // Over ground in row 10, lowest is 7 and y falls in 3 to 6. The max calls keep the
        // argument of below() at 1 or more, since it divides by it.
        int lowest = pit(x) ? rows - 4 : ground[size_t(x)] - 3;
        int y = 3 + rng.below(std::max(1, lowest - 3));
        if (y >= rows - 2 || !row_is_air(x, y, len)) continue;
        if (y + 1 < rows && !air(x, y + 2)) continue;
        tile(x, y) = mt_platform_left;
        for (int i = 1; i < len - 1; ++i) tile(x + i, y) = mt_platform_middle;
        tile(x + len - 1, y) = mt_platform_right;
        --wanted;
    }
}

void MapBuilder::pillars_and_walls() {
    for (int x = 8; x < cols - 8; ++x) {
        if (pit(x) || pit(x + 1) || ground[size_t(x)] != ground[size_t(x + 1)]) continue;
        int g = ground[size_t(x)];
        if (tile(x, g) != mt_ground_top && tile(x, g) != mt_ground_top_2) continue;
        int roll = rng.below(100);
        if (roll < 5 && g >= 5 && air(x, g - 3)) {
            tile(x, g - 3) = mt_pillar_top;
            tile(x, g - 2) = mt_pillar;
            tile(x, g - 1) = mt_pillar;
            // Together with the loop's own step this moves four columns on, which keeps gaps
            // between the structures.
            x += 3;
        } else if (roll < 9 && g >= 4 && air(x, g - 2) && air(x + 1, g - 2)) {
            for (int y = g - 2; y < g; ++y) {
                tile(x, y) = mt_bricks;
                tile(x + 1, y) = mt_bricks;
            }
            x += 3;
        }
    }
}

void MapBuilder::decorate() {
    for (int x = 0; x < cols; ++x) {
        if (pit(x)) continue;
        int g = ground[size_t(x)];
        uint8_t t = tile(x, g);
        // Pillars and brick walls are already in place, so the air test keeps plants and stones
        // from replacing their lowest tiles.
        if ((t == mt_ground_top || t == mt_ground_top_2) && g > 0 && air(x, g - 1) && rng.chance(14))
            tile(x, g - 1) = rng.chance(60) ? mt_plant : mt_stone;
    }
    if (!open_sky_theme(recipe.theme)) return;
    for (int x = 2; x + 1 < cols; x += 5 + rng.below(6)) {
        int y = 1 + rng.below(3);
        if (air(x, y) && air(x + 1, y)) {
            tile(x, y) = mt_cloud_left;
            tile(x + 1, y) = mt_cloud_right;
        }
    }
}
