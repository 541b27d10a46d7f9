#pragma once
// A map file in the old form, as older tools wrote it, for the tests of the
// readers that still accept it.
#include "formats/bytes.h"
#include "formats/map_file.h"

// The same map in the old form: fields 2 bytes earlier, a 26-byte header and
// one 6-byte record per square in the block section.
inline Bytes old_form_map_file(const MapFile& m) {
    Bytes f = {'Z', 'M', 'A', 'P', m.width, m.height_byte, m.attr1, m.attr2};
    append_le16(f, m.start_x);
    append_le16(f, m.start_y);
    append_le16(f, m.end_x);
    append_le16(f, m.end_y);
    f.resize(map_header_size_old, 0);
    size_t tile_at = f.size();
    f.insert(f.end(), m.tiles.begin(), m.tiles.end());
    size_t block_at = f.size();
    for (size_t s = 0; s < m.grid_size(); ++s) {
        f.insert(f.end(), m.blocks.begin() + long(s * 5), m.blocks.begin() + long(s * 5 + 5));
        f.push_back(0xEE);  // the skipped sixth byte
    }
    size_t bg_at = f.size();
    f.insert(f.end(), m.background.begin(), m.background.end());
    size_t enemy_at = f.size();
    f.insert(f.end(), m.enemies.begin(), m.enemies.end());
    put_le16(f, 16, uint16_t(tile_at));
    put_le16(f, 18, uint16_t(block_at));
    put_le16(f, 20, uint16_t(bg_at));
    put_le16(f, 22, uint16_t(enemy_at));
    put_le16(f, 24, uint16_t(f.size()));
    return f;
}
