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

#include "converter/background_codec.h"
#include "converter/block_codec.h"
#include "converter/cartridge.h"
#include "converter/compression.h"
#include "converter/enemy_codec.h"
#include "converter/level_tables.h"
#include "converter/rom_lock.h"
#include "formats/bytes.h"
#include "formats/map_file.h"

namespace {

struct MapRecord {
    bool present = false;
    uint16_t map_pointer = 0;
    std::array<uint8_t, level_header_size> header{};
    Bytes layouts[4];  // tile, block, background, enemy
};

const char* const layout_names[4] = {"tile", "block", "background", "enemy"};

// Reads, checks and encodes one map file. Returns "" or the problem.
std::string prepare_map(const MapFile& mf, MapRecord& rec, Compressor compressor) {
    if (uint32_t(mf.width) * mf.height() > import_max_screens)
        return "map of " + std::to_string(mf.width) + " x " + std::to_string(mf.height()) +
               " screens is larger than the game's 46";
    rec.header[0] = mf.width;
    rec.header[1] = mf.height_byte;
    rec.header[2] = mf.attr1;
    rec.header[3] = mf.attr2;
    const uint16_t points[4] = {mf.start_x, mf.start_y, mf.end_x, mf.end_y};
    for (int i = 0; i < 4; ++i) {
        rec.header[size_t(4 + 2 * i)] = uint8_t(points[i] >> 8);
        rec.header[size_t(5 + 2 * i)] = uint8_t(points[i]);
    }

    rec.layouts[0] = compressor(mf.tiles);
    if (rec.layouts[0].size() > 0xFFFF) return "tile layout does not compress into 65535 bytes";
    EncodedLayout blocks = encode_block_layout(mf.blocks, mf.width, mf.height());
    if (!blocks.ok()) return "block layout: " + blocks.problem;
    EncodedLayout background = encode_background_layout(mf.background, mf.background_theme());
    if (!background.ok()) return "background layout: " + background.problem;
    EncodedLayout enemies = encode_enemy_layout(mf.enemies);
    if (!enemies.ok()) return "enemy layout: " + enemies.problem;
    rec.layouts[1] = std::move(blocks.bytes);
    rec.layouts[2] = std::move(background.bytes);
    rec.layouts[3] = std::move(enemies.bytes);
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
// was given (importing a few maps is a way of working), but says so.
void warn_of_levels_without_maps(Console& con, const std::vector<MapRecord>& maps) {
    std::vector<int> levels;
    for (int level = 0; level < level_count; ++level) {
        const uint8_t m = import_level_order[level];
        if (m >= map_count || !maps[m].present) levels.push_back(level);
    }
    if (levels.empty()) return;
    const size_t n = levels.size();
    con.print("WARNING: %zu level%s a map that has no map file; the game cannot play %s:", n,
              n == 1 ? " plays" : "s play", n == 1 ? "it" : "them");
    // Eight to a line, so that a long list stays readable in a console.
    for (size_t i = 0; i < n; ++i)
        con.print("%s%02X (map %02X)", i % 8 ? ", " : i ? ",\n  " : "\n  ", unsigned(levels[i]),
                  unsigned(import_level_order[levels[i]]));
    con.print("\n");
}

// Map files are found by their lower-case names only. A file named in another
// case (map2E.zvm, as the import's own list prints it) would be passed over
// without a word on a system whose names are case-sensitive, so it is named.
// Windows finds a file whatever the case of its name: such a file is read
// there, and nothing is said.
void warn_of_map_files_in_another_case(Console& con) {
#ifdef _WIN32
    (void)con;
#else
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 9) continue;
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name || lower.compare(0, 3, "map") != 0 || lower.compare(5, 4, ".zvm") != 0) continue;
        const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (!hex(lower[3]) || !hex(lower[4])) continue;
        if (std::stoi(lower.substr(3, 2), nullptr, 16) < map_count) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        con.print("WARNING: \"%s\" is not read: map file names are in lower case, as in \"%s\"\n", name.c_str(),
                  lower.c_str());
    }
#endif
}

}  // namespace

uint16_t cartridge_checksum(const uint8_t* rom, size_t size) {
    uint16_t sum = 0;
    for (size_t i = rom_checksum_from; i + 1 < size; i += 2) sum = uint16_t(sum + ((rom[i] << 8) | rom[i + 1]));
    return sum;
}

void import_maps(Run& run, Compressor compressor) {
    Console& con = run.con;
    std::vector<MapRecord> maps(map_count);
    int damaged = 0;
    uint8_t present = 0;

    RomLock lock;  // held until the new ROM is in place: one import at a time
    if (Status locked = lock_rom(run.rom, lock); !locked) return (void)con.error("%s", locked.message().c_str());
    // Nothing is written into a file that is not this game's cartridge.
    if (Status cartridge = check_cartridge(run.rom.bytes, run.rom.path); !cartridge) {
        con.error("%s", cartridge.message().c_str());
        return;
    }
    warn_of_map_files_in_another_case(con);
    for (int m = 0; m < map_count; ++m) {
        const std::string name = map_file_name(uint8_t(m));
        std::error_code ec;
        // No map file: the map is absent. A link that leads nowhere is not
        // "no file": the reader refuses it by name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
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
    if (damaged) {
        con.print("\nnothing was imported; the ROM file is unchanged\n");
        return;
    }
    // Without a single map file every level would point at nothing.
    if (present == 0) {
        con.error("no map file (\"map00.zvm\" to \"map7d.zvm\") in the current folder; the ROM file is unchanged");
        return;
    }
    warn_of_levels_without_maps(con, maps);

    Bytes rom = run.rom.bytes;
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
        for (int l = 0; l < 4; ++l) {
            Bytes& layout = rec.layouts[l];
            const uint32_t a = out.at;
            con.print("    - %s layout (0x%06X, 0x%04X)\n", layout_names[l], a, unsigned(layout.size()));
            store_be32(&rec.header[size_t(12 + 4 * l)], a);
            // The enemy header starts with a pointer to the enemy data behind it.
            if (l == 3 && layout.size() >= 4) store_be32(layout.data(), a + enemy_rom_header_size);
            out.bytes(layout.data(), layout.size());
            if (layout.size() % 2) out.byte(0);
        }
    }

    con.print("level headers\n");
    out.at = headers_at;
    for (const MapRecord& rec : maps)
        if (rec.present) out.bytes(rec.header.data(), rec.header.size());

    con.print("pointers\n");
    for (const PointerPatch& p : import_pointer_patches) {
        out.at = p.offset;
        out.pointer(p.value);
    }

    con.print("\nadjusting file size...");
    if (rom.size() % rom_size_unit) rom.resize((rom.size() / rom_size_unit + 1) * rom_size_unit, 0xFF);
    out.at = rom_end_address_at;
    out.pointer(uint32_t(rom.size() - 1));

    con.print("\nfixing checksum...");
    out.at = rom_checksum_at;
    out.word(cartridge_checksum(rom.data(), rom.size()));

    if (!write_file_atomic(run.rom.path, rom)) {
        con.print("\n");
        con.error("cannot write the ROM file \"%s\"; it is unchanged", run.rom.path.c_str());
        return;
    }
    run.rom.bytes = std::move(rom);

    con.print("\nfreeing data...");
    maps.clear();
    con.print("\ndone!\n");
}
