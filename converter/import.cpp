// -import: every map file of the current directory back into the ROM. The
// level data is rebuilt whole from 0x100000, the program's references are
// pointed at it, and the file is padded and its checksum fixed.
//
// Every map file is read, checked and encoded before anything is written: a
// damaged file stops the import with the ROM exactly as it was. The new ROM
// is built in memory and replaces the file in one rename.
#include "converter/import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/rom_lock.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/program_names.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/cartridge.h"
#include "rom/compression.h"
#include "rom/enemy_codec.h"
#include "rom/layout.h"
#include "rom/level_header.h"

namespace {

struct MapRecord {
    bool present = false;
    uint16_t map_pointer = 0;
    LevelHeader header;  // the layout offsets are set where the layouts are placed
    Bytes layouts[4];    // tile, block, background, enemy
};

const char* const layout_names[4] = {"tile", "block", "background", "enemy"};

// The 4 MiB of cartridge the console addresses.
constexpr uint32_t cartridge_address_space = 0x400000;

// Reads, checks and encodes one map file. Returns "" or the problem.
std::string prepare_map(const MapFile& mf, MapRecord& rec, Compressor compressor) {
    if (uint32_t(mf.width) * mf.height() > import_max_screens)
        return "map of " + std::to_string(mf.width) + " x " + std::to_string(mf.height()) +
               " screens is larger than the game's 46";
    rec.header = level_header_from_map_file(mf);

    rec.layouts[0] = compressor(mf.tiles);
    if (rec.layouts[0].size() > 0xFFFF) return "tile layout does not compress into 65535 bytes";
    Result<Bytes> blocks = encode_block_layout(mf.blocks, mf.width, mf.height());
    if (!blocks.ok()) return "block layout: " + blocks.problem().what;
    Result<Bytes> background = encode_background_layout(mf.background, mf.background_theme());
    if (!background.ok()) return "background layout: " + background.problem().what;
    Result<Bytes> enemies = encode_enemy_layout(mf.enemies);
    if (!enemies.ok()) return "enemy layout: " + enemies.problem().what;
    rec.layouts[1] = std::move(blocks.value());
    rec.layouts[2] = std::move(background.value());
    rec.layouts[3] = std::move(enemies.value());
    return "";
}

// The ROM being rebuilt, growing with zero bytes where writes pass its end.
struct RomWriter {
    Bytes& rom;
    uint32_t at = 0;

    void byte(uint8_t v) {
        if (at >= rom.size()) rom.resize(size_t(at) + 1, 0);
        rom[at++] = v;
    }
    void word(uint16_t v) {
        put_be16(rom, at, v);
        at += 2;
    }
    void pointer(uint32_t v) {
        put_be32(rom, at, v);
        at += 4;
    }
    void bytes(const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) byte(p[i]);
    }
    void skip(uint32_t n) {
        at += n;
        if (at > rom.size()) rom.resize(at, 0);
    }
};

// A level whose map has no map file points at the level data base instead of
// a level header, so the game cannot play it. The import still writes what it
// was given (importing a few maps is a way of working), but says so last,
// after "done!", where it is seen, with the way to keep every level.
int levels_without_maps(const std::vector<MapRecord>& maps) {
    int levels = 0;
    for (int level = 0; level < level_count; ++level) {
        const uint8_t m = import_level_order[level];
        if (m >= map_count || !maps[m].present) ++levels;
    }
    return levels;
}

void warn_of_levels_without_maps(Console& con, int levels) {
    if (levels == 0) return;
    if (levels == 1)
        con.print("\nWARNING: 1 level can no longer be played: its map had no map file in this folder.\n");
    else
        con.print("\nWARNING: %d levels can no longer be played: their maps had no map file in this folder.\n",
                  levels);
    con.print("To import every map, run \"" ROMSMITH_PROGRAM " <original ROM> -all\" in this folder first (it keeps\n"
              "the map files you edited and adds the others), then import into a fresh copy of that ROM.\n");
}

