/*
 * Decodes one compressed stream of the ROM into a file of its own; one overload collects the
 * messages in a report, the other runs it and presents that report on the console.
 */
#include "converter/decompress_dump.h"

#include <cstdio>

#include "converter/output.h"
#include "converter/present.h"
#include "formats/bytes.h"
#include "rom/compression.h"

void decompress_dump(const Run& run, uint32_t address, ActionReport& report) {
    char name[32];
    std::snprintf(name, sizeof name, "0x%X.dat", address);
    report.progress("\nWriting data as \"%s\"...\n\n", name);
    const Decompressed d = decompress(run.rom.bytes, address, 0);
    // A dump cut off at 65535 bytes would pass for the whole stream.
    if (d.cut_short) report.error("the data at 0x%X does not fit in 65535 bytes; \"%s\" is not written", address, name);
    print_size_report(report, d);
    // The refusal check stands first so that it is made even for a cut-short stream; either result
    // returns before a file is written.
    if (refuse_output_past_rom_end(report, run.rom.bytes.size(), d.past_end, "decompression", name) || d.cut_short)
        return;
    if (!write_file_atomic(name, d.bytes)) report.error("cannot create file \"%s\"", name);
}

void decompress_dump(Run& run, uint32_t address) {
    ActionReport report;
    decompress_dump(run, address, report);
    present(run.con, report);
}
