#include "converter/present.h"

void print_size_report(Console& con, const Decompressed& d) {
    con.print("  COMPRESSED DATA SIZE:   %i bytes\n", int(d.consumed));
    con.print("  DECOMPRESSED DATA SIZE: %i bytes\n", int(d.size));
    con.print("  RATIO:                  %3.01f %c\n", double(d.size) / double(d.consumed) * 100.0, '%');
    con.print("\n");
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
