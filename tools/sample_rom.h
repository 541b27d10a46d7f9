#pragma once
// The sample cartridge: a synthetic 1 MiB Mega Drive image that holds, at the
// places where the converter looks, level tables, maps, themes and the
// editor's graphics -- all generated here and encoded with the converter's own
// encoders. It is the data of the demo and the fixture of the end-to-end tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/endian.h"  // Bytes, append_be16, append_be32

constexpr uint32_t sample_rom_size = 0x100000;

// A span of the image that something occupies, kept so that nothing is
// written twice and nothing covers a table or a program pointer.
struct Region {
    uint32_t start;
    uint32_t size;
    std::string what;
};

// Free space that the builder fills from the bottom up.
struct Zone {
    uint32_t next;
    uint32_t end;
};

struct SampleImage {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(sample_rom_size, 0);
    std::vector<Region> used;
    std::vector<std::string> problems;  // layout faults; the image is not written when any

    // Claims [at, at + size); a clash with an earlier claim is a problem.
    void reserve(uint32_t at, uint32_t size, const std::string& what);
    // Claims the span and copies the bytes there.
    void put(uint32_t at, const Bytes& data, const std::string& what);
    void put_word(uint32_t at, uint16_t v, const std::string& what);
    void put_pointer(uint32_t at, uint32_t v, const std::string& what);
    // Writes into an already claimed span (tables filled in after placing).
    void poke_word(uint32_t at, uint16_t v);
    void poke_pointer(uint32_t at, uint32_t v);
    // Puts the bytes at the first even offset of the zone that clashes with
    // nothing; returns that offset.
    uint32_t place(Zone& zone, const Bytes& data, const std::string& what);
    bool overlaps(uint32_t at, uint32_t size) const;
};

// 9-bit Mega Drive colour word from components 0 to 7.
constexpr uint16_t md_colour(int r, int g, int b) { return uint16_t((b << 9) | (g << 5) | (r << 1)); }

// A 16 x 16 (or any size) picture of 4-bit pixel values, row by row.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> px;

    Picture(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h), 0) {}
    uint8_t at(int x, int y) const { return px[size_t(y * width + x)]; }
    void set(int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < width && y < height) px[size_t(y * width + x)] = v;
    }
    void fill(int x0, int y0, int w, int h, uint8_t v) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, v);
    }
};

// The 32-byte Mega Drive pattern of the 8 x 8 block at (x0, y0).
std::array<uint8_t, 32> cut_pattern(const Picture& p, int x0, int y0);
// The picture as sprite columns 8 pixels wide, each column top to bottom.
Bytes picture_columns(const Picture& p);

// Small deterministic generator, so that every build gives the same image.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// ---- themes (sample_themes.cpp) ----

// Metatile numbers every theme defines; the maps draw with these.
enum Metatile : uint8_t {
    mt_empty = 0x00,
    mt_ground_top = 0x01,
    mt_ground_fill = 0x02,
    mt_ground_corner_left = 0x03,
    mt_ground_corner_right = 0x04,
    mt_wall_left = 0x05,
    mt_wall_right = 0x06,
    mt_ceiling = 0x07,
    mt_slope_up = 0x08,    // surface rising to the right
    mt_slope_down = 0x09,  // surface falling to the right
    mt_platform_left = 0x10,
    mt_platform_middle = 0x11,
    mt_platform_right = 0x12,
    mt_bridge = 0x13,
    mt_bricks = 0x14,
    mt_pillar_top = 0x15,
    mt_pillar = 0x16,
    mt_liquid_top = 0x20,
    mt_liquid = 0x21,
    mt_spikes = 0x22,
    mt_plant = 0x30,
    mt_stone = 0x31,
    mt_cloud_left = 0x32,
    mt_cloud_right = 0x33,
    mt_ground_fill_2 = 0x40,  // texture variants of the fill and the surface
    mt_ground_fill_3 = 0x41,
    mt_ground_top_2 = 0x42,
};

struct ThemeData {
    std::array<uint16_t, 15> colours1;
    std::array<uint16_t, 8> colours2;
    Bytes patterns;      // 11392 bytes, uncompressed
    Bytes second_block;  // 4096 bytes, uncompressed
    std::array<uint16_t, 1024> metatiles;  // name-table words as the ROM holds them
    std::array<uint8_t, 256> attributes;
    bool patterns_fit = true;  // false when the pictures needed more than 355 patterns
};

ThemeData make_theme(uint8_t theme);

// ---- resource graphics (sample_graphics.cpp, sample_font.cpp) ----

struct ResourceData {
    std::array<uint16_t, 15> palette1;
    std::array<uint16_t, 12> palette2;
    Bytes patterns_small;  // 576: resource patterns 0-17
    Bytes patterns_large;  // 6784: resource patterns 18-229
    Bytes spare1;          // 384
    Bytes spare2;          // 384
    Bytes font;            // 1440: 45 glyphs
    Bytes end_art1;        // 128
    Bytes end_art2;        // 640
    Bytes start_art;       // 384
};

ResourceData make_resources();
Bytes make_font();

// ---- maps (sample_maps.cpp, sample_terrain.cpp, sample_blocks.cpp) ----

struct BackgroundPlan {
    enum Form { none, plain_list, list_with_origin, block } form = none;
    Bytes map_section;  // the pieces as a map file holds them (list forms), or the 232 bytes
    uint16_t origin_x = 0, origin_y = 0;
};

struct EnemyPlan {
    std::array<uint16_t, 3> art_load{};
    uint8_t start_marker = 0x80;
    bool data_apart = false;  // enemy data away from its header
    uint32_t spare = 0;       // header bytes 4-7, which the game does not read
    std::vector<std::array<uint8_t, 8>> records;  // as the ROM holds them
};

struct MapPlan {
    uint8_t map;
    uint8_t theme;
    uint8_t width, height, extra_rows;
    bool chase;
    uint8_t weather;
    uint16_t start_x, start_y, end_x, end_y;
    Bytes tiles;   // width x height x 280
    Bytes blocks;  // 5 bytes per square, map file form (type byte 0x80 | code)
    BackgroundPlan background;
    EnemyPlan enemies;
};

std::vector<MapPlan> make_maps();

// ---- the whole image (sample_levels.cpp, sample_cartridge.cpp, sample_image.cpp) ----

// Free space of the image, by what goes there.
struct Zones {
    Zone levels{0x40440, 0x50000};     // level order and headers: within 64 KiB of the base
    Zone layouts{0x50000, 0x7B000};    // the maps' four layouts
    Zone colours{0x7B040, 0x7C000};    // colour pointers, reachable as 0x7B018 + a 16-bit word
    Zone graphics{0x7C000, 0x99000};   // theme graphics
    Zone more_graphics{0xA1000, sample_rom_size};
    Zone misc{0xE000, 0x11A00};        // names, resource pieces reached through pointers
};

// Level names and bonuses; level order, map pointers, headers and layouts.
void place_level_names(SampleImage& img, Zones& z);
void place_maps(SampleImage& img, Zones& z);

// The level viewer's program and the 68000 vectors that start it.
void place_viewer(SampleImage& img);

// Builds the image; its problems list says why it is unusable, if it is.
SampleImage build_sample_rom();
