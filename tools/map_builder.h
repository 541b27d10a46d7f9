#pragma once
// The generator of one sample map: its terrain (sample_terrain.cpp), its
// blocks (sample_blocks.cpp) and its background and enemies (sample_maps.cpp).
#include <vector>

#include "tools/sample_rom.h"

enum Feature : uint32_t {
    f_rock_runs = 1u << 0,
    f_prizes = 1u << 1,
    f_ice = 1u << 2,
    f_ghosts = 1u << 3,
    f_telepads = 1u << 4,
    f_iron = 1u << 5,
    f_rubber = 1u << 6,
    f_shifting = 1u << 7,
    f_mushroom = 1u << 8,
    f_vanishing = 1u << 9,
    f_lifts = 1u << 10,
    f_drills = 1u << 11,
    f_collision = 1u << 12,
    f_hidden = 1u << 13,
    f_all = (1u << 14) - 1,
    // Block types the game's stream may hold that carry no data and draw
    // nothing (8, 13, 14, 15): extraction reports and drops them.
    f_unknown = 1u << 14,
    // The hidden variant of every other type that the stream can hold hidden.
    f_hidden_rest = 1u << 15,
};

// How one sample map is made: its number, theme and size, its background and
// enemies, and the block features it shows; MapBuilder turns it into a map.
struct SampleMapRecipe {
    uint8_t map, theme, width, height, extra_rows;
    bool chase;
    uint8_t weather;
    BackgroundPlan::Form background;
    int enemies;
    uint8_t start_marker;
    bool enemy_data_apart;
    uint32_t features;
};

inline bool liquid_theme(uint8_t theme) { return theme == 4 || theme == 6 || theme == 8; }
inline bool open_sky_theme(uint8_t theme) {
    return theme == 1 || theme == 3 || theme == 4 || theme == 5 || theme == 10;
}

struct MapBuilder {
    const SampleMapRecipe& recipe;
    int cols, rows;
    Bytes tiles;
    Bytes blocks;
    std::vector<uint8_t> claimed;  // squares kept free of further blocks
    std::vector<int> ground;       // surface row per column, rows for a pit
    Random rng;

    explicit MapBuilder(const SampleMapRecipe& s)
        : recipe(s), cols(s.width * 20), rows(s.height * 14), tiles(size_t(cols * rows), mt_empty),
          blocks(size_t(cols * rows) * 5, 0), claimed(size_t(cols * rows), 0), ground(size_t(cols), 0),
          rng(uint32_t(s.map) * 7919u + 17u) {}

    uint8_t& tile(int x, int y) { return tiles[size_t(y * cols + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }
    bool pit(int x) const { return ground[size_t(x)] >= rows; }
    bool air(int x, int y) {
        if (!inside(x, y)) return false;
        uint8_t t = tile(x, y);
        return t == mt_empty || t == mt_cloud_left || t == mt_cloud_right;
    }

    // Terrain: rolling ground with slopes and pits, then what stands on it.
    void shape_ground();
    void lay_ground();
    void fill_pits();
    void cave_ceiling();
    bool row_is_air(int x0, int y, int len);
    void platforms();
    void pillars_and_walls();
    void decorate();

    // Blocks, kept apart by a margin so that runs and attachments stay clean.
    void claim_area(int x0, int y0, int w, int h);
    bool area_free(int x0, int y0, int w, int h);
    bool find_spot(int w, int h, bool grounded, int& fx, int& fy);
    void set_block(int x, int y, uint8_t code, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0, uint8_t d4 = 0);
    void place_blocks();

    BackgroundPlan background();
    EnemyPlan enemies();
};
