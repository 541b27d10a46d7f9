// The sample cartridge's maps: tile layouts that read as platform levels
// (rolling ground with slopes, pits, ledges, bridges, pillars, walls and
// decorations), blocks of every kind the editor draws, backgrounds in every
// stored form and enemies standing on the ground.
#include <algorithm>

#include "tools/map_builder.h"

namespace {

// The present maps. The map numbers are those the first levels of the level
// order play, so that the level report of those levels finds a map.
const SampleMapRecipe sample_map_recipes[] = {
    {0x4A, 1, 4, 1, 0, false, 0, BackgroundPlan::plain_list, 3, 0x80, false, f_prizes | f_rock_runs},
    {0x4B, 1, 6, 2, 1, false, 0, BackgroundPlan::list_with_origin, 5, 0x80, false, f_lifts | f_prizes | f_ghosts | f_hidden},
    {0x2D, 2, 5, 1, 0, false, 2, BackgroundPlan::plain_list, 4, 0x80, false, f_ice | f_rock_runs | f_iron},
    {0x2E, 2, 3, 3, 0, false, 3, BackgroundPlan::plain_list, 6, 0x00, true, f_ice | f_telepads | f_vanishing},
    {0x01, 3, 8, 1, 0, false, 0, BackgroundPlan::block, 6, 0x80, false, f_all},
    {0x00, 3, 1, 1, 0, false, 0, BackgroundPlan::block, 1, 0x80, false, f_prizes},
    {0x02, 4, 6, 1, 0, false, 0, BackgroundPlan::list_with_origin, 5, 0x80, false, f_rubber | f_mushroom | f_prizes},
    {0x0E, 4, 4, 2, 2, false, 0, BackgroundPlan::plain_list, 4, 0x00, false, f_telepads | f_lifts | f_hidden},
    {0x54, 5, 10, 1, 0, true, 0, BackgroundPlan::block, 8, 0x80, false, f_shifting | f_drills | f_rock_runs},
    {0x56, 5, 3, 2, 0, false, 0, BackgroundPlan::block, 0, 0x80, false, f_collision | f_prizes},
    {0x18, 6, 5, 1, 0, false, 0, BackgroundPlan::plain_list, 5, 0x80, true, f_mushroom | f_rubber | f_ghosts},
    {0x1D, 6, 2, 4, 3, false, 0, BackgroundPlan::list_with_origin, 4, 0x80, false, f_lifts | f_vanishing | f_prizes},
    {0x3D, 7, 7, 2, 0, false, 2, BackgroundPlan::block, 6, 0x80, false, f_iron | f_drills | f_collision},
    {0x37, 7, 12, 1, 0, true, 3, BackgroundPlan::block, 8, 0x80, false, f_rock_runs | f_ice | f_hidden | f_shifting},
    {0x2C, 8, 6, 2, 1, false, 1, BackgroundPlan::plain_list, 6, 0x00, false, f_vanishing | f_drills | f_telepads},
    {0x2B, 8, 4, 1, 0, false, 1, BackgroundPlan::plain_list, 3, 0x80, false, f_iron | f_ghosts},
    {0x13, 9, 9, 1, 0, false, 0, BackgroundPlan::block, 7, 0x80, false, f_mushroom | f_prizes | f_rubber | f_collision},
    {0x4C, 9, 3, 2, 0, false, 2, BackgroundPlan::block, 4, 0x80, false, f_lifts | f_hidden},
    {0x49, 10, 14, 1, 0, true, 2, BackgroundPlan::list_with_origin, 8, 0x80, false, f_all},
    {0x14, 10, 5, 2, 0, false, 0, BackgroundPlan::plain_list, 5, 0x80, true, f_shifting | f_iron | f_telepads},
    {0x16, 1, 2, 1, 0, false, 0, BackgroundPlan::plain_list, 2, 0x80, false, f_rock_runs},
    {0x0B, 3, 4, 1, 1, false, 0, BackgroundPlan::block, 3, 0x80, false, f_ghosts | f_vanishing},
    {0x0C, 0, 1, 1, 0, false, 0, BackgroundPlan::none, 1, 0x80, false, f_rock_runs},
    {0x3F, 4, 2, 1, 0, false, 0, BackgroundPlan::plain_list, 0, 0x80, false, 0},
    {0x40, 5, 3, 1, 0, false, 1, BackgroundPlan::block, 3, 0x80, false, f_unknown | f_hidden_rest | f_rock_runs | f_prizes},
};

// Kinds with a name in the editor's table, for the enemies of the maps.
constexpr uint8_t named_kinds[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                   18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 32, 34, 35, 36};

}  // namespace

