/*
 * Sorts a ROM image by what it holds at the offsets of the import's pointer patch list: the game's
 * own references, the import's, or something else. The cartridge check and the choice of level
 * data base both rest on that one classification, but the check also tests the header and sizes
 * and explains a refusal. The checksum routine stands apart and only sums words.
 */
#include "rom/cartridge.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "rom/layout.h"

namespace {

constexpr uint32_t sega_at = 0x100;

// The game's own value at a patched offset, for the import's value there.
uint32_t original_value(uint32_t import_value) { return import_value - import_base + level_data_base; }

enum class Reference { original, imported, neither };

// What one offset of the patch list holds. Read without going through Rom: a
// file too short for the list is not a read past its end, it simply holds no
// reference there.
Reference reference_at(const Bytes& rom, const PointerPatch& p) {
    // The offset is widened before the addition, so with a 64-bit size_t an offset near the top of
    // the 32-bit range cannot wrap and pass the test.
    if (size_t(p.offset) + 4 > rom.size()) return Reference::neither;
    const uint32_t v = get_be32(rom, p.offset);
    // For an import value of 0x100004 the game's own is 0x100004 - 0x100000 + 0x4033A = 0x4033E.
    if (v == original_value(p.value)) return Reference::original;
    if (v == p.value) return Reference::imported;
    return Reference::neither;
}

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

}  // namespace

Status check_cartridge(const Bytes& rom, const std::string& path) {
    auto refuse = [&path](const std::string& what) { return file_problem(path, "not a Zorvan cartridge: " + what); };
    auto holds = [&rom](uint32_t at, const char* text) {
        const size_t n = std::strlen(text);
        return rom.size() >= at + n && std::memcmp(&rom[at], text, n) == 0;
    };
    if (!holds(sega_at, "SEGA") && !holds(sega_at, " SEGA"))
        return refuse("no \"SEGA\" at " + hex(sega_at) + " (no Mega Drive header)");
    // Comes before the loop, which reads the reference again for its message without a bounds test
    // of its own, and before the header's end address is read.
    if (rom.size() < cartridge_min_size)
        return refuse(std::to_string(rom.size()) + " bytes, too short for the game's tables (" +
                      std::to_string(cartridge_min_size) + " bytes)");
    int originals = 0, imported = 0;
    const PointerPatch* first_original = nullptr;
    const PointerPatch* first_imported = nullptr;
    for (const PointerPatch& p : import_pointer_patches) {
        const Reference r = reference_at(rom, p);
        if (r == Reference::original) {
            ++originals;
            if (!first_original) first_original = &p;
        } else if (r == Reference::imported) {
            ++imported;
            if (!first_imported) first_imported = &p;
        } else {
            const uint32_t v = get_be32(rom, p.offset);
            return refuse("the reference at " + hex(p.offset) + " is " + hex(v) + ", neither the game's " +
                          hex(original_value(p.value)) + " nor the import's " + hex(p.value));
        }
    }
    // Both counts are above zero here, so both first pointers are set and can be dereferenced.
    if (originals && imported)
        return refuse("its references mix the game's and the import's (" + hex(first_original->offset) + " holds " +
                      hex(original_value(first_original->value)) + ", " + hex(first_imported->offset) + " holds " +
                      hex(first_imported->value) + ")");
    // The header's ROM end address tells how long the whole cartridge is:
    // a shorter file is a copy cut short.
    const uint32_t end_address = get_be32(rom, rom_end_address_at);
    // The sum is done in 64 bits because an end address of 0xFFFFFFFF plus one would wrap to 0 in
    // 32 bits and accept a file of any length. An end address of 0x1FFFFF asks for 2097152 bytes.
    if (rom.size() < uint64_t(end_address) + 1)
        return file_problem(path, "cut short: " + std::to_string(rom.size()) +
                                      " bytes, while the ROM end address in its header (" + hex(rom_end_address_at) +
                                      ") is " + hex(end_address) + ", " + std::to_string(uint64_t(end_address) + 1) +
                                      " bytes");
    return done();
}

ProgramReferences program_references(const Bytes& rom) {
    bool all_original = true;
    bool all_imported = true;
    for (const PointerPatch& p : import_pointer_patches) {
        const Reference r = reference_at(rom, p);
        all_original = all_original && r == Reference::original;
        all_imported = all_imported && r == Reference::imported;
    }
    // A file too short for an entry clears both flags and ends up as other. With an empty list
    // both would stay true, and original would win.
    if (all_original) return ProgramReferences::original;
    if (all_imported) return ProgramReferences::imported;
    return ProgramReferences::other;
}

uint32_t played_level_data_base(const Bytes& rom) {
    return program_references(rom) == ProgramReferences::imported ? import_base : level_data_base;
}

uint16_t cartridge_checksum(const uint8_t* rom, size_t size) {
    uint16_t sum = 0;
    // Adds big-endian words modulo 65536, so 0xFFFF plus 0x0002 gives 0x0001. An odd last byte is
    // left out, and a size that ends before the first word gives 0.
    for (size_t i = rom_checksum_from; i + 1 < size; i += 2) sum = uint16_t(sum + ((rom[i] << 8) | rom[i + 1]));
    return sum;
}
