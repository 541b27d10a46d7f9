// -theme X and -resource: the graphics are decoded into a ThemeFile or a
// ResourceFile and written with the formats' writers in one go.
#include "converter/extract_graphics.h"

#include <algorithm>

#include "converter/output.h"
#include "converter/present.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "rom/compression.h"
#include "rom/graphics_tables.h"

namespace {

// Decodes one block of a fixed-layout file; `before` is the file up to the
// block. A stream whose last copy runs past its size would push every later
// block off the offset where the editor reads it, so the excess is dropped
// and the file keeps its layout.
Bytes decompress_block(const Run& run, ActionReport& report, RomReader& reads, uint32_t offset, uint32_t size,
                       const Bytes& before) {
    Decompressed d = decompress(run.rom.bytes, offset, size, before);
    if (d.cut_short) report_cut_short(report, offset);
    print_size_report(report, d);
    reads.note(d.past_end);
    d.bytes.resize(size, 0);
    return std::move(d.bytes);
}

// The first n bytes of a file image.
Bytes prefix(Bytes image, size_t n) {
    image.resize(n);
    return image;
}

uint32_t colour_block_pointer(RomReader& reads, uint32_t table, uint8_t theme) {
    const uint16_t v = uint16_t(reads.indexed_pointer(table, theme, 2));
    return reads.pointer(theme_colour_pointer_base + v);
}

}  // namespace

bool extract_theme(const Run& run, uint8_t theme, ActionReport& report) {
    const int errors = report.errors;
    OutputFile out{theme_file_name(theme)};
    if (!create_output(report, out)) return false;
    report.progress("\nWriting theme as \"%s\"...\n\n", out.name.c_str());

    RomReader reads(run.rom.bytes);
    ThemeFile t;
    const Bytes colours1 = reads.copy(colour_block_pointer(reads, theme_colours1_table, theme), theme_colours1_bytes);
    const Bytes colours2 = reads.copy(colour_block_pointer(reads, theme_colours2_table, theme), theme_colours2_bytes);
    for (size_t i = 0; i < theme_colours1_count; ++i) t.colours[i] = load_be16(&colours1[2 * i]);
    for (size_t i = 0; i < theme_colours2_count; ++i) t.colours[theme_colours1_count + i] = load_be16(&colours2[2 * i]);

    const uint32_t patterns_at = reads.indexed_pointer(theme_patterns_table, theme, 4);
    const Bytes patterns = decompress_block(run, report, reads, patterns_at, theme_patterns_bytes,
                                            prefix(write_theme_file(t), theme_patterns_at));
    std::copy(patterns.begin(), patterns.end(), t.patterns.begin());
    const uint32_t second_at = reads.indexed_pointer(theme_second_block_table, theme, 4);
    const Bytes second = decompress_block(run, report, reads, second_at, theme_second_block_bytes,
                                          prefix(write_theme_file(t), theme_second_block_at));
    std::copy(second.begin(), second.end(), t.second_block.begin());
    const uint32_t metatiles_at = reads.indexed_pointer(theme_metatiles_table, theme, 4);
    for (uint32_t i = 0; i < theme_metatile_words; ++i) t.metatiles[i] = reads.word(metatiles_at + 2 * i);
    const Bytes attributes = reads.copy(reads.indexed_pointer(theme_attributes_table, theme, 4), theme_attribute_bytes);
    std::copy(attributes.begin(), attributes.end(), t.attributes.begin());

    const bool refused =
        refuse_output_past_rom_end(report, run.rom.bytes.size(), reads.past_end, "theme extraction", out.name);
    finish_output(report, out, write_theme_file(t), !refused);
    return report.errors == errors;
}

bool extract_resource(const Run& run, ActionReport& report) {
    const int errors = report.errors;
    OutputFile out{resource_file_name};
    if (!create_output(report, out)) return false;
    report.progress("\nWriting Tessrin data as \"%s\"...\n\n", out.name.c_str());

    // The pieces in file order; a compressed one sees the file so far.
    RomReader reads(run.rom.bytes);
    Bytes image;
    for (const ResourcePiece& piece : resource_pieces) {
        Bytes bytes;
        switch (piece.source) {
        case ResourceSource::raw: bytes = reads.copy(piece.rom_offset, piece.size); break;
        case ResourceSource::raw_via_pointer:
            bytes = reads.copy(reads.pointer(piece.rom_offset) + piece.skip, piece.size);
            break;
        case ResourceSource::compressed:
            bytes = decompress_block(run, report, reads, piece.rom_offset, piece.size, image);
            break;
        }
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    const Result<ResourceFile> res = parse_resource_file(image, out.name);
    const bool refused =
        refuse_output_past_rom_end(report, run.rom.bytes.size(), reads.past_end, "resource extraction", out.name);
    if (!refused && !res) report.error("%s", res.message().c_str());
    finish_output(report, out, res ? write_resource_file(res.value()) : Bytes(), !refused && res.ok());
    return report.errors == errors;
}

void extract_theme(Run& run, uint8_t theme) {
    ActionReport report;
    extract_theme(run, theme, report);
    present(run.con, report);
}

void extract_resource(Run& run) {
    ActionReport report;
    extract_resource(run, report);
    present(run.con, report);
}
