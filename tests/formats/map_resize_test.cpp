// Resizing a map file in memory: squares kept at their column and row, new
// squares empty, the start and end objects clamped, enemies outside counted
// (and removed when asked), the background kept, and every limit refused by
// name. Also the chase and weather bits of the attribute bytes.
#include <gtest/gtest.h>

#include <string>

#include "formats/map_resize.h"
#include "tests/support/take_result.h"

namespace {

constexpr size_t columns_per_screen = 20, rows_per_screen_ = 14;

// A map of width x height screens whose square (x, y) holds tile
// (x + 3 y) mod 256 and, on every seventh square, a rock block whose d1 names
// its column; a list-form background and the enemies given as (x, y).
MapFile grid_map(uint8_t width, uint8_t height, std::vector<std::pair<uint16_t, uint16_t>> enemies = {}) {
    MapFile m;
    m.width = width;
    m.height_byte = height;
    m.attr1 = 0x01;
    m.attr2 = 0x01;
    m.start_x = 40;
    m.start_y = 60;
    m.end_x = uint16_t(width * 320 - 30);
    m.end_y = uint16_t(height * 224 - 20);
    const size_t columns = width * columns_per_screen, rows = height * rows_per_screen_;
    m.tiles.resize(columns * rows);
    m.blocks.assign(columns * rows * block_entry_size, 0);
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < columns; ++x) {
            const size_t s = y * columns + x;
            m.tiles[s] = uint8_t(x + 3 * y);
            if (s % 7 == 0) {
                m.blocks[s * block_entry_size] = 0x80 | block_rock;
                m.blocks[s * block_entry_size + 1] = uint8_t(x);
                m.blocks[s * block_entry_size + 2] = uint8_t(y);
            }
        }
    m.background = {0x00, 0x05, 0x01, 0x00, 0x00, 0x20, 0x00, 0x06, 0x7F, 0x00, 0x01, 0x00, 0xFF, 0xFF};
    m.enemies = {0, 1, 0, 2, 0, 3, uint8_t(enemies.size())};
    uint8_t kind = 1;
    for (auto [x, y] : enemies) {
        const Bytes record = {kind++, 0, 0, 2, uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y)};
        m.enemies.insert(m.enemies.end(), record.begin(), record.end());
    }
    return m;
}

uint8_t tile_at(const MapFile& m, size_t x, size_t y) { return m.tiles.at(y * m.width * columns_per_screen + x); }
const uint8_t* block_at(const MapFile& m, size_t x, size_t y) {
    return &m.blocks.at((y * m.width * columns_per_screen + x) * block_entry_size);
}

// Every square of `after` inside `before`'s grid holds what it held there;
// every other square holds tile 0 and no block.
void expect_squares_kept(const MapFile& before, const MapFile& after) {
    const size_t columns = after.width * columns_per_screen, rows = after.height() * rows_per_screen_;
    const size_t old_columns = before.width * columns_per_screen, old_rows = before.height() * rows_per_screen_;
    ASSERT_EQ(after.tiles.size(), columns * rows);
    ASSERT_EQ(after.blocks.size(), columns * rows * block_entry_size);
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < columns; ++x) {
            SCOPED_TRACE("square " + std::to_string(x) + ", " + std::to_string(y));
            const bool old = x < old_columns && y < old_rows;
            ASSERT_EQ(tile_at(after, x, y), old ? tile_at(before, x, y) : 0);
            for (size_t b = 0; b < block_entry_size; ++b)
                ASSERT_EQ(block_at(after, x, y)[b], old ? block_at(before, x, y)[b] : 0);
        }
}

uint16_t enemy_x(const MapFile& m, size_t i) { return get_be16(m.enemies, enemy_header_size + i * 8 + 4); }
uint8_t enemy_kind(const MapFile& m, size_t i) { return m.enemies.at(enemy_header_size + i * 8); }

// The resized map as its file reads back.
MapFile written_and_read(const MapFile& m) {
    Bytes file;
    EXPECT_EQ(take(write_map_file(m, map_header_size_six_words), file), "");
    MapFile back;
    EXPECT_EQ(take(parse_map_file(file, "resized"), back), "");
    return back;
}

}  // namespace

