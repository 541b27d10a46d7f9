// The -map action: one level map of the ROM decoded into a map file
// ("mapXX.zvm") and written out whole at the end.
#include "converter/extract_map.h"

#include <filesystem>
#include <string>

#include "converter/level_report.h"
#include "converter/output.h"
#include "converter/present.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/enemy_codec.h"

MapExtraction extract_map(Run& run, uint8_t map, uint8_t block_filter, bool keep_edits) {
    const char* during = "map extraction";
    Console& con = run.con;
    const Bytes& rom = run.rom.bytes;
    RomReader reads(rom);
    const LevelHeader h = load_level_header(reads, map);
    if (!map_exists(run, map)) {
        con.error("this map doesn't exist");
        con.pause();
        report_read_past_end(con, reads.past_end, "by the map extraction");
        return {};
    }

    OutputFile out{map_file_name(map)};
    out.keep_backup = true;  // a differing old map file may hold the user's edits
    const size_t grid = map_grid_size(h.width, h.height_byte());
    if (grid > map_grid_max_squares) {
        con.error("map %02x has %zu squares; a map file holds at most %zu, \"%s\" not written", map, grid,
                  map_grid_max_squares, out.name.c_str());
        report_read_past_end(con, reads.past_end, "by the map extraction");
        return {};
    }
    if (!create_output(con, out)) {
        report_read_past_end(con, reads.past_end, "by the map extraction");
        return {};
    }

    MapFile m;
    m.width = h.width;
    m.height_byte = h.height_byte();
    m.attr1 = h.attributes[0];
    m.attr2 = h.attributes[1];
    m.start_x = h.start_x;
    m.start_y = h.start_y;
    m.end_x = h.end_x;
    m.end_y = h.end_y;
    con.print("\nWriting map as \"%s\"...\n\n", out.name.c_str());

    // The file so far, as the decoder's copies may read it back.
    size_t file_size = map_header_size_converter;
    bool cut_short = false;
    // A map without squares has no tile layout to decode (a target of 0
    // would mean "size unknown" to the decoder).
    if (grid > 0) {
        Decompressed tiles = decompress(rom, h.tile_layout, uint32_t(grid), map_header_bytes(m, map_header_size_converter));
        if (tiles.cut_short) report_cut_short(con, h.tile_layout);
        print_size_report(con, tiles);
        reads.note(tiles.past_end);
        cut_short = tiles.cut_short;
        file_size += tiles.bytes.size();
        // A last copy that runs past the grid adds nothing the map holds, but
        // its bytes stay in the tile section: the decoder's whole output.
        m.tiles = std::move(tiles.bytes);
        if (m.tiles.size() > grid) m.tile_overshoot.assign(m.tiles.begin() + long(grid), m.tiles.end());
        m.tiles.resize(grid, 0);
    }

    DecodedBlocks blocks = decode_block_grid(rom, h.block_layout, h.width, h.height, block_filter);
    report_unknown_blocks(con, blocks);
    reads.note(blocks.past_end);
    m.blocks = std::move(blocks.grid);
    file_size += compress_block_layout(m.blocks).size();

    const size_t room = file_size < map_file_max_size ? map_file_max_size - file_size : 0;
    DecodedBackground background = decode_background_layout(rom, h.background_layout, h.map_theme(), room);
    reads.note(background.past_end);
    cut_short = cut_short || background.cut_short;
    file_size += background.section.size();
    m.background = std::move(background.section);

    DecodedEnemies enemies = decode_enemy_layout(rom, h.enemy_layout);
    if (!enemies.error.empty()) {
        con.error("%s", enemies.error.c_str());
        // The message names only the bad word; a second line says which map and where.
        if (enemies.error.rfind("End of enemy header not found", 0) == 0)
            con.print("map 0x%02X: enemy header at ROM offset 0x%06X\n", map, h.enemy_layout);
    }
    reads.note(enemies.past_end);
    file_size += enemies.section.size();
    m.enemies = std::move(enemies.section);

    if (refuse_output_past_rom_end(run, reads.past_end, during, out.name)) {
        finish_output(con, out, {}, false);
        return {};
    }
    if (cut_short || file_size > map_file_max_size) {
        con.error("map %02x does not fit in a map file of 65535 bytes; \"%s\" not written", map, out.name.c_str());
        finish_output(con, out, {}, false);
        return {};
    }
    Result<Bytes> file = write_map_file(m, map_header_size_converter);
    if (!file) {
        con.error("map %02x cannot be written as \"%s\": %s", map, out.name.c_str(), file.message().c_str());
        finish_output(con, out, {}, false);
        return {};
    }
    MapExtraction done{MapExtraction::written, !enemies.error.empty()};
    if (keep_edits && output_exists(out.name)) {
        // Whatever is there may be the user's work: compared, never replaced.
        std::error_code ec;
        const bool regular = std::filesystem::is_regular_file(out.name, ec);
        const uintmax_t size = regular ? std::filesystem::file_size(out.name, ec) : 0;
        Result<Bytes> there = regular && !ec && size != file.value().size()
                                  ? Result<Bytes>(Bytes{})
                                  : read_whole_file(out.name, map_file_max_size);
        finish_output(con, out, {}, false);
        if (!there) {
            con.error("%s; it is not replaced", there.message().c_str());
            return {};
        }
        done.file = there.value() == file.value() ? MapExtraction::unchanged : MapExtraction::kept;
        return done;
    }
    const int errors = con.errors;
    finish_output(con, out, file.value());
    return con.errors == errors ? done : MapExtraction{};
}
