// The import: every map file of a folder back into the ROM. The level data is
// rebuilt whole from 0x100000, the program's references are pointed at it,
// and the file is padded and its checksum fixed.
//
// Every map file is read, checked and encoded before anything is written: a
// damaged file stops the import with the ROM exactly as it was. The new ROM
// is built in memory and replaces the file in one rename.
#include "converter/import_folder.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "converter/rom_lock.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/map_folder.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/cartridge.h"
#include "rom/enemy_codec.h"
#include "rom/layout.h"
#include "rom/level_header.h"

static_assert(map_file_numbers == map_count, "a map file for every map of the game");

namespace {

struct MapRecord {
    bool present = false;
    uint16_t map_pointer = 0;
    LevelHeader header;  // the layout offsets are set where the layouts are placed
    Bytes layouts[4];    // tile, block, background, enemy
    BlockLosses blocks_lost;
};

// The 4 MiB of cartridge the console addresses.
constexpr uint32_t cartridge_address_space = 0x400000;

// Checks and encodes one parsed map file (named name in problems).
Result<MapRecord> prepare_map(const MapFile& mf, const std::string& name, Compressor compressor) {
    if (uint32_t(mf.width) * mf.height() > import_max_screens)
        return file_problem(name, "map of " + std::to_string(mf.width) + " x " + std::to_string(mf.height()) +
                                      " screens is larger than the game's 46");
    MapRecord rec;
    rec.header = level_header_from_map_file(mf);
    rec.layouts[0] = compressor(mf.tiles);
    if (rec.layouts[0].size() > 0xFFFF) return file_problem(name, "tile layout does not compress into 65535 bytes");
    // An encoder's problem is named by the layout it is in.
    auto layout_problem = [&name](const char* layout, const Problem& p) {
        Problem named = file_problem(name, p.what);
        named.section = layout;
        return named;
    };
    Result<Bytes> blocks = encode_block_layout(mf.blocks, mf.width, mf.height());
    if (!blocks) return layout_problem("block layout", blocks.problem());
    Result<Bytes> background = encode_background_layout(mf.background, mf.background_theme());
    if (!background) return layout_problem("background layout", background.problem());
    Result<Bytes> enemies = encode_enemy_layout(mf.enemies);
    if (!enemies) return layout_problem("enemy layout", enemies.problem());
    rec.blocks_lost = block_losses(mf.blocks, mf.width, mf.height(), blocks.value());
    rec.layouts[1] = std::move(blocks.value());
    rec.layouts[2] = std::move(background.value());
    rec.layouts[3] = std::move(enemies.value());
    return rec;
}

// Reads, parses, checks and encodes one map file.
Result<MapRecord> read_map(const std::string& path, Compressor compressor) {
    Result<Bytes> file = read_whole_file(path, map_file_max_size);
    if (!file) return file.problem();
    Result<MapFile> mf = parse_map_file(file.value(), path);
    if (!mf) return mf.problem();
    return prepare_map(mf.value(), path, compressor);
}

// The ROM being rebuilt, growing with zero bytes where writes pass its end.
struct RomWriter {
    Bytes& rom;
    uint32_t at = 0;

    void byte(uint8_t v) {
        if (at >= rom.size()) rom.resize(size_t(at) + 1, 0);
        rom[at++] = v;
    }
    void pointer(uint32_t v) {
        put_be32(rom, at, v);
        at += 4;
    }
    void word(uint16_t v) {
        put_be16(rom, at, v);
        at += 2;
    }
    void bytes(const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) byte(p[i]);
    }
    void skip(uint32_t n) {
        at += n;
        if (at > rom.size()) rom.resize(at, 0);
    }
};

// Refuses two files for one map number, naming them.
void refuse_two_files_for_a_map(ImportOutcome& outcome, const std::vector<std::vector<std::string>>& names) {
    for (int m = 0; m < map_count; ++m) {
        const std::vector<std::string>& n = names[size_t(m)];
        if (n.size() < 2) continue;
        std::string list;
        for (size_t i = 0; i < n.size(); ++i)
            list += (i == 0 ? "\"" : i + 1 < n.size() ? ", \"" : " and \"") + n[i] + "\"";
        char count[64];
        std::snprintf(count, sizeof count, "%zu map files for map %02X: ", n.size(), unsigned(m));
        outcome.problems.push_back({ImportProblem::two_files_for_a_map, count + list + "; keep one of them"});
    }
}

