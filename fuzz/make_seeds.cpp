// fuzz-seeds SAMPLE.bin OUTDIR: the seed corpora of the fuzz targets, taken
// from the sample cartridge, one folder per kind of input:
//   map/        every map file the extraction writes (map and import targets)
//   theme/      the ten theme files           resource/  the resource file
//   editor/     map files behind a view-flags byte (editor loading and drawing)
//   decompress/ blocks/ background/ enemies/   ROM windows around each layout
//   compress/   the decompressed tile layouts  cli/       command lines
//   frames/     editing sessions (fuzz/frame_script.h) on the sample's maps
// A ROM window is: base (4 bytes), offset (4), the target's control bytes,
// then the ROM bytes from base on (see fuzz_input.h).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/level_report.h"
#include "converter/run.h"
#include "formats/bytes.h"
#include "formats/endian.h"
#include "formats/map_file.h"
#include "fuzz/frame_script.h"
#include "fuzz/fuzz_input.h"
#include "rom/block_codec.h"

namespace {

constexpr uint32_t window_max = 0x8000;

struct Writer {
    std::string root;
    bool ok = true;
    void put(const std::string& kind, const std::string& name, const Bytes& data) {
        if (!write_file_atomic(root + "/" + kind + "/" + name, data)) {
            std::fprintf(stderr, "fuzz-seeds: cannot write %s/%s/%s\n", root.c_str(), kind.c_str(), name.c_str());
            ok = false;
        }
    }
};

// The ROM bytes from base up to end (at most window_max of them).
Bytes window(const Rom& rom, uint32_t base, uint32_t end) {
    end = std::min({end, base + window_max, uint32_t(rom.bytes.size())});
    if (base >= end) return {};
    return Bytes(rom.bytes.begin() + long(base), rom.bytes.begin() + long(end));
}

// Editing sessions, one per kind of edit, each closing the help screen
// first. The map view is 480 x 480 pixels of 16-pixel squares; the side
// panel's block palette entry e lies at x 487 to 627, y 119 + 20 e to 138 + 20 e.
std::vector<FrameScript> editing_sessions() {
    constexpr uint8_t shift = frame_op_shift, ctrl = frame_op_ctrl;
    auto palette_entry = [](FrameScript& s, int e) -> FrameScript& { return s.click(557, 129 + 20 * e, 1, 0, 2); };
    std::vector<FrameScript> out;

    FrameScript tiles(0);  // tile keys, undo, redo, save, the unsaved-work box
    tiles.tap(Key::Enter).move(104, 104).tap(Key::PlusPad, 0, 3).tap(Key::Asterisk).tap(Key::Minus).tap(Key::U)
        .tap(Key::U, shift).tap(Key::S).move(200, 72).tap(Key::Del).tap(Key::C).move(40, 40).tap(Key::P)
        .tap(Key::Esc).idle(2).tap(Key::Down).idle(2).hold(Key::U, 0, 4).hold(Key::U);
    out.push_back(tiles);

    FrameScript blocks(1);  // the block palette, line and rectangle, properties
    palette_entry(blocks.tap(Key::Space), 2).drag(40, 40, 200, 120).tap(Key::R).drag(60, 200, 150, 300)
        .move(72, 72).tap(Key::Insert).tap(Key::CloseBrace).tap(Key::PlusPad, 0, 2).tap(Key::U, 0, 2)
        .tap(Key::U, shift).tap(Key::S);
    palette_entry(blocks, 13).drag(40, 40, 120, 40).tap(Key::S);
    out.push_back(blocks);

    FrameScript regions(2);  // select, copy, cut, paste, the wheel
    regions.tap(Key::Enter).drag(32, 32, 120, 90, shift).tap(Key::C, ctrl).move(200, 200).tap(Key::V, ctrl)
        .wheel(-3).wheel(2, shift).tap(Key::V, ctrl).drag(32, 32, 60, 60, shift).tap(Key::X, ctrl).tap(Key::U)
        .tap(Key::U, shift).tap(Key::S);
    out.push_back(regions);

    FrameScript brush(3);  // tile picker, painting, fill, right-button pick, overview
    brush.tap(Key::Enter).tap(Key::T).click(200, 200).drag(20, 20, 200, 40).tap(Key::F).click(300, 300)
        .click(50, 50, 2).tap(Key::Esc).tap(Key::M).click(200, 200).tap(Key::M).tap(Key::U).tap(Key::S);
    out.push_back(brush);

    FrameScript enemies(4);  // enemy picker, selection, fields, removal
    enemies.tap(Key::Enter).move(100, 150).tap(Key::E).idle().tap(Key::Enter).tap(Key::Tab).tap(Key::CloseBrace)
        .tap(Key::PlusPad, 0, 2).tap(Key::Tab, shift).tap(Key::Del).tap(Key::F7).drag(100, 150, 180, 150)
        .tap(Key::U).tap(Key::S);
    out.push_back(enemies);

    FrameScript views(5);  // help pages, view toggles, steps, a map move, the close button
    views.tap(Key::PgDn).tap(Key::PgUp).tap(Key::F1).tap(Key::F8).tap(Key::F9).tap(Key::F10).tap(Key::F11)
        .tap(Key::F12).tap(Key::F4).tap(Key::F3).tap(Key::Right, ctrl).tap(Key::Down, 0, 4).tap(Key::PgDn, ctrl)
        .move(90, 90).tap(Key::PlusPad).idle(1, true).idle(2).tap(Key::Esc);
    out.push_back(views);

    FrameScript full(6);  // more edits than the history keeps
    full.tap(Key::Enter);
    for (int i = 0; i < 110; ++i) full.move(16 * (i % 25) + 8, 16 * (i / 25) + 8).tap(Key::MinusPad);
    full.tap(Key::U, 0, 8).tap(Key::U, shift, 3).tap(Key::S);
    out.push_back(full);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz-seeds SAMPLE.bin OUTDIR\n");
        return 2;
    }
    Run run;
    run.con = quiet_console();
    if (!read_file(argv[1], run.rom.bytes)) {
        std::fprintf(stderr, "fuzz-seeds: cannot read %s\n", argv[1]);
        return 1;
    }
    Writer w{argv[2]};
    mkdir(argv[2], 0755);
    for (const char* kind : {"map", "theme", "resource", "editor", "decompress", "compress", "blocks", "background",
                             "enemies", "cli", "frames"})
        mkdir((w.root + "/" + kind).c_str(), 0755);

