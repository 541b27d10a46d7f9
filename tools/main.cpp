// make-sample-rom OUT.bin: writes the synthetic sample cartridge.
#include <cstdio>

#include "formats/bytes.h"
#include "tools/sample_rom.h"

// Builds the cartridge in memory and writes it out only when the builder lists no problems; exit
// status 2 means wrong usage, 1 a failed build or write, 0 success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-rom OUT.bin\n");
        return 2;
    }
    SampleImage img = build_sample_rom();
    if (!img.problems.empty()) {
        for (const std::string& p : img.problems) std::fprintf(stderr, "make-sample-rom: %s\n", p.c_str());
        return 1;
    }
    if (!write_file_atomic(argv[1], img.bytes)) {
        std::fprintf(stderr, "make-sample-rom: cannot write \"%s\"\n", argv[1]);
        return 1;
    }
    // Adds the region sizes as listed, so overlapping regions would count twice.
    size_t used = 0;
    for (const Region& r : img.used) used += r.size;
    std::printf("wrote %s: %zu bytes, %zu of them in %zu pieces of data\n", argv[1], img.bytes.size(), used,
                img.used.size());
    return 0;
}
