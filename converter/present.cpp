#include "converter/present.h"

#include <cstdio>

void print_size_report(Console& con, const Decompressed& d) {
    con.progress("  COMPRESSED DATA SIZE:   %i bytes\n", int(d.consumed));
    con.progress("  DECOMPRESSED DATA SIZE: %i bytes\n", int(d.size));
    con.progress("  RATIO:                  %3.01f %c\n", double(d.size) / double(d.consumed) * 100.0, '%');
    con.progress("\n");
}

void report_unknown_blocks(Console& con, const DecodedBlocks& blocks) {
    for (const UnknownBlock& u : blocks.unknown) {
        con.print("\nFound block-type 0x%02X at 0x%06X\n", u.code, u.position);
        con.pause();
    }
    if (blocks.more_unknown)
        con.print("\n%llu more entries of unknown block types are not shown\n",
                  static_cast<unsigned long long>(blocks.more_unknown));
}

std::string enemy_finding_text(const EnemyFinding& f) {
    char text[96];
    if (f.kind == EnemyFinding::no_header_end)
        std::snprintf(text, sizeof text, "End of enemy header not found. (art_load[3] = 0x%04X)", f.value);
    else
        std::snprintf(text, sizeof text, "Expected 0x80 or 0x00 to start enemy layout data. (i = 0x%02X)", f.value);
    return text;
}