    // The file formats, through the extraction itself.
    build_map_present_table(run);
    if (chdir((w.root + "/map").c_str()) != 0) return 1;
    for (int m = 0; m < map_count; ++m)
        if (map_exists(run, uint8_t(m))) extract_map(run, uint8_t(m), all_block_types);
    if (chdir("../theme") != 0) return 1;
    for (uint8_t t = 1; t <= 10; ++t) extract_theme(run, t);
    if (chdir("../resource") != 0) return 1;
    extract_resource(run);
    if (chdir("..") != 0) return 1;

    // Every layout start, so a window can end where the next layout begins.
    std::vector<LevelHeader> headers;
    std::set<uint32_t> starts;
    for (int m = 0; m < map_count; ++m) {
        if (!map_exists(run, uint8_t(m))) continue;
        RomReader reader(run.rom.bytes);
        LevelHeader h = load_level_header(reader, uint8_t(m));
        h.map = uint8_t(m);
        headers.push_back(h);
        starts.insert({h.tile_layout, h.block_layout, h.background_layout, h.enemy_layout});
    }
    auto next_start = [&starts](uint32_t at) {
        auto it = starts.upper_bound(at);
        return it == starts.end() ? at + window_max : *it;
    };
    auto rom_seed = [&](uint32_t base, uint32_t offset, const Bytes& control, uint32_t end) {
        Bytes s;
        append_be32(s, base);
        append_be32(s, offset);
        s.insert(s.end(), control.begin(), control.end());
        const Bytes rom_bytes = window(run.rom, base, end);
        s.insert(s.end(), rom_bytes.begin(), rom_bytes.end());
        return s;
    };

    for (const LevelHeader& h : headers) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "%02x", h.map);
        const uint16_t grid = uint16_t(std::min<uint32_t>(h.grid_squares(), 0xFFFF));
        w.put("decompress", tag, rom_seed(h.tile_layout, h.tile_layout, {uint8_t(grid >> 8), uint8_t(grid)},
                                          next_start(h.tile_layout)));
        w.put("blocks", tag, rom_seed(h.block_layout, h.block_layout, {h.width, h.height, all_block_types},
                                      next_start(h.block_layout)));
        w.put("background", tag, rom_seed(h.background_layout, h.background_layout, {h.map_theme(), 0xFF, 0xFF},
                                          next_start(h.background_layout)));
        // The enemy header points at its data, which may lie before or after it.
        RomReader reader(run.rom.bytes);
        const uint32_t data = reader.pointer(h.enemy_layout);
        const uint32_t data_end = data + 2 + enemy_record_size * reader.byte(data + 1);
        const uint32_t base = std::min(h.enemy_layout, data);
        w.put("enemies", tag, rom_seed(base, h.enemy_layout, {}, std::max(h.enemy_layout + 16, data_end)));
    }

    // Map files as the editor target takes them, and their tile layouts.
    const uint8_t views[] = {0x00, 0x13, 0x2c};
    int n = 0;
    for (const LevelHeader& h : headers) {
        Bytes file;
        if (!read_file((w.root + "/map/" + map_file_name(h.map)).c_str(), file)) continue;
        Bytes editor_seed{views[n++ % 3]};
        editor_seed.insert(editor_seed.end(), file.begin(), file.end());
        w.put("editor", map_file_name(h.map), editor_seed);
        const Result<MapFile> mf = parse_map_file(file);
        if (mf) w.put("compress", map_file_name(h.map), mf.value().tiles);
    }

    const std::vector<std::vector<std::string>> lines = {
        {"rom.bin", "-info", "00"},       {"rom.bin", "-map", "4A", "-block", "01"},
        {"rom.bin", "-theme", "A"},       {"rom.bin", "-resource"},
        {"rom.bin", "-import"},           {"rom.bin", "-decompress", "0FFFFF", "-map", "7D"},
        {"rom.bin", "-info", "69", "-map", "00", "-theme", "1"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        Bytes s;
        for (const std::string& a : lines[i]) {
            s.insert(s.end(), a.begin(), a.end());
            s.push_back(0);
        }
        w.put("cli", "line" + std::to_string(i), s);
    }
    const std::vector<FrameScript> sessions = editing_sessions();
    for (size_t i = 0; i < sessions.size(); ++i) w.put("frames", "session" + std::to_string(i), sessions[i].bytes);
    return w.ok ? 0 : 1;
}
