#include "converter/program_references.h"

#include "converter/import.h"
#include "converter/level_tables.h"

namespace {

// Read here without going through Rom: a ROM too short for the list is not a
// read past its end, it simply holds no references.
bool holds_pointer(const std::vector<uint8_t>& rom, uint32_t at, uint32_t value) {
    if (size_t(at) + 4 > rom.size()) return false;
    const uint32_t v = uint32_t(rom[at]) << 24 | uint32_t(rom[at + 1]) << 16 | uint32_t(rom[at + 2]) << 8 | rom[at + 3];
    return v == value;
}

}  // namespace

ProgramReferences program_references(const std::vector<uint8_t>& rom) {
    bool all_original = true;
    bool all_imported = true;
    for (const PointerPatch& p : import_pointer_patches) {
        const uint32_t original = level_data_base + (p.value - import_base);
        all_original = all_original && holds_pointer(rom, p.offset, original);
        all_imported = all_imported && holds_pointer(rom, p.offset, p.value);
    }
    if (all_original) return ProgramReferences::original;
    if (all_imported) return ProgramReferences::imported;
    return ProgramReferences::other;
}

uint32_t played_level_data_base(const std::vector<uint8_t>& rom) {
    return program_references(rom) == ProgramReferences::imported ? import_base : level_data_base;
}
