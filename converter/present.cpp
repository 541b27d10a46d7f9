/*
 * Words the decoders' results for the user. The Console forms fill a temporary ActionReport and
 * present it at once, so both forms give the same text.
 */
#include "converter/present.h"

#include <cstdio>

void print_size_report(ActionReport& report, const Decompressed& d) {
    report.progress("  COMPRESSED DATA SIZE:   %i bytes\n", int(d.consumed));
    report.progress("  DECOMPRESSED DATA SIZE: %i bytes\n", int(d.size));
    // Unpacked size relative to packed size: 200 bytes that unpack to 300 print as 150.0 %.
    report.progress("  RATIO:                  %3.01f %c\n", double(d.size) / double(d.consumed) * 100.0, '%');
    report.progress("\n");
}

void report_unknown_blocks(ActionReport& report, const DecodedBlocks& blocks) {
    for (const UnknownBlock& u : blocks.unknown) {
        report.print("\nFound block-type 0x%02X at 0x%06X\n", u.code, u.position);
        report.pause();
    }
    if (blocks.more_unknown)
        report.print("\n%llu more entries of unknown block types are not shown\n",
                     static_cast<unsigned long long>(blocks.more_unknown));
}

void print_size_report(Console& con, const Decompressed& d) {
    ActionReport report;
    print_size_report(report, d);
    present(con, report);
}

void report_unknown_blocks(Console& con, const DecodedBlocks& blocks) {
    ActionReport report;
    report_unknown_blocks(report, blocks);
    present(con, report);
}

// The kind decides what value means: the art_load[3] word when the header has no end, otherwise
// the index i. Both texts fit the 96-byte buffer.
std::string enemy_finding_text(const EnemyFinding& f) {
    char text[96];
    if (f.kind == EnemyFinding::no_header_end)
        std::snprintf(text, sizeof text, "End of enemy header not found. (art_load[3] = 0x%04X)", f.value);
    else
        std::snprintf(text, sizeof text, "Expected 0x80 or 0x00 to start enemy layout data. (i = 0x%02X)", f.value);
    return text;
}
