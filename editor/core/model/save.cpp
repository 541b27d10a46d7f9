#include "editor/core/model/save.h"

#include "editor/core/model/undo.h"
#include "formats/map_file.h"

std::string build_saved_map(const Map& map, Bytes& out) {
    out.clear();
    MapFile m = map.file;
    // Both attribute bytes carry the theme field (bits 5-0 of the first) in
    // their low bits; only the chase flag and the weather field are kept
    // besides.
    m.attr1 = uint8_t(map.theme_field() | (map.file.attr1 & 0x80));
    m.attr2 = uint8_t(map.theme_field() | (map.file.attr2 & 0x30));
    // The writer keeps the enemy section as far as its count reaches.
    Result<Bytes> written = write_map_file(m, map_header_size_six_words);
    if (!written) return written.message();
    out = std::move(written.value());
    return "";
}

bool save_map(const Map& map, Platform& platform) {
    Bytes bytes;
    const std::string problem = build_saved_map(map, bytes);
    if (!problem.empty()) {
        platform.show_message("ERROR: Could not save map \"" + map.path + "\": " + problem);
        return false;
    }
    // The map is replaced through a new file, which a folder lets through even
    // when the map itself has been made read-only: the replace refuses a map
    // the user may not write, and anything at its name that is not a file
    // (a FIFO would stop the editor with the work inside), naming what it is.
    if (Status written = write_file_atomic(map.path, bytes); !written) {
        const Problem& p = written.problem();
        platform.show_message("ERROR: Could not save map \"" + map.path + "\"" +
                              (is_permission_problem(p) ? std::string("!") : ": " + p.what));
        return false;
    }
    platform.clear_screen_after_save();
    return true;
}

bool save_document(Map& map, History& history, Platform& platform) {
    if (!save_map(map, platform)) return false;
    mark_saved(map, history);
    return true;
}
