// The import's road for one map file: the reader's checks, the game's size
// limit, then the block, background and enemy encoders. Every block the
// encoder keeps decodes back as the same type with its kept data bits, and
// no block appears that the file did not hold, except where a run passes
// over a square of a type the game does not read back (8, 13 to 15, hidden
// collision); a square of an unknown code (types 17 to 31) stays empty.
#include <cstddef>
#include <cstdint>

#include "converter/import.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/enemy_codec.h"
#include "rom/layout.h"

namespace {

// The data bits the ROM encoding keeps, d1 to d4, by block type; types
// without an entry here are not written at all.
struct Kept {
    bool written;
    uint8_t mask[4];
};
constexpr Kept kept[block_type_count] = {
    {true, {0, 0, 0, 0}},          {true, {0x1F, 0, 0, 0}},    {true, {0, 0, 0, 0}},
    {true, {0xFF, 0xFF, 0x07, 0xFF}}, {true, {0xFF, 0xFF, 0xFF, 0x01}}, {true, {0, 0, 0, 0}},
    {true, {0, 0, 0, 0}},          {true, {0, 0, 0, 0}},       {false, {0, 0, 0, 0}},
    {true, {0, 0, 0, 0}},          {true, {0x0F, 0, 0, 0}},    {true, {0, 0, 0, 0}},
    {true, {0x0F, 0, 0, 0}},       {false, {0, 0, 0, 0}},      {false, {0, 0, 0, 0}},
    {false, {0, 0, 0, 0}},         {true, {0x07, 0, 0, 0}}};

void check_blocks(const MapFile& map, const Result<Bytes>& encoded) {
    const DecodedBlocks back = decode_block_grid(encoded.value(), 0, map.width, map.height(), all_block_types);
    FUZZ_CHECK(!back.past_end);
    const std::vector<uint8_t>& decoded = back.grid;
    FUZZ_CHECK(decoded.size() == map.blocks.size());
    bool after_telepad = false;  // the game keeps that square for the telepad
    for (size_t s = 0; s < map.grid_size(); ++s) {
        const uint8_t* in = &map.blocks[s * block_entry_size];
        const uint8_t* out = &decoded[s * block_entry_size];
        const uint8_t code = in[0] & 0x3F;
        const uint8_t type = code & block_type_mask;
        const bool skip = after_telepad;
        after_telepad = !skip && in[0] != 0 && type == block_telepad;
        if (skip) continue;
        const bool written = in[0] != 0 && type < block_type_count && kept[type].written &&
                             !(type == block_collision && (code & block_hidden));
        if (type >= block_type_count) {
            // A code beyond the last type is not written, and no run passes over it.
            FUZZ_CHECK(out[0] == 0);
            continue;
        }
        if (!written) {
            // Nothing is written for it, but a run of a type not above its own
            // may pass over it (the game's runs cover every square between
            // their ends; higher types are set afterwards by their own lists).
            FUZZ_CHECK(out[0] == 0 || (out[0] & block_type_mask) <= type);
            continue;
        }
        FUZZ_CHECK(out[0] == (block_type_flag | code));
        for (size_t i = 0; i < 4; ++i) FUZZ_CHECK((out[1 + i] & kept[type].mask[i]) == (in[1 + i] & kept[type].mask[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Result<MapFile> parsed = parse_map_file(Bytes(data, data + size));
    if (!parsed) return 0;
    const MapFile& map = parsed.value();
    if (uint32_t(map.width) * map.height() > import_max_screens) return 0;  // the import refuses it

    const Result<Bytes> blocks = encode_block_layout(map.blocks, map.width, map.height());
    if (blocks.ok()) {
        FUZZ_CHECK(blocks.value().size() <= max_block_layout_bytes + 3);
        check_blocks(map, blocks);
    }
    const Result<Bytes> background = encode_background_layout(map.background, map.background_theme());
    if (background.ok() && background_form(map.background_theme()) == BackgroundForm::block)
        FUZZ_CHECK(background.value().size() == background_block_form_size);
    const Result<Bytes> enemies = encode_enemy_layout(map.enemies);
    if (enemies.ok())
        FUZZ_CHECK(enemies.value().size() == enemy_rom_header_size + 2 + enemy_record_size * enemy_count(map.enemies));
    return 0;
}