// The map number a file name stands for, whatever the case of its letters:
// "map" + two hexadecimal digits + ".zvm" (map2E.zvm is map 0x2E). -1 for
// any other name.
int map_number_of(const std::string& name) {
    if (name.size() != 9) return -1;
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, 3, "map") != 0 || lower.compare(5, 4, ".zvm") != 0) return -1;
    if (!std::isxdigit(static_cast<unsigned char>(lower[3])) || !std::isxdigit(static_cast<unsigned char>(lower[4])))
        return -1;
    const int m = std::stoi(lower.substr(3, 2), nullptr, 16);
    return m < map_count ? m : -1;
}

// The map files of the current folder by map number: every name found for
// each map, sorted (two or more when names differ only in case).
std::vector<std::vector<std::string>> find_map_files() {
    std::vector<std::vector<std::string>> names(map_count);
    std::error_code ec;
    std::filesystem::directory_iterator it(".", ec);
    if (ec) {
        // A folder that may be entered but not listed: its files are found by their usual names.
        for (int m = 0; m < map_count; ++m)
            if (std::filesystem::exists(std::filesystem::symlink_status(map_file_name(uint8_t(m)), ec)))
                names[size_t(m)].push_back(map_file_name(uint8_t(m)));
        return names;
    }
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        // (UTF-8 always converts; a map file's name is plain ASCII.)
        const std::string name = it->path().filename().u8string();
        const int m = map_number_of(name);
        if (m >= 0) names[size_t(m)].push_back(name);
    }
    for (std::vector<std::string>& n : names) std::sort(n.begin(), n.end());
    return names;
}

// Refuses two files for one map number, naming them; true when there are none.
bool one_file_per_map(Console& con, const std::vector<std::vector<std::string>>& names) {
    bool one = true;
    for (int m = 0; m < map_count; ++m) {
        const std::vector<std::string>& n = names[size_t(m)];
        if (n.size() < 2) continue;
        std::string list;
        for (size_t i = 0; i < n.size(); ++i)
            list += (i == 0 ? "\"" : i + 1 < n.size() ? ", \"" : " and \"") + n[i] + "\"";
        con.error("%zu map files for map %02X: %s; keep one of them", n.size(), unsigned(m), list.c_str());
        one = false;
    }
    return one;
}

// Where the rebuilt level data would end: the headers, then every layout
// padded to an even length.
uint64_t level_data_end(const std::vector<MapRecord>& maps, uint8_t present) {
    uint64_t end = import_headers_at + uint64_t(level_header_size) * present;
    for (const MapRecord& rec : maps)
        for (const Bytes& layout : rec.layouts) end += layout.size() + layout.size() % 2;
    return end;
}

}  // namespace