// Reads, checks and encodes every map file of the folder into maps; returns
// the number of maps present. Problems go into the outcome.
uint8_t prepare_maps(ImportOutcome& outcome, const std::string& folder, std::vector<MapRecord>& maps,
                     Compressor compressor) {
    const std::vector<std::vector<std::string>> map_files = map_files_by_number(folder);
    refuse_two_files_for_a_map(outcome, map_files);
    if (!outcome.problems.empty()) return 0;
    uint8_t present = 0;
    for (int m = 0; m < map_count; ++m) {
        // No map file: the map is absent. A link that leads nowhere is not
        // "no file": the reader refuses it by name.
        if (map_files[size_t(m)].empty()) continue;
        ImportedMap read;
        read.map = uint8_t(m);
        Result<MapRecord> rec = read_map(path_in_folder(folder, map_files[size_t(m)].front()), compressor);
        if (!rec) {
            read.problem = int(outcome.problems.size());
            outcome.problems.push_back(
                {ImportProblem::damaged_map, "cannot import the map file " + problem_line(rec.problem())});
        } else {
            read.blocks_lost = rec.value().blocks_lost;
            maps[size_t(m)] = std::move(rec.value());
            maps[size_t(m)].present = true;
            ++present;
            maps[size_t(m)].map_pointer = uint16_t(import_first_map_pointer + level_header_size * present);
        }
        outcome.maps.push_back(read);
    }
    return present;
}

// Where the rebuilt level data would end: the headers, then every layout
// padded to an even length.
uint64_t level_data_end(const std::vector<MapRecord>& maps, uint8_t present) {
    uint64_t end = import_headers_at + uint64_t(level_header_size) * present;
    for (const MapRecord& rec : maps)
        for (const Bytes& layout : rec.layouts) end += layout.size() + layout.size() % 2;
    return end;
}

// Writes the rebuilt level data from import_base into rom: the tables, each
// map's layouts (each at an even offset) and then the headers that point at
// them. Notes where each layout went in the outcome.
void write_level_data(ImportOutcome& outcome, Bytes& rom, std::vector<MapRecord>& maps, uint8_t present) {
    RomWriter out{rom, import_base};
    out.pointer(outcome.starting_level);  // starting level
    out.pointer(out.at + 0x100);       // pointer to level order
    for (const MapRecord& rec : maps) out.word(rec.map_pointer);
    out.bytes(import_level_order, sizeof import_level_order);
    const uint32_t headers_at = out.at;
    out.skip(level_header_size * present);

    for (ImportedMap& read : outcome.maps) {
        MapRecord& rec = maps[read.map];
        uint32_t* offsets[4] = {&rec.header.tile_layout, &rec.header.block_layout, &rec.header.background_layout,
                                &rec.header.enemy_layout};
        for (int l = 0; l < 4; ++l) {
            Bytes& layout = rec.layouts[l];
            const uint32_t a = out.at;
            read.layouts[l] = {a, uint32_t(layout.size())};
            *offsets[l] = a;
            if (l == 3) place_enemy_layout(layout, a);
            out.bytes(layout.data(), layout.size());
            if (layout.size() % 2) out.byte(0);
        }
    }

    out.at = headers_at;
    for (const MapRecord& rec : maps) {
        if (!rec.present) continue;
        const std::array<uint8_t, level_header_size> header = level_header_bytes(rec.header);
        out.bytes(header.data(), header.size());
    }
    for (const PointerPatch& p : import_pointer_patches) {
        out.at = p.offset;
        out.pointer(p.value);
    }
}

// Pads the ROM to whole MiB and fixes its end address and checksum.
void finish_cartridge(Bytes& rom) {
    RomWriter out{rom};
    if (rom.size() % rom_size_unit) rom.resize((rom.size() / rom_size_unit + 1) * rom_size_unit, 0xFF);
    out.at = rom_end_address_at;
    out.pointer(uint32_t(rom.size() - 1));
    out.at = rom_checksum_at;
    out.word(cartridge_checksum(rom.data(), rom.size()));
}

// Notes each map whose grid is larger than every grid of the ROM's own maps.
void note_larger_grids(ImportOutcome& outcome, const Bytes& rom, const std::vector<MapRecord>& maps) {
    const LargestGrid largest = largest_original_grid(rom);
    if (largest.squares == 0) return;  // tables without a map of their own tell nothing
    for (const ImportedMap& read : outcome.maps) {
        const MapRecord& rec = maps[read.map];
        if (!rec.present || rec.header.grid_squares() <= largest.squares) continue;
        outcome.larger_grids.push_back(
            {read.map, rec.header.width, rec.header.height, rec.header.grid_squares(), largest});
    }
}

// The play-test starts at the level being edited; -import always at level 0.
// A map without a map file here has no level header to start at.
void choose_starting_level(ImportOutcome& outcome, const ImportOptions& options, const std::vector<MapRecord>& maps) {
    if (!options.start_at_map) return;
    const uint8_t map = *options.start_at_map;
    const std::optional<uint8_t> level =
        map < maps.size() && maps[map].present ? first_level_playing(map) : std::nullopt;
    outcome.starting_level = level.value_or(0);
    outcome.start_map_not_played = !level;
}

std::string folder_words(const std::string& folder) {
    return folder.empty() || folder == "." ? "the current folder" : "the folder \"" + folder + "\"";
}

}  // namespace

ImportOutcome import_folder(Rom& rom, const std::string& folder, Compressor compressor) {
    ImportOptions options;
    options.compressor = compressor;
    return import_folder(rom, folder, options);
}

