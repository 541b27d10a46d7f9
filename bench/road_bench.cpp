// The converter's whole road on the sample cartridge: everything extracted
// the way `romsmith -all` does it (every map, the themes they use, the
// resource file), then every map imported back into the ROM the way
// `romsmith -import` does it, each timed as the shortest of a few runs; and
// the import again with the exhaustive search as its compressor, which must
// write the same ROM.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "converter/extract_all.h"
#include "converter/import.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "rom/compression.h"
#include "tests/converter/exhaustive_compress.h"
#include "tools/sample_rom.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

#ifdef _WIN32
constexpr const char* null_device = "NUL";
#else
constexpr const char* null_device = "/dev/null";
#endif

struct Road {
    Bytes rom;
    std::FILE* sink;
    std::FILE* no_keys;  // a pause reads the end of input instead of waiting
    const std::string rom_name = "sample.bin";

    Run fresh_run() const {
        Run run;
        run.con.out = sink;
        run.con.in = no_keys;
        run.rom.path = rom_name;
        run.rom.bytes = rom;
        // What the program does before any action.
        build_map_present_table(run);
        return run;
    }

    // Extracts everything into the current folder. Returns the number of
    // errors reported.
    int extract_everything() const {
        Run run = fresh_run();
        extract_all(run);
        return run.con.errors;
    }

    // Imports every map file of the folder into a copy of the sample ROM;
    // the ROM file written is left in `written`.
    int import_all(Compressor compressor, Bytes& written) const {
        Run run = fresh_run();
        import_maps(run, compressor);
        written = run.rom.bytes;
        return run.con.errors;
    }
};

struct Timing {
    double wall_ms;  // what the road takes
    double cpu_ms;   // of which the process computed (the rest is mostly writing files out)
};

// The shortest of `runs` runs.
Timing shortest(int runs, const std::function<void()>& work) {
    Timing best{1e12, 1e12};
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        work();
        const double cpu = double(std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (wall < best.wall_ms) best = {wall, cpu};
    }
    return best;
}

int run_road(const fs::path& folder) {
    SampleImage image = build_sample_rom();
    if (!image.problems.empty()) {
        std::printf("road: the sample cartridge cannot be built: %s\n", image.problems.front().c_str());
        return 1;
    }
    Road road{image.bytes, std::fopen(null_device, "w"), std::fopen(null_device, "r")};
    if (!road.sink || !road.no_keys) {
        std::printf("road: cannot open %s\n", null_device);
        return 1;
    }
    fs::current_path(folder);
    if (!write_file_atomic(road.rom_name.c_str(), road.rom)) {
        std::printf("road: cannot write %s in %s\n", road.rom_name.c_str(), folder.string().c_str());
        return 1;
    }

    int errors = 0;
    const Timing extract = shortest(5, [&] { errors += road.extract_everything(); });
    size_t map_files = 0, theme_files = 0, resource_files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        map_files += entry.path().extension() == ".zvm";
        theme_files += entry.path().extension() == ".zvt";
        resource_files += entry.path().extension() == ".dat";
    }

    Bytes fast_rom, exhaustive_rom;
    const Timing import = shortest(5, [&] { errors += road.import_all(compress, fast_rom); });
    const Timing exhaustive = shortest(2, [&] { errors += road.import_all(exhaustive_compress, exhaustive_rom); });
    std::fclose(road.sink);
    std::fclose(road.no_keys);

    std::printf("%zu map files, %zu theme files and %zu resource file extracted; the maps imported into a %zu-byte "
                "ROM\n", map_files, theme_files, resource_files, fast_rom.size());
    if (errors) {
        std::printf("road: %d errors reported along the way\n", errors);
        return 1;
    }
    if (fast_rom != exhaustive_rom) {
        std::printf("road: the two compressors wrote different ROMs\n");
        return 1;
    }
    std::printf("processor time: extract %.0f ms, import %.0f ms (exhaustive compressor: %.0f ms)\n", extract.cpu_ms,
                import.cpu_ms, exhaustive.cpu_ms);
    std::printf("road: extract %.0f ms, import %.0f ms (exhaustive compressor: %.0f ms)\n", extract.wall_ms,
                import.wall_ms, exhaustive.wall_ms);
    return 0;
}

}  // namespace

int main() {
    const fs::path previous = fs::current_path();
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path folder = fs::temp_directory_path() / ("road_bench_" + std::to_string(now));
    fs::create_directories(folder);
    const int status = run_road(folder);
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return status;
}
