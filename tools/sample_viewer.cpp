// The level viewer in the sample cartridge: its program (built from
// tools/viewer for the 68000) in room that nothing else uses, and the 68000's
// vector table leading into it.
#include "tools/sample_rom.h"
#include "viewer_program.inc"

namespace {

uint32_t program_long(size_t at) {
    return uint32_t(viewer_program[at]) << 24 | uint32_t(viewer_program[at + 1]) << 16 |
           uint32_t(viewer_program[at + 2]) << 8 | viewer_program[at + 3];
}

}  // namespace

void place_viewer(SampleImage& img) {
    // The program starts with the initial stack, the reset entry, the handler
    // of bus and address errors and the handler of every other exception.
    const uint32_t stack = program_long(0), entry = program_long(4);
    const uint32_t access_fault = program_long(8), other = program_long(12);
    Bytes vectors;
    append_be32(vectors, stack);
    append_be32(vectors, entry);
    for (int v = 2; v < 64; ++v) append_be32(vectors, v <= 3 ? access_fault : other);
    img.put(0, vectors, "68000 vectors");
    // The whole room is claimed, so nothing is ever placed where the viewer may grow.
    img.reserve(viewer_rom_address, viewer_rom_room, "level viewer");
    for (size_t i = 0; i < sizeof viewer_program; ++i) img.bytes.at(viewer_rom_address + i) = viewer_program[i];
}