BackgroundPlan MapBuilder::background() {
    BackgroundPlan b;
    b.form = recipe.background;
    if (b.form == BackgroundPlan::none) return b;
    if (b.form == BackgroundPlan::block) {
        b.map_section.push_back(uint8_t(recipe.theme * 0x10 + recipe.width));
        for (int i = 1; i < 232; ++i) b.map_section.push_back(uint8_t((i * 7 + recipe.map) & 0xFF));
        return b;
    }
    // Piece lists: an empty one for the smallest maps.
    int pieces = recipe.width <= 2 ? 0 : 2 + recipe.width / 2;
    for (int i = 0; i < pieces; ++i) {
        append_be16(b.map_section, uint16_t(1 + rng.below(0x20)));
        append_be16(b.map_section, uint16_t(rng.below(cols * 16)));
        append_be16(b.map_section, uint16_t(rng.below(rows * 16)));
    }
    append_be16(b.map_section, 0xFFFF);
    if (b.form == BackgroundPlan::list_with_origin) {
        b.origin_x = 0x100;
        b.origin_y = 0x20;
        // One piece left of the origin: the ROM holds 0x80, the map file 0xFF80.
        if (pieces > 0) {
            b.map_section[2] = 0xFF;
            b.map_section[3] = 0x80;
        }
    }
    return b;
}

EnemyPlan MapBuilder::enemies() {
    EnemyPlan e;
    e.start_marker = recipe.start_marker;
    e.data_apart = recipe.enemy_data_apart;
    e.spare = (recipe.map % 3 == 0) ? 0x00C0FFEEu : 0;
    e.art_load = {uint16_t(0x0100 | recipe.theme), uint16_t(0x0200 | recipe.width), uint16_t(0x0300 | recipe.map)};
    // In tall maps the enemies stand on ledges at every height, elsewhere on
    // the ground, spread out so that their labels do not cover each other.
    std::vector<std::pair<int, int>> ledges;
    for (int y = 1; y < rows - 1 && recipe.height >= 2; ++y)
        for (int x = 6; x < cols - 6; ++x) {
            uint8_t below = tile(x, y + 1);
            if (air(x, y) && (below == mt_platform_left || below == mt_platform_middle || below == mt_bridge))
                ledges.push_back({x, y + 1});
        }
    for (int i = 0; i < recipe.enemies; ++i) {
        int x = 8 + (cols - 16) * (i + 1) / (recipe.enemies + 1);
        while (x < cols - 1 && pit(x)) ++x;
        int y = pit(x) ? rows / 2 : ground[size_t(x)];
        if (!ledges.empty()) {
            auto ledge = ledges[ledges.size() * size_t(i) / size_t(recipe.enemies)];
            x = ledge.first;
            y = ledge.second;
        }
        uint8_t kind = named_kinds[size_t(recipe.map + i * 7) % sizeof named_kinds];
        if (i == 5) kind = 2;  // a kind the editor has no name for
        uint16_t parameter = uint16_t(i % 4);
        if (i == 1) parameter = 0x14;
        if (i == 2) parameter = 0x15;
        // Y a little above the surface, where the name label shows clear of it.
        std::array<uint8_t, 8> r{kind, uint8_t(i % 3), uint8_t(parameter >> 8), uint8_t(parameter),
                                 uint8_t((x * 16 + 8) >> 8), uint8_t(x * 16 + 8), uint8_t((y * 16 - 12) >> 8), uint8_t(y * 16 - 12)};
        e.records.push_back(r);
    }
    return e;
}

std::vector<MapPlan> make_maps() {
    std::vector<MapPlan> out;
    for (const SampleMapRecipe& s : sample_map_recipes) {
        MapBuilder b(s);
        b.shape_ground();
        b.lay_ground();
        b.fill_pits();
        b.cave_ceiling();
        b.platforms();
        b.pillars_and_walls();
        b.decorate();
        // The start and end points stand on the ground near the two ends.
        int sx = 2, ex = b.cols - 3;
        b.claim_area(0, 0, 5, b.rows);
        b.claim_area(b.cols - 5, 0, 5, b.rows);
        b.place_blocks();

        MapPlan m;
        m.map = s.map;
        m.theme = s.theme;
        m.width = s.width;
        m.height = s.height;
        m.extra_rows = s.extra_rows;
        m.chase = s.chase;
        m.weather = s.weather;
        m.start_x = uint16_t(sx * 16 + 8);
        m.start_y = uint16_t(b.ground[size_t(sx)] * 16);
        m.end_x = uint16_t(ex * 16 + 8);
        m.end_y = uint16_t((b.ground[size_t(ex)] - 1) * 16);
        m.tiles = b.tiles;
        m.blocks = b.blocks;
        m.background = b.background();
        m.enemies = b.enemies();
        out.push_back(std::move(m));
    }
    return out;
}
