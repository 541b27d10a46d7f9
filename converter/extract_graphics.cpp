// -theme X and -resource: gather graphics from their fixed places in the ROM
// into the files the editor loads. Both build the whole file in run.buf and
// write it out in one go.
#include <cstdio>

#include "converter/actions.h"
#include "converter/compression.h"
#include "converter/graphics_tables.h"
#include "formats/bytes.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

struct Output {
    std::string name;
    bool existed = false;
};

// Checks the output before any work, so a file that cannot be created is
// reported by name instead of being silently lost after all the decoding.
// Opening for append creates a missing file but leaves an existing one as it
// is: the old file stays until the new one is complete.
bool create_output(Run& run, Output& out) {
    if (std::FILE* f = std::fopen(out.name.c_str(), "rb")) {
        out.existed = true;
        std::fclose(f);
    }
    std::FILE* f = std::fopen(out.name.c_str(), "ab");
    if (!f) {
        run.con.error("cannot create file \"%s\"", out.name.c_str());
        return false;
    }
    std::fclose(f);
    return true;
}

void finish_output(Run& run, const Output& out, const char* during) {
    bool written = !refuse_output_past_rom_end(run, during, out.name);
    if (written && !write_file_atomic(out.name.c_str(), run.buf.bytes())) {
        run.con.error("could not write all of \"%s\"", out.name.c_str());
        written = false;
    }
    if (!written && !out.existed) std::remove(out.name.c_str());
}

// Decodes one block of a fixed-layout file. A stream whose last copy runs
// past its target would push every later block off the offset where the
// editor reads it, so the excess is dropped and the file keeps its layout.
void decompress_block(Run& run, uint32_t offset, uint32_t size) {
    uint32_t end = uint32_t(run.buf.size) + size;
    decompress(run, offset, size);
    if (run.buf.size > end) run.buf.size = run.buf.position = uint16_t(end);
}

uint32_t colour_block_pointer(Rom& rom, uint32_t table, uint8_t theme) {
    uint16_t v = uint16_t(rom.indexed_pointer(table, theme, 2));
    return rom.read_pointer(theme_colour_pointer_base + v);
}

}  // namespace

void extract_theme(Run& run, uint8_t theme) {
    run.buf.reset(reinterpret_cast<const uint8_t*>(theme_magic), sizeof theme_magic);
    Output out{theme_file_name(theme)};
    if (!create_output(run, out)) return;
    run.con.print("\nWriting theme as \"%s\"...\n\n", out.name.c_str());

    Rom& rom = run.rom;
    rom.copy_into(run.buf, colour_block_pointer(rom, theme_colours1_table, theme), theme_colours1_bytes);
    rom.copy_into(run.buf, colour_block_pointer(rom, theme_colours2_table, theme), theme_colours2_bytes);
    decompress_block(run, rom.indexed_pointer(theme_patterns_table, theme, 4), theme_patterns_bytes);
    decompress_block(run, rom.indexed_pointer(theme_second_block_table, theme, 4), theme_second_block_bytes);
    // The editor reads the metatile words little-endian.
    rom.copy_words_swapped(run.buf, rom.indexed_pointer(theme_metatiles_table, theme, 4), theme_metatile_words);
    rom.copy_into(run.buf, rom.indexed_pointer(theme_attributes_table, theme, 4), theme_attribute_bytes);

    finish_output(run, out, "theme extraction");
}

void extract_resource(Run& run) {
    run.buf.reset();
    Output out{resource_file_name};
    if (!create_output(run, out)) return;
    run.con.print("\nWriting Tessrin data as \"%s\"...\n\n", out.name.c_str());

    Rom& rom = run.rom;
    for (const ResourcePiece& piece : resource_pieces) {
        switch (piece.source) {
        case ResourceSource::raw:
            rom.copy_into(run.buf, piece.rom_offset, piece.size);
            break;
        case ResourceSource::raw_via_pointer:
            rom.copy_into(run.buf, rom.read_pointer(piece.rom_offset) + piece.skip, piece.size);
            break;
        case ResourceSource::compressed:
            decompress_block(run, piece.rom_offset, piece.size);
            break;
        }
    }

    finish_output(run, out, "resource extraction");
}
