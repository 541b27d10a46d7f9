// The map file reader: any bytes are refused with a problem or parsed into a
// MapFile that the writer turns back into a file holding the same map.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "formats/map_file.h"
#include "fuzz/check.h"

namespace {

// What a map file keeps of its enemy section: the header and its n records
// (bytes after them belong to no enemy and are not written back).
Bytes enemy_records(const Bytes& enemies) {
    if (enemies.size() < enemy_header_size) return enemies;
    const size_t used = enemy_header_size + enemy_record_size * enemy_count(enemies);
    return Bytes(enemies.begin(), enemies.begin() + long(std::min(used, enemies.size())));
}

bool same_map(const MapFile& a, const MapFile& b) {
    return a.width == b.width && a.height_byte == b.height_byte && a.attr1 == b.attr1 && a.attr2 == b.attr2 &&
           a.start_x == b.start_x && a.start_y == b.start_y && a.end_x == b.end_x && a.end_y == b.end_y &&
           a.tiles == b.tiles && a.tile_overshoot == b.tile_overshoot && a.blocks == b.blocks && a.background == b.background && enemy_records(a.enemies) == b.enemies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Result<MapFile> parsed = parse_map_file(Bytes(data, data + size), "fuzz.zvm");
    if (!parsed) {
        FUZZ_CHECK(!parsed.problem().what.empty());
        return 0;
    }
    const MapFile& map = parsed.value();
    FUZZ_CHECK(map.tiles.size() == map.grid_size());
    FUZZ_CHECK(map.tile_overshoot.size() <= map_tile_overshoot_max);
    FUZZ_CHECK(map.blocks.size() == map.grid_size() * block_entry_size);

    for (int header : {map_header_size_five_words, map_header_size_six_words}) {
        const Result<Bytes> written = write_map_file(map, header);
        if (!written) continue;  // e.g. too big once rewritten
        const Result<MapFile> again = parse_map_file(written.value());
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(same_map(map, again.value()));
    }
    return 0;
}
