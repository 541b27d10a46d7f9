#pragma once
// The import as a function of its own: every map file of a folder into a ROM
// file, with every check and refusal of -import, and what happened handed
// back as data. It prints nothing and needs no console, so every program that
// imports (romsmith -import, the editor's play-test) runs this same code.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rom/compression.h"
#include "rom/block_losses.h"
#include "rom/level_entry.h"
#include "rom/level_header.h"
#include "rom/rom_reader.h"

// Something that stopped the import (or, for damaged_map, one of the map
// files that stopped it). text is the message romsmith prints after "ERROR: ".
struct ImportProblem {
    enum Kind {
        rom_unreadable,       // the ROM file could not be opened for the import
        rom_locked,           // another import holds it, or it could not be locked or read again
        not_a_cartridge,      // the file is not this game's cartridge
        two_files_for_a_map,  // names that differ only in case
        damaged_map,          // a map file that cannot be read, parsed or encoded
        no_map_files,
        past_address_space,   // the level data would end past the 4 MiB the console addresses
        rom_not_written,
    };
    Kind kind;
    std::string text;
};

// Where one layout of an imported map went in the ROM.
struct PlacedLayout {
    uint32_t at = 0;
    uint32_t size = 0;
};

// One map file read, in map number order.
struct ImportedMap {
    uint8_t map = 0;
    // The index of its problem in ImportOutcome::problems, -1 when it was read whole.
    int problem = -1;
    // Tile, block, background and enemy layout, once the level data is built.
    PlacedLayout layouts[4];
    // The blocks of the map file that the ROM's block stream cannot give
    // back as they are (the import writes what the stream can hold).
    BlockLosses blocks_lost;
};

// A map whose grid is larger than the largest grid among the ROM's own maps
// (largest_original_grid): the game's memory for a level is not documented,
// so no bigger level is known to play. The import still goes on.
struct LargerGrid {
    uint8_t map = 0;
    uint8_t width = 0, height = 0;  // screens
    uint32_t squares = 0;
    LargestGrid largest;  // the ROM's own largest grid and its map
};
// The warning's text, without "WARNING: ": names the map file and both grids.
std::string larger_grid_text(const LargerGrid& g);
// The warning's text for a map whose blocks the ROM cannot give back as they
// are, without "WARNING: ": names the map file, counts by cause and gives
// the first square; "" when nothing is lost.
std::string block_losses_text(uint8_t map, const BlockLosses& losses);

// What the import is asked beyond -import's own work.
struct ImportOptions {
    Compressor compressor = compress;
    // For the editor's play-test only (play.bin): the map being edited. The
    // level data's starting level then names the first level of the level
    // order that plays it, or stays 0 when none does (or when the folder has
    // no map file for it). Unset, as -import leaves it, the starting level is 0.
    std::optional<uint8_t> start_at_map;
};

struct ImportOutcome {
    std::vector<ImportProblem> problems;  // in the order found; empty when the import went through
    // The map files read (none when the ROM was refused or two files stood for one map).
    std::vector<ImportedMap> maps;
    bool rom_built = false;    // the new ROM was assembled in memory
    bool rom_written = false;  // and replaced the ROM file
    // Levels the ROM could play before the import and cannot after it: the
    // map each played had no map file in the folder. Empty when none lost
    // its map (levels the ROM could not play before are not counted).
    std::vector<LostLevel> levels_lost;
    // Maps larger than any of the ROM's own, in map number order.
    std::vector<LargerGrid> larger_grids;
    // The starting level written: 0, or with start_at_map the first level
    // that plays that map.
    uint8_t starting_level = 0;
    // start_at_map was given and no level plays it (or it had no map file):
    // play starts at level 0.
    bool start_map_not_played = false;

    bool ok() const { return problems.empty(); }
};

// Imports every map file of folder (see map_files_by_number) into rom, whose
// path names the ROM file: it is locked for the whole import (rom.bytes are
// read again under the lock), checked to be the game's cartridge, and
// replaced in one rename only when every map file was read, checked and
// encoded. On success rom.bytes hold the new ROM. Tile layouts are encoded
// with the compressor given.
ImportOutcome import_folder(Rom& rom, const std::string& folder, Compressor compressor = compress);
ImportOutcome import_folder(Rom& rom, const std::string& folder, const ImportOptions& options);
// The same for a ROM named by its path, opened for the import first.
ImportOutcome import_folder(const std::string& rom_path, const std::string& folder);
ImportOutcome import_folder(const std::string& rom_path, const std::string& folder, const ImportOptions& options);

// The first level of the import's level order that plays map, if any.
std::optional<uint8_t> first_level_playing(uint8_t map);

// The first error line exactly as romsmith -import prints it ("ERROR: ..."),
// "" when there is none.
std::string first_error_line(const ImportOutcome& outcome);
