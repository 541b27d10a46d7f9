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

namespace {

const char* const during = "map extraction";

// The map file being decoded: its fields, its block section (built once,
// for the size and for the file) and what the decoders found on the way.
struct MapDecoding {
    MapFile m;
    Bytes block_section;
    size_t file_size = map_header_size_five_words;  // the file so far, as the decoder's copies may read it back
    bool cut_short = false;
    bool without_enemies = false;
};

// A map without squares has no tile layout to decode (a target of 0 would
// mean "size unknown" to the decoder). A last copy that runs past the grid
// adds nothing the map holds, but its bytes stay in the tile section: the
// decoder's whole output.
void decode_tiles(const Run& run, ActionReport& report, RomReader& reads, const LevelHeader& h, size_t grid,
                  MapDecoding& d) {
    if (grid == 0) return;
    Decompressed tiles = decompress(run.rom.bytes, h.tile_layout, uint32_t(grid),
                                    map_header_bytes(d.m, map_header_size_five_words));
    if (tiles.cut_short) report_cut_short(report, h.tile_layout);
    print_size_report(report, tiles);
    reads.note(tiles.past_end);
    d.cut_short = tiles.cut_short;
    d.file_size += tiles.bytes.size();
    d.m.tiles = std::move(tiles.bytes);
    if (d.m.tiles.size() > grid) d.m.tile_overshoot.assign(d.m.tiles.begin() + long(grid), d.m.tiles.end());
    d.m.tiles.resize(grid, 0);
}

void decode_layouts(const Run& run, ActionReport& report, RomReader& reads, const LevelHeader& h, uint8_t block_filter,
                    MapDecoding& d) {
    const Bytes& rom = run.rom.bytes;
    DecodedBlocks blocks = decode_block_grid(rom, h.block_layout, h.width, h.height, block_filter);
    report_unknown_blocks(report, blocks);
    reads.note(blocks.past_end);
    d.m.blocks = std::move(blocks.grid);
    d.block_section = compress_block_layout(d.m.blocks);
    d.file_size += d.block_section.size();

    const size_t room = d.file_size < map_file_max_size ? map_file_max_size - d.file_size : 0;
    DecodedBackground background = decode_background_layout(rom, h.background_layout, h.map_theme(), room);
    reads.note(background.past_end);
    d.cut_short = d.cut_short || background.cut_short;
    d.file_size += background.section.size();
    d.m.background = std::move(background.section);

    DecodedEnemies enemies = decode_enemy_layout(rom, h.enemy_layout);
    if (enemies.finding) {
        report.error("%s", enemy_finding_text(*enemies.finding).c_str());
        // The message names only the bad word; a second line says which map and where.
        if (enemies.finding->kind == EnemyFinding::no_header_end)
            report.print("map 0x%02X: enemy header at ROM offset 0x%06X\n", h.map, h.enemy_layout);
    }
    d.without_enemies = enemies.finding.has_value();
    reads.note(enemies.past_end);
    d.file_size += enemies.section.size();
    d.m.enemies = std::move(enemies.section);
}

// With -all a map file already there is never replaced: it is compared with
// the new one (only read when the sizes agree) and left as it is.
MapExtraction compare_with_file(ActionReport& report, const OutputFile& out, const Bytes& file, MapExtraction done) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(out.name, ec);
    if (!ec && size != file.size()) {
        done.file = MapExtraction::kept;
        return done;
    }
    Result<Bytes> there = read_whole_file(out.name, map_file_max_size);
    if (!there) {
        report.error("%s; it is not replaced", there.message().c_str());
        MapExtraction failed;
        failed.map_theme = done.map_theme;
        return failed;
    }
    done.file = there.value() == file ? MapExtraction::unchanged : MapExtraction::kept;
    return done;
}

}  // namespace

MapExtraction extract_map(const Run& run, uint8_t map, uint8_t block_filter, bool keep_edits, ActionReport& report) {
    RomReader reads(run.rom.bytes);
    const LevelHeader h = load_level_header(reads, map);
    MapExtraction failed;
    failed.map_theme = h.map_theme();
    if (!map_exists(run, map)) {
        report.error("this map doesn't exist");
        report.pause();
        report_read_past_end(report, reads.past_end, "by the map extraction");
        return failed;
    }

    OutputFile out{map_file_name(map)};
    out.keep_backup = true;  // a differing old map file may hold the user's edits
    const size_t grid = map_grid_size(h.width, h.height_byte());
    if (grid > map_grid_max_squares) {
        report.error("map %02x has %zu squares; a map file holds at most %zu, \"%s\" not written", map, grid,
                  map_grid_max_squares, out.name.c_str());
        report_read_past_end(report, reads.past_end, "by the map extraction");
        return failed;
    }
    if (!create_output(report, out)) {
        report_read_past_end(report, reads.past_end, "by the map extraction");
        return failed;
    }

    MapDecoding d;
    d.m = map_file_from_level_header(h);
    report.progress("\nWriting map as \"%s\"...\n\n", out.name.c_str());
    decode_tiles(run, report, reads, h, grid, d);
    decode_layouts(run, report, reads, h, block_filter, d);

    if (refuse_output_past_rom_end(report, run.rom.bytes.size(), reads.past_end, during, out.name)) return failed;
    if (d.cut_short || d.file_size > map_file_max_size) {
        report.error("map %02x does not fit in a map file of 65535 bytes; \"%s\" not written", map, out.name.c_str());
        return failed;
    }
    Result<Bytes> file = write_map_file(d.m, map_header_size_five_words, d.block_section);
    if (!file) {
        report.error("map %02x cannot be written as \"%s\": %s", map, out.name.c_str(), file.message().c_str());
        return failed;
    }
    MapExtraction done{MapExtraction::written, d.without_enemies, h.map_theme()};
    if (keep_edits && output_exists(out.name)) return compare_with_file(report, out, file.value(), done);
    const int errors = report.errors;
    finish_output(report, out, file.value());
    return report.errors == errors ? done : failed;
}

MapExtraction extract_map(Run& run, uint8_t map, uint8_t block_filter, bool keep_edits) {
    ActionReport report;
    const MapExtraction e = extract_map(run, map, block_filter, keep_edits, report);
    present(run.con, report);
    return e;
}