TEST(MapResize, GrowAndShrinkKeepEverySquareThatFits) {
    struct Case {
        uint8_t width, height;
        MapSize to;
    };
    const Case cases[] = {
        {2, 1, {3, 1, 0}},  // one screen wider
        {2, 2, {1, 2, 0}},  // narrower
        {1, 1, {1, 3, 0}},  // taller
        {2, 3, {2, 1, 0}},  // shorter
        {2, 2, {3, 1, 4}},  // wider and shorter, with extra rows
        {3, 1, {1, 4, 2}},  // narrower and taller
        {2, 2, {2, 2, 6}},  // extra rows only: the grid is the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " + std::to_string(c.to.width) +
                     "x" + std::to_string(c.to.height) + "+" + std::to_string(c.to.extra_rows));
        const MapFile before = grid_map(c.width, c.height);
        const MapResize r = resize_map(before, c.to);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(map_size(r.map), c.to);
        EXPECT_EQ(r.map.width, c.to.width);
        EXPECT_EQ(r.map.height(), c.to.height);
        EXPECT_EQ(r.map.extra_height(), c.to.extra_rows / 2);
        expect_squares_kept(before, r.map);
        // Background and attributes byte for byte; the file reads back as built.
        EXPECT_EQ(r.map.background, before.background);
        EXPECT_EQ(r.map.attr1, before.attr1);
        EXPECT_EQ(r.map.attr2, before.attr2);
        const MapFile back = written_and_read(r.map);
        EXPECT_EQ(back.tiles, r.map.tiles);
        EXPECT_EQ(back.blocks, r.map.blocks);
        EXPECT_EQ(back.height_byte, r.map.height_byte);
        EXPECT_EQ(r.file_size, map_file_size(r.map, map_header_size_six_words));
        Bytes file;
        ASSERT_EQ(take(write_map_file(r.map, map_header_size_six_words), file), "");
        EXPECT_EQ(r.file_size, file.size());
    }
}

TEST(MapResize, TheSameSizeChangesNothing) {
    MapFile m = grid_map(2, 1, {{10, 10}});
    m.tile_overshoot = {1, 2, 3};
    const MapResize r = resize_map(m, map_size(m));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(written_and_read(r.map).tiles, m.tiles);
    Bytes a, b;
    ASSERT_EQ(take(write_map_file(m, 28), a), "");
    ASSERT_EQ(take(write_map_file(r.map, 28), b), "");
    EXPECT_EQ(a, b);  // the overshoot too: the grid did not change
    // A new grid has no bytes past the old one.
    EXPECT_TRUE(resize_map(m, {3, 1, 0}).map.tile_overshoot.empty());
    EXPECT_EQ(resize_map(m, {2, 1, 2}).map.tile_overshoot, m.tile_overshoot);
}

// The objects are clamped to the last pixel of the new level, extra rows
// included; objects inside stay where they are.
TEST(MapResize, StartAndEndAreClampedInside) {
    MapFile m = grid_map(3, 2);
    m.start_x = 20;
    m.start_y = 2 * 224 - 1;  // the last pixel row of the grid
    m.end_x = 3 * 320 - 1;    // the last pixel column
    m.end_y = 30;
    struct Case {
        MapSize to;
        uint16_t start_x, start_y, end_x, end_y;
        bool start_moved, end_moved;
    };
    const Case cases[] = {
        {{3, 2, 0}, 20, 447, 959, 30, false, false},
        {{2, 2, 0}, 20, 447, 639, 30, false, true},
        {{3, 1, 0}, 20, 223, 959, 30, true, false},
        {{3, 1, 2}, 20, 255, 959, 30, true, false},  // two extra rows: 32 pixels more
        {{1, 1, 6}, 20, 319, 319, 30, true, true},
        {{4, 3, 0}, 20, 447, 959, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.width) + "x" + std::to_string(c.to.height) + "+" +
                     std::to_string(c.to.extra_rows));
        const MapResize r = resize_map(m, c.to);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.map.start_x, c.start_x);
        EXPECT_EQ(r.map.start_y, c.start_y);
        EXPECT_EQ(r.map.end_x, c.end_x);
        EXPECT_EQ(r.map.end_y, c.end_y);
        EXPECT_EQ(r.start_moved, c.start_moved);
        EXPECT_EQ(r.end_moved, c.end_moved);
    }
}