ImportOutcome import_folder(Rom& rom, const std::string& folder, const ImportOptions& options) {
    const Compressor compressor = options.compressor;
    ImportOutcome outcome;
    auto refuse = [&outcome](ImportProblem::Kind kind, std::string text) {
        outcome.problems.push_back({kind, std::move(text)});
        return outcome;
    };
    RomLock lock;  // held until the new ROM is in place: one import at a time
    if (Status locked = lock_rom(rom, lock); !locked) return refuse(ImportProblem::rom_locked, locked.message());
    // Nothing is written into a file that is not this game's cartridge.
    if (Status cartridge = check_cartridge(rom.bytes, rom.path); !cartridge)
        return refuse(ImportProblem::not_a_cartridge, cartridge.message());

    std::vector<MapRecord> maps(map_count);
    const uint8_t present = prepare_maps(outcome, folder, maps, compressor);
    if (!outcome.problems.empty()) return outcome;
    // Without a single map file every level would point at nothing.
    if (present == 0)
        return refuse(ImportProblem::no_map_files, "no map file (\"map00.zvm\" to \"map7d.zvm\") in " +
                                                       folder_words(folder) + "; the ROM file is unchanged");
    // The console addresses 4 MiB of cartridge: level data past it could
    // never be read by the game.
    if (const uint64_t end = level_data_end(maps, present); end > cartridge_address_space) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "the level data of these maps would end at 0x%llX, %llu bytes past the 4 MiB (0x%X) that the "
                      "console can address; nothing was imported; the ROM file is unchanged",
                      static_cast<unsigned long long>(end),
                      static_cast<unsigned long long>(end - cartridge_address_space), cartridge_address_space);
        return refuse(ImportProblem::past_address_space, text);
    }

    note_larger_grids(outcome, rom.bytes, maps);
    choose_starting_level(outcome, options, maps);
    Bytes image = rom.bytes;
    write_level_data(outcome, image, maps, present);
    finish_cartridge(image);
    // A level whose map has no map file points at the level data base
    // instead of a level header: the game cannot play it.
    outcome.levels_lost = levels_lost(rom.bytes, image);
    outcome.rom_built = true;
    if (!write_file_atomic(rom.path, image))
        return refuse(ImportProblem::rom_not_written,
                      "cannot write the ROM file \"" + rom.path + "\"; it is unchanged");
    rom.bytes = std::move(image);
    outcome.rom_written = true;
    return outcome;
}

ImportOutcome import_folder(const std::string& rom_path, const std::string& folder) {
    return import_folder(rom_path, folder, ImportOptions());
}

ImportOutcome import_folder(const std::string& rom_path, const std::string& folder, const ImportOptions& options) {
    Rom rom;
    if (Status loaded = load_rom(rom, rom_path, true); !loaded) {
        ImportOutcome outcome;
        outcome.problems.push_back({ImportProblem::rom_unreadable, loaded.message()});
        return outcome;
    }
    return import_folder(rom, folder, options);
}

std::optional<uint8_t> first_level_playing(uint8_t map) {
    for (int level = 0; level < level_count; ++level)
        if (import_level_order[level] == map) return uint8_t(level);
    return std::nullopt;
}

std::string larger_grid_text(const LargerGrid& g) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s: its grid of %u squares (%u x %u screens) is larger than the largest among the ROM's own "
                  "maps, %u squares (map %02X, %u x %u screens); the game is not known to hold a larger level",
                  map_file_name(g.map).c_str(), unsigned(g.squares), unsigned(g.width), unsigned(g.height),
                  unsigned(g.largest.squares), unsigned(g.largest.map), unsigned(g.largest.width),
                  unsigned(g.largest.height));
    return text;
}

std::string block_losses_text(uint8_t map, const BlockLosses& l) {
    if (l.total() == 0) return "";
    std::string parts;
    auto part = [&parts](uint32_t n, const char* one, const char* many) {
        if (n == 0) return;
        if (!parts.empty()) parts += ", ";
        parts += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    part(l.above_last_type, "block of a type above 0x10 is left out", "blocks of a type above 0x10 are left out");
    part(l.hidden_collision, "hidden collision block is left out", "hidden collision blocks are left out");
    part(l.beside_telepad, "block right of a telepad is left out (the telepad takes that square)",
         "blocks right of a telepad are left out (the telepad takes that square)");
    part(l.other, "other square reads back differently", "other squares read back differently");
    part(l.values_cut, "block keeps only the values its type has room for in the ROM",
         "blocks keep only the values their type has room for in the ROM");
    return map_file_name(map) + ": the ROM cannot hold " + std::to_string(l.total()) +
           (l.total() == 1 ? " block" : " blocks") + " as the map file has " + (l.total() == 1 ? "it" : "them") +
           ": " + parts + "; the first at column " + std::to_string(l.first_column) + ", row " +
           std::to_string(l.first_row);
}

std::string first_error_line(const ImportOutcome& outcome) {
    return outcome.problems.empty() ? std::string() : "ERROR: " + outcome.problems.front().text;
}
