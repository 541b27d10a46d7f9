#pragma once
// Whether a ROM image is this game's cartridge, checked before the import
// writes into it and before anything reads the level data the import put in.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/endian.h"
#include "formats/result.h"

// The image must hold every table the converter reads and patches: up to the
// end of the game's map pointers.
constexpr uint32_t cartridge_min_size = 0x4043E;

// A Mega Drive header ("SEGA" or " SEGA" at 0x100), at least
// cartridge_min_size bytes, and the program's references to the level data
// either all the game's own (0x4033A, 0x4033E, 0x40342) or all the import's
// (0x100000, 0x100004, 0x100008), and no shorter than the ROM end address in
// its header (0x1A4) plus one. The problem names what is wrong; its message
// line reads "<file>": not a Zorvan cartridge: <what>, or "<file>": cut
// short: <sizes>.
Status check_cartridge(const Bytes& rom, const std::string& path);

// Which level data the game's program plays: the references in its pointer
// patch list point either at the original level tables (0x4033A) or, after an
// import, at the rebuilt ones (0x100000). The converter reads the tables the
// game reads, so that an imported ROM shows its imported maps.
enum class ProgramReferences {
    original,  // every offset of the patch list holds the game's own reference
    imported,  // every offset holds the import's reference
    other,     // a mix, another value, or a file too short to hold the list
};

ProgramReferences program_references(const std::vector<uint8_t>& rom);

// The level data base the game plays: the import's when every reference is
// the import's, the original one otherwise.
uint32_t played_level_data_base(const std::vector<uint8_t>& rom);
