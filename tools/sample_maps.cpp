// The sample cartridge's maps: tile layouts that read as platform levels
// (rolling ground with slopes, pits, ledges, bridges, pillars, walls and
// decorations), blocks of every kind the editor draws, backgrounds in every
// stored form and enemies standing on the ground.
#include <algorithm>

#include "tools/sample_rom.h"

namespace {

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
};

struct MapSpec {
    uint8_t map, theme, width, height, extra_rows;
    bool chase;
    uint8_t weather;
    BackgroundPlan::Form background;
    int enemies;
    uint8_t start_marker;
    bool enemy_data_apart;
    uint32_t features;
};

// The present maps. The map numbers are those the first levels of the level
// order play, so that the level report of those levels finds a map.
const MapSpec map_specs[] = {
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
};

// Kinds with a name in the editor's table, for the enemies of the maps.
constexpr uint8_t named_kinds[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                   18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 32, 34, 35, 36};

bool liquid_theme(uint8_t theme) { return theme == 4 || theme == 6 || theme == 8; }
bool open_sky_theme(uint8_t theme) { return theme == 1 || theme == 3 || theme == 4 || theme == 5 || theme == 10; }

struct Builder {
    const MapSpec& spec;
    int cols, rows;
    Bytes tiles;
    Bytes blocks;
    std::vector<uint8_t> claimed;  // squares kept free of further blocks
    std::vector<int> ground;       // surface row per column, rows for a pit
    Random rng;

    explicit Builder(const MapSpec& s)
        : spec(s), cols(s.width * 20), rows(s.height * 14), tiles(size_t(cols * rows), mt_empty),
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

    // ---- tiles ----

    void shape_ground() {
        int g = rows - 3;
        int since_change = 0;
        for (int x = 0; x < cols; ++x) {
            bool near_ends = x < 6 || x >= cols - 6;
            ++since_change;
            if (!near_ends && since_change > 3 && cols >= 40) {
                int roll = rng.below(100);
                if (roll < 14 && g > rows - 7 && g > 4) {
                    --g;
                    since_change = 0;
                } else if (roll < 28 && g < rows - 2) {
                    ++g;
                    since_change = 0;
                } else if (roll < 36 && x < cols - 10) {
                    int width = 2 + rng.below(2);
                    for (int i = 0; i < width; ++i) ground[size_t(x + i)] = rows;
                    x += width - 1;
                    since_change = -2;  // flat ground on both sides of a pit
                    continue;
                }
            }
            ground[size_t(x)] = g;
        }
    }

