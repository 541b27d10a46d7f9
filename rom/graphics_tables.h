#pragma once
// Where the game keeps the graphics that the theme and resource files gather:
// six per-theme pointer tables and ten resource sources at fixed ROM offsets.
// Shared by the extraction and by the sample cartridge builder, which has to
// put its graphics exactly where the extraction looks.
#include <cstdint>

// Per-theme tables: the ROM holds the address of each table at these offsets.
// Entry X (theme 1 to 10) of a pointer table is the 32-bit pointer at
// table + 4X; entry X of a colour table is a 16-bit word V at table + 2X, and
// the colours lie at the 32-bit pointer stored at theme_colour_pointer_base + V.
constexpr uint32_t theme_patterns_table = 0x7B018;
constexpr uint32_t theme_second_block_table = 0x7B01C;
constexpr uint32_t theme_metatiles_table = 0x7B020;
constexpr uint32_t theme_colours1_table = 0x7B028;
constexpr uint32_t theme_colours2_table = 0x7B02C;
constexpr uint32_t theme_attributes_table = 0x7B030;
constexpr uint32_t theme_colour_pointer_base = 0x7B018;

constexpr uint32_t theme_colours1_bytes = 30;
constexpr uint32_t theme_colours2_bytes = 16;
constexpr uint32_t theme_patterns_bytes = 11392;
constexpr uint32_t theme_second_block_bytes = 4096;
constexpr uint32_t theme_metatile_words = 1024;
constexpr uint32_t theme_attribute_bytes = 256;

// The resource file's sources, in file order.
enum class ResourceSource { raw, raw_via_pointer, compressed };
struct ResourcePiece {
    ResourceSource source;
    uint32_t rom_offset;   // where the bytes, the pointer or the stream lie
    uint32_t skip;         // added to the pointer (raw_via_pointer only)
    uint32_t size;         // bytes in the file; the decoder's target
};
constexpr ResourcePiece resource_pieces[10] = {
    {ResourceSource::raw, 0xD00C, 0, 30},
    {ResourceSource::raw_via_pointer, 0xA0A02, 0, 24},
    {ResourceSource::compressed, 0xCAB2, 0, 576},
    {ResourceSource::compressed, 0x992E4, 0, 6784},
    {ResourceSource::compressed, 0x5B92, 0, 384},
    {ResourceSource::compressed, 0x5C83, 0, 384},
    {ResourceSource::compressed, 0x1DA86, 0, 1440},
    {ResourceSource::raw, 0x12BA4, 0, 128},
    {ResourceSource::raw_via_pointer, 0x4668, 0, 640},
    {ResourceSource::raw_via_pointer, 0xA0A4E, 6, 384},
};
