// The -map action: one level map of the ROM as a map file ("mapXX.zvm"),
// assembled in the run's stream and written out whole at the end.
#include <cstdio>
#include <string>

#include "converter/actions.h"
#include "converter/background_codec.h"
#include "converter/block_codec.h"
#include "converter/compression.h"
#include "converter/enemy_codec.h"
#include "converter/level_tables.h"
#include "formats/bytes.h"
#include "formats/map_file.h"

namespace {

void put_le16_at(uint8_t* b, uint16_t v) {
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

// Notes the stream position as a section offset in the header; the position
// itself does not move.
void store_offset(ByteBuffer& buf, size_t at) {
    buf.patch(uint16_t(at), uint8_t(buf.position));
    buf.patch(uint16_t(at + 1), uint8_t(buf.position >> 8));
}

bool file_exists(const std::string& name) {
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Opening for append creates a missing file but leaves an existing one as it
// is, so a map that is refused later has not cost the user their old file.
bool can_create(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

void extract_map(Run& run, uint8_t map, uint8_t block_filter) {
    const LevelHeader h = load_level_header(run.rom, map);
    if (!map_exists(run, map)) {
        run.con.error("this map doesn't exist");
        run.con.pause();
        return;
    }

    const std::string name = map_file_name(map);
    const size_t grid = map_grid_size(h.width, h.height_byte());
    if (grid > map_grid_max_squares) {
        run.con.error("map %02x has %zu squares; a map file holds at most %zu, \"%s\" not written", map, grid,
                      map_grid_max_squares, name.c_str());
        return;
    }
    const bool existed = file_exists(name);
    if (!can_create(name)) {
        run.con.error("cannot create file \"%s\"", name.c_str());
        return;
    }

    uint8_t header[map_header_size_converter] = {'Z', 'M', 'A', 'P', map_format_flag, map_version};
    header[map_width_at] = h.width;
    header[map_height_at] = h.height_byte();
    header[map_attr1_at] = h.attributes[0];
    header[map_attr2_at] = h.attributes[1];
    put_le16_at(&header[map_start_x_at], h.start_x);
    put_le16_at(&header[map_start_y_at], h.start_y);
    put_le16_at(&header[map_end_x_at], h.end_x);
    put_le16_at(&header[map_end_y_at], h.end_y);
    put_le16_at(&header[map_tile_offset_at], map_header_size_converter);
    ByteBuffer& buf = run.buf;
    buf.reset(header, map_header_size_converter);

    run.con.print("\nWriting map as \"%s\"...\n\n", name.c_str());

    // A target of 0 would mean "size unknown" to the decompressor: a map
    // without squares has no tile layout to decode.
    if (grid > 0) decompress(run, h.tile_layout, uint32_t(grid));
    store_offset(buf, map_block_offset_at);
    decode_block_layout(run, h.block_layout, h.width, h.height, block_filter);
    store_offset(buf, map_background_offset_at);
    decode_background_layout(run, h.background_layout, h.theme());
    store_offset(buf, map_enemy_offset_at);
    decode_enemy_layout(run, h.enemy_layout);
    store_offset(buf, map_file_end_at);

    if (refuse_output_past_rom_end(run, "map extraction", name)) {
        if (!existed) std::remove(name.c_str());
        return;
    }
    if (buf.overflowed) {
        run.con.error("map %02x does not fit in a map file of 65535 bytes; \"%s\" not written", map, name.c_str());
        if (!existed) std::remove(name.c_str());
        return;
    }
    if (!write_file_atomic(name.c_str(), buf.bytes())) {
        run.con.error("could not write all of \"%s\"", name.c_str());
        if (!existed) std::remove(name.c_str());
    }
}
