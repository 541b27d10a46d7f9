#include "editor/core/save.h"

#include "formats/map_file.h"

std::string build_saved_map(const Document& doc, Bytes& out) {
    out.clear();
    MapFile m;
    m.width = doc.width;
    m.height_byte = uint8_t((doc.height & 0x3F) | (doc.extra_height << 6));
    // Both attribute bytes carry the theme field in their low bits; only the
    // chase flag and the weather field are kept besides.
    m.attr1 = uint8_t(doc.theme_field | (doc.attribute_flags & 0x80));
    m.attr2 = uint8_t(doc.theme_field | (doc.attribute_flags & 0x30));
    m.start_x = doc.start_x;
    m.start_y = doc.start_y;
    m.end_x = doc.end_x;
    m.end_y = doc.end_y;
    m.tiles = doc.tiles;
    m.blocks = doc.blocks;
    m.background = doc.background;
    // The writer keeps the enemy section as far as its count reaches.
    m.enemies = doc.enemies;
    Result<Bytes> written = write_map_file(m, map_header_size_six_words);
    if (!written) return written.message();
    out = std::move(written.value());
    return "";
}

bool save_map(const Document& doc, Platform& platform) {
    Bytes bytes;
    const std::string problem = build_saved_map(doc, bytes);
    if (!problem.empty()) {
        platform.show_message("ERROR: Could not save map \"" + doc.map_path + "\": " + problem);
        return false;
    }
    // The map is replaced through a new file, which a folder lets through even
    // when the map itself has been made read-only: the replace refuses a map
    // the user may not write, and anything at its name that is not a file
    // (a FIFO would stop the editor with the work inside), naming what it is.
    if (Status written = write_file_atomic(doc.map_path, bytes); !written) {
        const Problem& p = written.problem();
        platform.show_message("ERROR: Could not save map \"" + doc.map_path + "\"" +
                              (is_permission_problem(p) ? std::string("!") : ": " + p.what));
        return false;
    }
    platform.clear_screen_after_save();
    return true;
}