// An enemy on the last pixel stays inside; one pixel further it is outside.
// Outside enemies are kept and counted unless the caller asks for removal.
TEST(MapResize, EnemiesOutsideAreCountedAndRemovedOnlyWhenAsked) {
    const MapFile m = grid_map(3, 2, {{639, 100}, {640, 100}, {100, 255}, {100, 256}, {2000, 900}});
    {
        const MapResize kept = resize_map(m, {2, 1, 2});
        ASSERT_TRUE(kept.ok());
        EXPECT_EQ(kept.enemies_outside, 3u);
        EXPECT_EQ(kept.enemies_removed, 0u);
        EXPECT_EQ(kept.map.enemies, m.enemies);
    }
    const MapResize removed = resize_map(m, {2, 1, 2}, OutsideEnemies::remove);
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed.enemies_outside, 3u);
    EXPECT_EQ(removed.enemies_removed, 3u);
    ASSERT_EQ(enemy_count(removed.map.enemies), 2u);
    ASSERT_EQ(removed.map.enemies.size(), enemy_header_size + 2 * enemy_record_size);
    // The art_load words stay; the enemies inside keep their order and bytes.
    EXPECT_TRUE(std::equal(m.enemies.begin(), m.enemies.begin() + 6, removed.map.enemies.begin()));
    EXPECT_EQ(enemy_kind(removed.map, 0), 1);
    EXPECT_EQ(enemy_x(removed.map, 0), 639);
    EXPECT_EQ(enemy_kind(removed.map, 1), 3);
    EXPECT_EQ(written_and_read(removed.map).enemies, removed.map.enemies);
    // Growing leaves every enemy inside.
    EXPECT_EQ(resize_map(m, {7, 5, 0}, OutsideEnemies::remove).enemies_removed, 0u);
    // An empty enemy section (a failed extraction) stays empty.
    MapFile none = m;
    none.enemies.clear();
    const MapResize r = resize_map(none, {1, 1, 0}, OutsideEnemies::remove);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.map.enemies.empty());
}

