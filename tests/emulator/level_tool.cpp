// emulator-level-tool: what the emulator test needs of the level shape work
// without the editor's window: a map file resized as the editor's properties
// box resizes it, and the play-test's import that starts at a map's level.
//
//   emulator-level-tool resize MAP.zvm WIDTH HEIGHT EXTRA_ROWS
//       rewrites the map file resized (enemies outside kept), with the
//       converter's 28-byte header
//   emulator-level-tool play-import ROM FOLDER MAP
//       imports every map file of FOLDER into ROM as the editor's F5 does,
//       starting at the first level that plays MAP (hexadecimal), and prints
//       that level as two hexadecimal digits
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/import_folder.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/map_resize.h"

namespace {

int resize(const char* path, int width, int height, int extra_rows) {
    Result<Bytes> file = read_whole_file(path, map_file_max_size);
    if (!file) {
        std::fprintf(stderr, "%s\n", file.message().c_str());
        return 1;
    }
    Result<MapFile> map = parse_map_file(file.value(), path);
    if (!map) {
        std::fprintf(stderr, "%s\n", map.message().c_str());
        return 1;
    }
    const MapResize r = resize_map(map.value(), MapSize{width, height, extra_rows});
    if (!r.ok()) {
        std::fprintf(stderr, "%s: the size %d x %d + %d rows is refused (limit %d: %zu, at most %zu)\n", path, width,
                     height, extra_rows, int(r.refusal.limit), r.refusal.value, r.refusal.most);
        return 1;
    }
    Result<Bytes> out = write_map_file(r.map, map_header_size_five_words);
    if (!out || !write_file_atomic(path, out.value())) {
        std::fprintf(stderr, "%s: cannot write the resized map %s\n", path, out.message().c_str());
        return 1;
    }
    return 0;
}

int play_import(const char* rom, const char* folder, const char* map) {
    ImportOptions options;
    options.start_at_map = uint8_t(std::strtoul(map, nullptr, 16));
    const ImportOutcome outcome = import_folder(rom, folder, options);
    if (!outcome.ok() || !outcome.rom_written) {
        std::fprintf(stderr, "%s\n", first_error_line(outcome).c_str());
        return 1;
    }
    if (outcome.start_map_not_played) {
        std::fprintf(stderr, "no level plays map %s\n", map);
        return 1;
    }
    std::printf("%02X\n", unsigned(outcome.starting_level));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string action = argc > 1 ? argv[1] : "";
    if (action == "resize" && argc == 6)
        return resize(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (action == "play-import" && argc == 5) return play_import(argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: emulator-level-tool resize MAP.zvm WIDTH HEIGHT EXTRA_ROWS\n"
                 "       emulator-level-tool play-import ROM FOLDER MAP\n");
    return 2;
}