    void lay_ground() {
        for (int x = 0; x < cols; ++x) {
            if (pit(x)) continue;
            int g = ground[size_t(x)];
            bool pit_left = x > 0 && pit(x - 1);
            bool pit_right = x < cols - 1 && pit(x + 1);
            uint8_t top = mt_ground_top;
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

    void fill_pits() {
        for (int x = 0; x < cols; ++x) {
            if (!pit(x)) continue;
            if (liquid_theme(spec.theme)) {
                tile(x, rows - 2) = mt_liquid_top;
                tile(x, rows - 1) = mt_liquid;
            } else {
                tile(x, rows - 1) = mt_spikes;
            }
        }
        // Bridges over some pits, at the height of the lower edge.
        for (int x = 1; x < cols - 1; ++x) {
            if (!pit(x) || pit(x - 1) || !rng.chance(50)) continue;
            int end = x;
            while (end < cols && pit(end)) ++end;
            if (end >= cols) break;
            int y = std::max(ground[size_t(x - 1)], ground[size_t(end)]);
            for (int i = x; i < end; ++i) tile(i, y) = mt_bridge;
            x = end;
        }
    }

    void cave_ceiling() {
        if (spec.theme != 8) return;
        for (int x = 0; x < cols; ++x) {
            int depth = 1 + (x / 5) % 2;
            for (int y = 0; y < depth; ++y) tile(x, y) = mt_ground_fill;
            tile(x, depth) = mt_ceiling;
        }
    }

    bool row_is_air(int x0, int y, int len) {
        for (int x = x0 - 1; x <= x0 + len; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                if (inside(x, y + dy) && !air(x, y + dy)) return false;
        return x0 >= 0 && x0 + len <= cols;
    }

    void platforms() {
        int wanted = cols * rows / 90 + 1;
        for (int tries = 0; tries < wanted * 20 && wanted > 0; ++tries) {
            int len = 2 + rng.below(4);
            int x = rng.below(std::max(1, cols - len));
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

    void pillars_and_walls() {
        for (int x = 8; x < cols - 8; ++x) {
            if (pit(x) || pit(x + 1) || ground[size_t(x)] != ground[size_t(x + 1)]) continue;
            int g = ground[size_t(x)];
            if (tile(x, g) != mt_ground_top && tile(x, g) != mt_ground_top_2) continue;
            int roll = rng.below(100);
            if (roll < 5 && g >= 5 && air(x, g - 3)) {
                tile(x, g - 3) = mt_pillar_top;
                tile(x, g - 2) = mt_pillar;
                tile(x, g - 1) = mt_pillar;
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

    void decorate() {
        for (int x = 0; x < cols; ++x) {
            if (pit(x)) continue;
            int g = ground[size_t(x)];
            uint8_t t = tile(x, g);
            if ((t == mt_ground_top || t == mt_ground_top_2) && g > 0 && air(x, g - 1) && rng.chance(14))
                tile(x, g - 1) = rng.chance(60) ? mt_plant : mt_stone;
        }
        if (!open_sky_theme(spec.theme)) return;
        for (int x = 2; x + 1 < cols; x += 5 + rng.below(6)) {
            int y = 1 + rng.below(3);
            if (air(x, y) && air(x + 1, y)) {
                tile(x, y) = mt_cloud_left;
                tile(x + 1, y) = mt_cloud_right;
            }
        }
    }

    // ---- blocks ----

    void claim_area(int x0, int y0, int w, int h) {
        for (int y = y0 - 1; y <= y0 + h; ++y)
            for (int x = x0 - 1; x <= x0 + w; ++x)
                if (inside(x, y)) claimed[size_t(y * cols + x)] = 1;
    }

    bool area_free(int x0, int y0, int w, int h) {
        for (int y = y0 - 1; y <= y0 + h; ++y)
            for (int x = x0 - 1; x <= x0 + w; ++x) {
                if (!inside(x, y)) continue;
                if (claimed[size_t(y * cols + x)]) return false;
                if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h && !air(x, y)) return false;
            }
        return x0 >= 1 && y0 >= 1 && x0 + w < cols && y0 + h < rows;
    }

    // Finds room for a w x h group, standing on solid ground when grounded.
    bool find_spot(int w, int h, bool grounded, int& fx, int& fy) {
        for (int tries = 0; tries < 400; ++tries) {
            int x = 6 + rng.below(std::max(1, cols - 12 - w));
            int y;
            if (grounded) {
                if (pit(x)) continue;
                y = ground[size_t(x)] - h;
                bool flat = true;
                for (int i = 0; i < w; ++i) flat = flat && !pit(x + i) && ground[size_t(x + i)] == ground[size_t(x)];
                if (!flat) continue;
            } else {
                y = 2 + rng.below(std::max(1, rows - 4 - h));
            }
            if (area_free(x, y, w, h)) {
                fx = x;
                fy = y;
                claim_area(x, y, w, h);
                return true;
            }
        }
        return false;
    }

    void set_block(int x, int y, uint8_t code, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0, uint8_t d4 = 0) {
        uint8_t* sq = &blocks[size_t(y * cols + x) * 5];
        sq[0] = uint8_t(0x80 | code);
        sq[1] = d1;
        sq[2] = d2;
        sq[3] = d3;
        sq[4] = d4;
    }

    void place_blocks() {
        uint32_t f = spec.features;
        int x, y;
        if ((f & f_rock_runs) && find_spot(5, 1, false, x, y))
            for (int i = 0; i < 5; ++i) set_block(x + i, y, 0);
        if ((f & f_rock_runs) && find_spot(1, 3, true, x, y))
            for (int i = 0; i < 3; ++i) set_block(x, y + i, 0);
        if ((f & f_prizes) && find_spot(4, 1, false, x, y))
            for (int i = 0; i < 4; ++i) set_block(x + i, y, 1, uint8_t((i * 5 + spec.map) & 0x0F));
        if ((f & f_prizes) && find_spot(1, 2, false, x, y)) {
            set_block(x, y, 1, 0x13);  // disguised
            set_block(x, y + 1, 1, 0x07);
        }
        if ((f & f_ice) && find_spot(4, 2, true, x, y))
            for (int i = 0; i < 4; ++i) {
                set_block(x + i, y + 1, 2);
                if (i % 3 == 0) set_block(x + i, y, 2);
            }
        if ((f & f_ghosts) && find_spot(6, 1, false, x, y)) {
            // Two timings in one row: the run is cut where the data changes.
            for (int i = 0; i < 6; ++i) {
                bool late = i >= 3;
                uint16_t show = late ? 0x2A0 : 0x0F0;
                set_block(x + i, y, 3, late ? 0x40 : 0x10, uint8_t(show), uint8_t(show >> 8), late ? 0x60 : 0x30);
            }
        }
        if ((f & f_ghosts) && find_spot(1, 3, false, x, y))
            for (int i = 0; i < 3; ++i) set_block(x, y + i, 3, 0x00, 0x78, 0x00, 0x78);
        if (f & f_telepads) {
            int ax, ay, bx, by;
            if (find_spot(2, 1, true, ax, ay) && find_spot(2, 1, true, bx, by)) {
                // Each pad sends the player to the other one (X in 9 bits, Y in 8).
                set_block(ax, ay, 4, spec.map, uint8_t(by), uint8_t(bx), uint8_t((bx >> 8) & 1));
                set_block(bx, by, 4, spec.map, uint8_t(ay), uint8_t(ax), uint8_t((ax >> 8) & 1));
            }
            if (find_spot(2, 1, false, x, y)) set_block(x, y, 4, 0x4A, 0x05, 0x2C, 0x01);  // X 0x12C: the 9th bit
        }
        if ((f & f_iron) && find_spot(2, 2, true, x, y)) {
            set_block(x, y, 5);
            set_block(x + 1, y, 5);
            set_block(x, y + 1, 5);
            set_block(x + 1, y + 1, 5);
        }
        if ((f & f_rubber) && find_spot(3, 1, true, x, y))
            for (int i = 0; i < 3; ++i) set_block(x + i, y, 6);
        if ((f & f_shifting) && find_spot(1, 2, false, x, y)) {
            set_block(x, y, 7);
            set_block(x, y + 1, 7);
        }
        if ((f & f_mushroom) && find_spot(1, 1, true, x, y)) set_block(x, y, 9);
        if ((f & f_vanishing) && find_spot(4, 1, false, x, y)) {
            const uint8_t cannons[] = {0x01, 0x0A, 0x05, 0x0F};
            for (int i = 0; i < 4; ++i) set_block(x + i, y, 10, cannons[i]);
        }
        if ((f & f_vanishing) && find_spot(1, 2, false, x, y)) {
            set_block(x, y, 10, 0x08);
            set_block(x, y + 1, 10, 0x04);
        }
        if (f & f_lifts)
            for (int i = 0; i < 2; ++i)
                if (find_spot(1, 1, false, x, y)) set_block(x, y, 11);
        if (f & f_drills) {
            // Drill heads show in the neighbouring squares, which the margin keeps free.
            const uint8_t directions[] = {0x02, 0x08, 0x01, 0x04, 0x0F, 0x00};
            for (uint8_t d : directions)
                if (find_spot(1, 1, false, x, y)) set_block(x, y, 12, d);
            if (find_spot(3, 1, false, x, y))
                for (int i = 0; i < 3; ++i) set_block(x + i, y, 12, 0x05);
        }
        if ((f & f_collision) && find_spot(8, 1, true, x, y))
            for (int i = 0; i < 8; ++i) set_block(x + i, y, 16, uint8_t(i));
        if (f & f_hidden) {
            if (find_spot(3, 1, false, x, y))
                for (int i = 0; i < 3; ++i) set_block(x + i, y, 0x20 | 0);
            if (find_spot(2, 1, false, x, y)) {
                set_block(x, y, 0x20 | 1, 0x05);
                set_block(x + 1, y, 0x20 | 1, 0x1C);
            }
            if (find_spot(1, 2, false, x, y)) {
                set_block(x, y, 0x20 | 5);
                set_block(x, y + 1, 0x20 | 5);
            }
            if (find_spot(1, 1, false, x, y)) set_block(x, y, 0x20 | 3, 0x20, 0x50, 0x01, 0x20);
        }
    }

    // ---- background and enemies ----

    BackgroundPlan background() {
        BackgroundPlan b;
        b.form = spec.background;
        if (b.form == BackgroundPlan::none) return b;
        if (b.form == BackgroundPlan::block) {
            b.map_section.push_back(uint8_t(spec.theme * 0x10 + spec.width));
            for (int i = 1; i < 232; ++i) b.map_section.push_back(uint8_t((i * 7 + spec.map) & 0xFF));
            return b;
        }
        // Piece lists: an empty one for the smallest maps.
        int pieces = spec.width <= 2 ? 0 : 2 + spec.width / 2;
        for (int i = 0; i < pieces; ++i) {
            append_be16(b.map_section, uint16_t(1 + rng.below(0x20)));
            append_be16(b.map_section, uint16_t(rng.below(cols * 16)));
            append_be16(b.map_section, uint16_t(rng.below(rows * 16)));
        }
        append_be16(b.map_section, 0xFFFF);
        if (b.form == BackgroundPlan::list_with_origin) {
            b.origin_x = 0x100;
            b.origin_y = 0x20;
        }
        return b;
    }

    EnemyPlan enemies() {
        EnemyPlan e;
        e.start_marker = spec.start_marker;
        e.data_apart = spec.enemy_data_apart;
        e.spare = (spec.map % 3 == 0) ? 0x00C0FFEEu : 0;
        e.art_load = {uint16_t(0x0100 | spec.theme), uint16_t(0x0200 | spec.width), uint16_t(0x0300 | spec.map)};
        for (int i = 0; i < spec.enemies; ++i) {
            int x = 8 + (cols - 16) * (i + 1) / (spec.enemies + 1);
            while (x < cols - 1 && pit(x)) ++x;
            int y = pit(x) ? rows / 2 : ground[size_t(x)];
            uint8_t kind = named_kinds[size_t(spec.map + i * 7) % sizeof named_kinds];
            if (i == 5) kind = 2;  // a kind the editor has no name for
            uint16_t parameter = uint16_t(i % 4);
            if (i == 1) parameter = 0x14;
            if (i == 2) parameter = 0x15;
            std::array<uint8_t, 8> r{kind, uint8_t(i % 3), uint8_t(parameter >> 8), uint8_t(parameter),
                                     uint8_t((x * 16 + 8) >> 8), uint8_t(x * 16 + 8), uint8_t((y * 16) >> 8), uint8_t(y * 16)};
            e.records.push_back(r);
        }
        return e;
    }
};

}  // namespace

std::vector<MapPlan> make_maps() {
    std::vector<MapPlan> out;
    for (const MapSpec& s : map_specs) {
        Builder b(s);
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