TEST(MapResize, LimitsAreRefusedByName) {
    struct Case {
        MapSize size;
        SizeLimit limit;
        size_t value, most;
    };
    const Case cases[] = {
        {{1, 1, 0}, SizeLimit::none, 0, 0},
        {{46, 1, 6}, SizeLimit::none, 0, 0},
        {{0, 1, 0}, SizeLimit::width, 0, 255},
        {{256, 1, 0}, SizeLimit::width, 256, 255},
        {{1, 0, 0}, SizeLimit::height, 0, 63},
        {{1, 64, 0}, SizeLimit::height, 64, 63},
        {{1, 1, 1}, SizeLimit::extra_rows, 1, 6},
        {{1, 1, 8}, SizeLimit::extra_rows, 8, 6},
        {{1, 1, -2}, SizeLimit::extra_rows, 0, 6},
        {{47, 1, 0}, SizeLimit::screens, 47, 46},
        {{23, 2, 0}, SizeLimit::none, 0, 0},
        {{16, 3, 0}, SizeLimit::screens, 48, 46},
        {{234, 1, 0}, SizeLimit::screens, 234, 46},   // 65520 squares: the grid fits, the game's does not
        {{235, 1, 0}, SizeLimit::squares, 65800, 65535},
        {{255, 63, 6}, SizeLimit::squares, 255u * 63 * 280, 65535},
    };
    const MapFile m = grid_map(2, 1, {{10, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + "+" +
                     std::to_string(c.size.extra_rows));
        const SizeRefusal checked = check_map_size(c.size);
        EXPECT_EQ(checked.limit, c.limit);
        EXPECT_EQ(checked.value, c.value);
        EXPECT_EQ(checked.most, c.most);
        const MapResize r = resize_map(m, c.size, OutsideEnemies::remove);
        EXPECT_EQ(r.refusal.limit, c.limit);
        if (c.limit != SizeLimit::none) {
            // Refused: the map comes back as it was.
            EXPECT_EQ(r.map.width, m.width);
            EXPECT_EQ(r.map.tiles, m.tiles);
            EXPECT_EQ(r.map.enemies, m.enemies);
        }
    }
}

// The file's length: a resize that would pass 65535 bytes is refused with the
// length; a map already past it may shrink, even while still past it.
TEST(MapResize, AFileAbove65535BytesIsRefusedUnlessItShrinks) {
    // 40 screens with a block on every square: six bytes a square, too many.
    MapFile m = grid_map(40, 1);
    for (size_t s = 0; s < m.tiles.size(); ++s) m.blocks[s * block_entry_size] = 0x80 | block_ice;
    const size_t at_40 = map_file_size(m, map_header_size_six_words);
    ASSERT_GT(at_40, map_file_max_size);
    const MapResize shrink = resize_map(m, {39, 1, 0});
    ASSERT_TRUE(shrink.ok());
    EXPECT_GT(shrink.file_size, map_file_max_size);
    EXPECT_LT(shrink.file_size, at_40);
    // Growing adds the new squares' tiles and one run byte on each of the 14 rows.
    const MapResize grow = resize_map(m, {41, 1, 0});
    EXPECT_EQ(grow.refusal.limit, SizeLimit::file_size);
    EXPECT_EQ(grow.refusal.value, at_40 + 280 + 14);
    EXPECT_EQ(grow.refusal.most, map_file_max_size);
    EXPECT_EQ(grow.map.width, 40);
    // Extra rows add no bytes: the grid is the same.
    EXPECT_TRUE(resize_map(m, {40, 1, 2}).ok());

    // Within the limit the same growth is taken.
    MapFile small = grid_map(20, 1);
    for (size_t s = 0; s < small.tiles.size(); ++s) small.blocks[s * block_entry_size] = 0x80 | block_ice;
    const MapResize ok = resize_map(small, {21, 1, 0});
    ASSERT_TRUE(ok.ok());
    EXPECT_LE(ok.file_size, map_file_max_size);
}

TEST(MapAttributes, ChaseAndWeatherBits) {
    struct Case {
        uint8_t attr1, attr2;
        bool chase;
        uint8_t weather;
    };
    const Case cases[] = {
        {0x03, 0x03, false, weather_none},
        {0x83, 0x03, true, weather_none},
        {0x05, 0x15, false, weather_lava},
        {0x85, 0x25, true, weather_weather},
        {0x0A, 0x3A, false, weather_and_hail},
        {0x7F, 0xCF, false, weather_none},  // every other bit set
        {0xFF, 0xFF, true, weather_and_hail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attr1) + " " + std::to_string(c.attr2));
        MapFile m;
        m.attr1 = c.attr1;
        m.attr2 = c.attr2;
        EXPECT_EQ(m.chase(), c.chase);
        EXPECT_EQ(m.weather(), c.weather);
        // Setting a field changes its bits only.
        m.set_chase(!c.chase);
        EXPECT_EQ(m.attr1, c.attr1 ^ 0x80);
        EXPECT_EQ(m.attr2, c.attr2);
        m.set_chase(c.chase);
        for (uint8_t w = 0; w < 4; ++w) {
            m.set_weather(w);
            EXPECT_EQ(m.weather(), w);
            EXPECT_EQ(m.attr2 & ~0x30, c.attr2 & ~0x30);
            EXPECT_EQ(m.attr1, c.attr1);
        }
        m.set_weather(uint8_t(4 + c.weather));  // only the low two bits count
        EXPECT_EQ(m.attr2, c.attr2);
    }
    EXPECT_STREQ(map_weather_names[weather_and_hail], "weather + hail");
}
