#pragma once
// Where the cartridge keeps what the suite reads and writes: the game's level
// data base and its tables, the rebuilt level data an import writes from
// 0x100000 (its level order and the program references pointed at it), the
// level names and bonuses, and the Mega Drive header fields the import fixes.
// Every program and test that needs an address takes it from here.
#include <cstddef>
#include <cstdint>

// The game's own level data: the base, the level order pointer and the map
// pointers (one word per map, added to the base).
constexpr uint32_t level_data_base = 0x4033A;
constexpr uint32_t level_order_pointer_offset = level_data_base + 4;  // 0x4033E
constexpr uint32_t map_pointers_offset = level_data_base + 8;         // 0x40342
constexpr uint32_t named_level_count_offset = 0x1AB4C;
constexpr uint32_t level_name_entries_offset = 0x1A842;  // 10 bytes per level
constexpr uint32_t shared_level_name_entry_offset = 0x1AB1C;
constexpr uint32_t path_bonus_offset = 0xD8E8;
constexpr uint32_t speed_bonus_offset = 0xD934;

constexpr int map_count = 126;    // maps 0x00 to 0x7D
constexpr int level_count = 106;  // levels 0x00 to 0x69
constexpr uint8_t last_level = 0x69;
constexpr uint8_t last_map = 0x7D;
constexpr uint32_t level_header_size = 28;
constexpr uint32_t level_name_entry_size = 10;

// The rebuilt level data: base, level order pointer, map pointers, the level
// order and the level headers, then the layouts.
constexpr uint32_t import_base = 0x100000;
constexpr uint32_t import_level_order_pointer = import_base + 4;
constexpr uint32_t import_map_pointers = import_base + 8;
constexpr uint32_t import_level_order_at = import_base + 0x104;
constexpr uint32_t import_headers_at = import_base + 0x170;
constexpr uint16_t import_first_map_pointer = 0x154;  // + 28 k for the k-th present map (k from 1)

// Maps larger than this do not fit the game's 16-bit grid of 5-byte squares.
constexpr uint32_t import_max_screens = 46;

// The level order written by every import: the map of each level 0x00-0x69, then FF FF.
constexpr uint8_t import_level_order[108] = {
    0x4A, 0x4B, 0x2D, 0x2E, 0x01, 0x00, 0x02, 0x0E, 0x54, 0x56, 0x18, 0x1D, 0x3D, 0x37, 0x2C, 0x2B, 0x13, 0x4C,
    0x49, 0x14, 0x16, 0x0B, 0x0C, 0x3F, 0x40, 0x34, 0x1C, 0x27, 0x21, 0x0D, 0x6C, 0x4F, 0x4D, 0x19, 0x0A, 0x5C,
    0x25, 0x26, 0x35, 0x3E, 0x2F, 0x31, 0x74, 0x3B, 0x5A, 0x33, 0x3A, 0x57, 0x10, 0x59, 0x38, 0x05, 0x30, 0x55,
    0x32, 0x0F, 0x48, 0x47, 0x03, 0x53, 0x04, 0x36, 0x15, 0x12, 0x22, 0x41, 0x17, 0x4E, 0x58, 0x11, 0x39, 0x42,
    0x3C, 0x61, 0x5E, 0x5F, 0x60, 0x5D, 0x62, 0x64, 0x67, 0x6E, 0x75, 0x66, 0x68, 0x6D, 0x6F, 0x70, 0x77, 0x78,
    0x63, 0x65, 0x69, 0x6A, 0x6B, 0x71, 0x08, 0x7C, 0x7D, 0x7A, 0x7B, 0x79, 0x72, 0x73, 0x76, 0x09, 0xFF, 0xFF};

// The program's references to the level data: each offset holds the value
// after an import, and the same value moved to level_data_base before.
struct PointerPatch {
    uint32_t value;
    uint32_t offset;
};
constexpr PointerPatch import_pointer_patches[] = {
    {import_base, 0x690},     {import_base, 0x6B8},     {import_base, 0x11A50},   {import_base, 0x19AF8},
    {import_base + 4, 0x236C},  {import_base + 4, 0xBCD2},  {import_base + 4, 0x11A38}, {import_base + 4, 0x11AC8},
    {import_base + 4, 0x11D6E}, {import_base + 4, 0x11DE0}, {import_base + 4, 0x14C3C}, {import_base + 4, 0x19AE0},
    {import_base + 4, 0x3051A}, {import_base + 4, 0x3075C}, {import_base + 4, 0x307E4},
    {import_base + 8, 0x11A44}, {import_base + 8, 0x19AEC},
};

// The Mega Drive header fields the import fixes.
constexpr uint32_t rom_end_address_at = 0x1A4;
constexpr uint32_t rom_checksum_at = 0x18E;
constexpr uint32_t rom_checksum_from = 0x200;
constexpr uint32_t rom_size_unit = 0x100000;  // the ROM is padded to whole MiB

// The Mega Drive cartridge checksum: the sum modulo 65536 of the big-endian
// words from 0x200 to the end.
uint16_t cartridge_checksum(const uint8_t* rom, size_t size);
