// Enemies carried with a region: copy, cut and paste, with the limits.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/model/enemy_region.h"
#include "tests/support/enemy_fixtures.h"

namespace {

using fixture::enemy;
using fixture::list_of;

// Corner and size count squares of 16 pixels, while enemies are placed in pixels: area(10, 10, 1,
// 1) covers pixels 160 to 175 both across and down.
SquareArea area(int left, int top, int columns, int rows) {
    SquareArea a;
    a.left = left;
    a.top = top;
    a.columns = columns;
    a.rows = rows;
    return a;
}

}  // namespace

TEST(EnemyRegion, PositionInsideTheSquaresCounts) {
    const SquareArea a = area(2, 3, 2, 1);  // pixels x 32..63, y 48..63
    // The first two enemies sit on the first and the last pixel inside. The other four are outside
    // by one pixel on one side, with the other coordinate in range, so a wrong comparison fails at
    // its own edge.
    EXPECT_TRUE(enemy_in_area(enemy(1, 32, 48), a));
    EXPECT_TRUE(enemy_in_area(enemy(1, 63, 63), a));
    EXPECT_FALSE(enemy_in_area(enemy(1, 31, 50), a));
    EXPECT_FALSE(enemy_in_area(enemy(1, 64, 50), a));
    EXPECT_FALSE(enemy_in_area(enemy(1, 40, 47), a));
    EXPECT_FALSE(enemy_in_area(enemy(1, 40, 64), a));
}

TEST(EnemyRegion, CopyKeepsListOrderRelativeToTheCorner) {
    const EnemyList l = list_of({enemy(5, 40, 50, 7, 0x1234), enemy(6, 500, 50), enemy(7, 33, 60), enemy(8, 0, 0)});
    const std::vector<Enemy> carried = copy_area_enemies(l, area(2, 3, 2, 1));
    ASSERT_EQ(carried.size(), 2u);
    // Carried positions lose the corner pixel (32, 48): (40, 50) becomes (8, 2) and (33, 60)
    // becomes (1, 12).
    EXPECT_EQ(carried[0], enemy(5, 8, 2, 7, 0x1234));
    EXPECT_EQ(carried[1], enemy(7, 1, 12));
    EXPECT_EQ(l.enemies.size(), 4u);
}

TEST(EnemyRegion, CutRemovesThemAndKeepsTheOthersInOrder) {
    EnemyList l = list_of({enemy(5, 40, 50), enemy(6, 500, 50), enemy(7, 33, 60), enemy(8, 0, 0)});
    EXPECT_EQ(cut_area_enemies(l, area(2, 3, 2, 1)), 2u);
    ASSERT_EQ(l.enemies.size(), 2u);
    EXPECT_EQ(l.enemies[0].kind, 6);
    EXPECT_EQ(l.enemies[1].kind, 8);
    // Pixels 160 to 175 hold neither of the two left, at (500, 50) and (0, 0), so the count is
    // zero.
    EXPECT_EQ(cut_area_enemies(l, area(10, 10, 1, 1)), 0u);
    EXPECT_EQ(l.enemies.size(), 2u);
}

TEST(EnemyRegion, PasteAppendsRelativeToThePasteSquare) {
    const PixelBounds bounds = pixel_bounds(1, 1);  // 320 x 224
    EnemyList l = list_of({enemy(1, 10, 10)});
    const std::vector<Enemy> carried = {enemy(5, 8, 2, 7, 0x1234), enemy(7, 1, 12)};
    // Square (4, 5) starts at pixel (64, 80), which is added to the carried offsets: (8, 2) lands
    // on (72, 82). Null means accepted; a refusal returns its message.
    EXPECT_EQ(paste_carried_enemies(l, carried, 4, 5, bounds, 1000), nullptr);
    ASSERT_EQ(l.enemies.size(), 3u);
    EXPECT_EQ(l.enemies[1], enemy(5, 72, 82, 7, 0x1234));
    EXPECT_EQ(l.enemies[2], enemy(7, 65, 92));

    // Those that would lie past the map's edge are left out, as squares are.
    const std::vector<Enemy> wide = {enemy(1, 0, 0), enemy(2, 16, 0), enemy(3, 0, 32)};
    const std::vector<Enemy> placed = place_carried_enemies(wide, 19, 12, bounds);  // from (304, 192)
    // 304 + 16 = 320 and 192 + 32 = 224 are the first pixels past the two edges, so those enemies
    // are dropped, not moved inside.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], enemy(1, 304, 192));
}

