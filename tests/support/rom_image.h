#pragma once
// A small synthetic cartridge image for tests: bytes, words and pointers at
// offsets, the level tables at their fixed place, level headers, names and
// compressed streams. Nothing here comes from a real game; every value is
// chosen by the test that builds the image.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/level_report.h"

struct RomImage {
    std::vector<uint8_t> bytes;
    // Where append_data puts the next block; after the level tables.
    uint32_t data_cursor = 0x41000;
    int headers_placed = 0;

    // Offsets of the tables the builder lays out inside the level data base,
    // in the same arrangement as the rebuilt area of an import.
    static constexpr uint32_t level_order_at = level_data_base + 0x104;
    static constexpr uint32_t absent_header_at = level_data_base + 0x170;
    static constexpr uint32_t first_header_at = absent_header_at + level_header_size;

    // An image of the given size, zero-filled, with a level data base whose
    // every map is absent and whose level order is all map 0x00.
    explicit RomImage(uint32_t size = 0x42000);

    void put_byte(uint32_t at, uint8_t v);
    void put_word(uint32_t at, uint16_t v);
    void put_pointer(uint32_t at, uint32_t v);
    void put_bytes(uint32_t at, const std::vector<uint8_t>& data);
    uint8_t byte_at(uint32_t at) const { return at < bytes.size() ? bytes[at] : 0; }
    uint16_t word_at(uint32_t at) const;
    uint32_t pointer_at(uint32_t at) const;

    // Copies the data to the next free even offset of the data area and returns it.
    uint32_t append_data(const std::vector<uint8_t>& data);
    // Compresses raw with the converter's compressor, appends it, returns its offset.
    uint32_t append_stream(const std::vector<uint8_t>& raw);

    // Writes the header into the next header slot and points map's word at it;
    // returns the header's ROM offset.
    uint32_t set_map(uint8_t map, const LevelHeader& header);
    // Level L plays map m.
    void set_level_map(uint8_t level, uint8_t map);
    // The named-level count and one level's name entry (encoded name bytes,
    // which the caller ends with 0xFF) and bonuses.
    void set_named_level_count(int16_t count);
    void set_level_name(uint8_t level, const std::vector<uint8_t>& encoded, int8_t numerals);
    void set_shared_level_name(const std::vector<uint8_t>& encoded, int8_t numerals);
    void set_bonuses(uint8_t level, uint8_t path_thousands, uint8_t speed_seconds);

    bool save(const std::string& path) const;
};

// A level header with the given size and theme (in both attribute bytes, so the
// map is present) and everything else zero.
LevelHeader make_level_header(uint8_t width, uint8_t height, uint8_t theme);
