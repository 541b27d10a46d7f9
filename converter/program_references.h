#pragma once
// Which level data the game's program plays: the references in its pointer
// patch list point either at the original level tables (0x4033A) or, after an
// import, at the rebuilt ones (0x100000). The converter reads the tables the
// game reads, so that an imported ROM shows its imported maps.
#include <cstdint>
#include <vector>

enum class ProgramReferences {
    original,  // every offset of the patch list holds the game's own reference
    imported,  // every offset holds the import's reference
    other,     // a mix, or a file too short to hold the list
};

ProgramReferences program_references(const std::vector<uint8_t>& rom);

// The level data base the game plays: the import's when every reference is
// the import's, the original one otherwise.
uint32_t played_level_data_base(const std::vector<uint8_t>& rom);