namespace {

// Reads, checks and encodes every map file found. False (after the errors)
// when any of them is damaged or two files stand for one map.
bool prepare_maps(Console& con, std::vector<MapRecord>& maps, uint8_t& present, Compressor compressor) {
    const std::vector<std::vector<std::string>> map_files = find_map_files();
    if (!one_file_per_map(con, map_files)) return false;
    int damaged = 0;
    for (int m = 0; m < map_count; ++m) {
        // No map file: the map is absent. A link that leads nowhere is not
        // "no file": the reader refuses it by name.
        if (map_files[size_t(m)].empty()) continue;
        const std::string& name = map_files[size_t(m)].front();
        con.print("map%02X.zvm\n", m);
        Result<Bytes> file = read_whole_file(name, map_file_max_size);
        Result<MapFile> mf = file ? parse_map_file(file.value(), name) : Result<MapFile>(file.problem());
        std::string problem = mf ? prepare_map(mf.value(), maps[size_t(m)], compressor) : mf.message();
        if (mf && !problem.empty()) problem = problem_line(file_problem(name, problem));
        if (!problem.empty()) {
            con.error("cannot import the map file %s", problem.c_str());
            ++damaged;
            continue;
        }
        MapRecord& rec = maps[size_t(m)];
        rec.present = true;
        ++present;
        rec.map_pointer = uint16_t(import_first_map_pointer + level_header_size * present);
    }
    return damaged == 0;
}

// Writes the rebuilt level data from import_base into rom: the tables, each
// map's layouts (each at an even offset) and then the headers that point at them.
void write_level_data(Console& con, Bytes& rom, std::vector<MapRecord>& maps, uint8_t present) {
    RomWriter out{rom, import_base};
    con.print("starting level\n");
    out.pointer(0);
    con.print("pointer to level order\n");
    out.pointer(out.at + 0x100);
    con.print("map pointers\n");
    for (const MapRecord& rec : maps) out.word(rec.map_pointer);
    con.print("level order\n");
    out.bytes(import_level_order, sizeof import_level_order);
    con.print("level data\n");
    const uint32_t headers_at = out.at;
    out.skip(level_header_size * present);

    for (int m = 0; m < map_count; ++m) {
        MapRecord& rec = maps[size_t(m)];
        if (!rec.present) continue;
        con.print("  appending map 0x%02X...\n", m);
        uint32_t* offsets[4] = {&rec.header.tile_layout, &rec.header.block_layout, &rec.header.background_layout,
                                &rec.header.enemy_layout};
        for (int l = 0; l < 4; ++l) {
            Bytes& layout = rec.layouts[l];
            const uint32_t a = out.at;
            con.print("    - %s layout (0x%06X, 0x%04X)\n", layout_names[l], a, unsigned(layout.size()));
            *offsets[l] = a;
            if (l == 3) place_enemy_layout(layout, a);
            out.bytes(layout.data(), layout.size());
            if (layout.size() % 2) out.byte(0);
        }
    }

    con.print("level headers\n");
    out.at = headers_at;
    for (const MapRecord& rec : maps) {
        if (!rec.present) continue;
        const std::array<uint8_t, level_header_size> header = level_header_bytes(rec.header);
        out.bytes(header.data(), header.size());
    }

    con.print("pointers\n");
    for (const PointerPatch& p : import_pointer_patches) {
        out.at = p.offset;
        out.pointer(p.value);
    }
}

// Pads the ROM to whole MiB and fixes its end address and checksum.
void finish_cartridge(Console& con, Bytes& rom) {
    RomWriter out{rom};
    con.print("\nadjusting file size...");
    if (rom.size() % rom_size_unit) rom.resize((rom.size() / rom_size_unit + 1) * rom_size_unit, 0xFF);
    out.at = rom_end_address_at;
    out.pointer(uint32_t(rom.size() - 1));

    con.print("\nfixing checksum...");
    out.at = rom_checksum_at;
    out.word(cartridge_checksum(rom.data(), rom.size()));
}

}  // namespace

void import_maps(Run& run, Compressor compressor) {
    Console& con = run.con;
    std::vector<MapRecord> maps(map_count);
    uint8_t present = 0;

    RomLock lock;  // held until the new ROM is in place: one import at a time
    if (Status locked = lock_rom(run.rom, lock); !locked) return (void)con.error("%s", locked.message().c_str());
    // Nothing is written into a file that is not this game's cartridge.
    if (Status cartridge = check_cartridge(run.rom.bytes, run.rom.path); !cartridge) {
        con.error("%s", cartridge.message().c_str());
        return;
    }
    if (!prepare_maps(con, maps, present, compressor)) {
        con.print("\nnothing was imported; the ROM file is unchanged\n");
        return;
    }
    // Without a single map file every level would point at nothing.
    if (present == 0) {
        con.error("no map file (\"map00.zvm\" to \"map7d.zvm\") in the current folder; the ROM file is unchanged");
        return;
    }
    // The console addresses 4 MiB of cartridge: level data past it could
    // never be read by the game.
    if (const uint64_t end = level_data_end(maps, present); end > cartridge_address_space) {
        con.error("the level data of these maps would end at 0x%llX, %llu bytes past the 4 MiB (0x%X) that the "
                  "console can address; nothing was imported; the ROM file is unchanged",
                  static_cast<unsigned long long>(end), static_cast<unsigned long long>(end - cartridge_address_space),
                  cartridge_address_space);
        return;
    }

    const int unplayable = levels_without_maps(maps);
    Bytes rom = run.rom.bytes;
    write_level_data(con, rom, maps, present);
    finish_cartridge(con, rom);

    if (!write_file_atomic(run.rom.path, rom)) {
        con.print("\n");
        con.error("cannot write the ROM file \"%s\"; it is unchanged", run.rom.path.c_str());
        return;
    }
    run.rom.bytes = std::move(rom);

    con.print("\nfreeing data...");
    maps.clear();
    con.print("\ndone!\n");
    warn_of_levels_without_maps(con, unplayable);
}