TEST(EnemyRegion, CopyThenPasteElsewhereGivesTheSameLayout) {
    const PixelBounds bounds = pixel_bounds(4, 2);
    EnemyList l = list_of({enemy(3, 100, 40), enemy(4, 130, 70), enemy(9, 400, 400)});
    const SquareArea a = area(6, 2, 3, 3);  // x 96..143, y 32..79
    const std::vector<Enemy> carried = copy_area_enemies(l, a);
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(paste_carried_enemies(l, carried, 26, 12, bounds, 1000), nullptr);
    ASSERT_EQ(l.enemies.size(), 5u);
    EXPECT_EQ(l.enemies[3], enemy(3, 100 + 20 * 16, 40 + 10 * 16));
    EXPECT_EQ(l.enemies[4], enemy(4, 130 + 20 * 16, 70 + 10 * 16));
}

TEST(EnemyRegion, PasteRefusedWholeByTheLimits) {
    const PixelBounds bounds = pixel_bounds(2, 2);
    const std::vector<Enemy> two = {enemy(1, 0, 0), enemy(2, 5, 5)};

    EnemyList near_full = list_of(std::vector<Enemy>(254, enemy(9, 1, 1)));
    // 254 + 2 = 256 is one over the limit; the 255 reached further down is still accepted.
    EXPECT_STREQ(paste_carried_enemies(near_full, two, 0, 0, bounds, 3000), enemy_count_full_message);
    EXPECT_EQ(near_full.enemies.size(), 254u) << "none of them added";

    EnemyList l = list_of({enemy(1, 10, 10)});
    // Two enemies add 16 to the size passed last. From 65520 that makes 65536, one too many; from
    // 65519 it makes 65535, which just fits.
    EXPECT_STREQ(paste_carried_enemies(l, two, 0, 0, bounds, 65535 - 15), map_file_full_message);
    EXPECT_EQ(l.enemies.size(), 1u);
    EXPECT_EQ(paste_carried_enemies(l, two, 0, 0, bounds, 65535 - 16), nullptr);
    EXPECT_EQ(l.enemies.size(), 3u);

    // Only the enemies that land count: one of two lies past the edge here.
    EnemyList room_for_one = list_of(std::vector<Enemy>(254, enemy(9, 1, 1)));
    const std::vector<Enemy> one_lands = {enemy(1, 0, 0), enemy(2, 200, 0)};
    // Square 39 starts at pixel 624 of 640, so the second enemy, at 824, is dropped before the
    // limit is checked and 254 + 1 = 255 passes.
    EXPECT_EQ(paste_carried_enemies(room_for_one, one_lands, 39, 0, bounds, 3000), nullptr);
    EXPECT_EQ(room_for_one.enemies.size(), 255u);

    // No enemy header: a paste with enemies says why; one without is fine.
    EnemyList headless;
    EXPECT_STREQ(paste_carried_enemies(headless, two, 0, 0, bounds, 100), no_enemy_header_message);
    EXPECT_TRUE(headless.enemies.empty());
    EXPECT_EQ(paste_carried_enemies(headless, {}, 0, 0, bounds, 100), nullptr);
    // Square 100 starts at pixel 1600, far off the map. The missing header matters only when an
    // enemy is left to add.
    EXPECT_EQ(paste_carried_enemies(headless, two, 100, 100, bounds, 100), nullptr) << "none lands on the map";
}
