/*
 * Opens a level for editing: reads the resource, map and theme files, refuses damaged ones with a
 * message, and turns the map's bytes into the fields of the Document. load_stage_a hands the bytes
 * to take_images, which unpacks the resources and leaves the raw map in doc.map_image;
 * load_stage_b then splits that image into header values and sections. The second stage may run
 * only after the first returned an empty string, which is how each step reports success. Both
 * stages share the map checks in read_layout and read_blocks.
 */
#include "editor/core/load.h"

#include <cstdio>
#include <cstring>

#include "editor/core/palette.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

constexpr size_t MAP_FILE_MAX = 65535;  // every size and offset of a map file is 16 bits

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string damaged_map(const Document& doc, const std::string& problem) {
    return "ERROR: Map " + quoted(doc.map_path) + " is damaged: " + problem + "!";
}

// Reads an open file whole and closes it.
bool read_open_file(std::FILE* f, Bytes& out) {
    out.clear();
    uint8_t chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the file and on a failure. ferror tells them apart, and
    // has to be asked before fclose ends the handle.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The header values and section offsets of a map image, read the editor's way:
// an offset word is read only when it lies before the tile layout.
struct MapLayout {
    bool current_form = false;
    uint8_t width = 0;
    uint8_t height_byte = 0;
    uint8_t attr1 = 0;
    uint8_t attr2 = 0;
    uint16_t start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    // Starts of the tile, block, background and enemy sections, then the end of the last one. The
    // sixth word is copied but not checked.
    uint16_t offsets[6] = {0, 0, 0, 0, 0, 0};
    size_t grid = 0;
};

// Returns the first problem found. An empty string means that tile + grid <= block <= background
// <= enemy <= end <= file size, which load_stage_b relies on when it cuts out the sections.
std::string read_layout(const Bytes& image, MapLayout& m) {
    if (image.size() > MAP_FILE_MAX)
        return "file is " + std::to_string(image.size()) + " bytes, above " + std::to_string(MAP_FILE_MAX);
    if (image.size() < 5) return "file is too short for a map header";
    // The top bit of byte 4 marks the current form, whose values start at byte 6. In the old form
    // byte 4 is already the width, so an old map is at most 127 wide.
    m.current_form = (image[4] & 0x80) != 0;
    const size_t at = m.current_form ? 6 : 4;
    const size_t first_word = at + 12;
    if (image.size() < first_word + 2) return "file is too short for a map header";
    m.width = image[at];
    m.height_byte = image[at + 1];
    m.attr1 = image[at + 2];
    m.attr2 = image[at + 3];
    m.start_x = get_le16(image, at + 4);
    m.start_y = get_le16(image, at + 6);
    m.end_x = get_le16(image, at + 8);
    m.end_y = get_le16(image, at + 10);
    const uint16_t t = get_le16(image, first_word);
    m.offsets[0] = t;
    // Both bytes of word k must lie before the tile layout. In the current form a layout at 30
    // leaves room for all six words (bytes 18 to 29); one at 28 leaves offsets[5] at 0.
    for (size_t k = 1; k < 6; ++k)
        if (t > first_word + 2 * k + 1) m.offsets[k] = get_le16(image, first_word + 2 * k);
    // One unit of width and height is 320 x 224 pixels, or 20 x 14 squares, hence 280. A map 2
    // wide and 1 high has 560 squares.
    m.grid = size_t(m.width) * size_t(m.height_byte & 0x3F) * 280;

    const size_t tile = t, block = m.offsets[1], background = m.offsets[2], enemy = m.offsets[3],
                 end = m.offsets[4];
    const std::string size = " (file is " + std::to_string(image.size()) + " bytes)";
    if (m.grid == 0) return "map has no squares (width or height is 0)";
    if (tile < first_word + 2) return "tile layout offset " + std::to_string(tile) + " lies inside the header";
    if (end > image.size()) return "sections end at " + std::to_string(end) + ", past the end of the file" + size;
    if (block < tile + m.grid)
        return "tile layout at " + std::to_string(tile) + " is shorter than the grid of " + std::to_string(m.grid) +
               " squares";
    if (background < block) return "background layout offset lies before the block layout";
    if (enemy < background) return "enemy layout offset lies before the background layout";
    if (end < enemy) return "file length word lies before the enemy layout";
    // The count is looked up only when there is room for a header, so an empty section passes.
    // Bytes after the last record are allowed.
    const size_t enemy_len = end - enemy;
    if (enemy_len >= enemy_header_size) {
        const size_t n = image[enemy + enemy_count_at];
        if (enemy_len < enemy_header_size + enemy_record_size * n)
            return "enemy layout is " + std::to_string(enemy_len) + " bytes, too short for its " + std::to_string(n) +
                   " enemies";
    }
    return "";
}

// Expands the block section into blocks (grid x 5 bytes).
std::string read_blocks(const Bytes& image, const MapLayout& m, Bytes& blocks) {
    if (m.current_form) return expand_block_layout(image, m.offsets[1], m.offsets[2], m.grid, blocks);
    return expand_old_form_block_layout(image, m.offsets[1], m.offsets[2], m.grid, blocks);
}

std::string check_path(const std::string& path) {
    if (path.size() > MAX_PATH_CHARS)
        return "ERROR: Path " + quoted(path) + " is longer than " + std::to_string(MAX_PATH_CHARS) + " characters!";
    return "";
}

}  // namespace

// The slash is kept so that a file name can be appended directly: "tools/editor" gives "tools/". A
// name without a slash gives an empty string, and files are then looked up in the current folder.
std::string executable_folder(const std::string& argv0) {
    const size_t slash = argv0.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    return argv0.substr(0, slash + 1);
}

std::string load_stage_a(Document& doc, const char* argv0, const char* map_arg, const char* theme_arg) {
    doc.exe_folder = executable_folder(argv0 ? argv0 : "");
    doc.resource_path = doc.exe_folder + resource_file_name;
    doc.map_path = map_arg ? map_arg : "";
    std::string problem = check_path(doc.resource_path);
    if (problem.empty()) problem = check_path(doc.map_path);
    if (!problem.empty()) return problem;

    // Stays open until the theme is open too, so every return in between has to close it.
    std::FILE* resource = std::fopen(doc.resource_path.c_str(), "rb");
    if (!resource) return "ERROR: File \"tessrin.dat\" not found!";
    // The map is opened for writing too: a map that could not be saved back is
    // not opened at all.
    std::FILE* map = std::fopen(doc.map_path.c_str(), "r+b");
    if (!map) {
        std::fclose(resource);
        return "ERROR: Could not open map " + quoted(doc.map_path) + "!";
    }
    Bytes image;
    const bool map_read = read_open_file(map, image);
    // Checked ahead of the layout, so that a map of another version is reported as such and not as
    // damaged. The old form has no version byte and skips this.
    if (image.size() >= 6 && (image[4] & 0x80) && image[5] != 0) {
        std::fclose(resource);
        return "ERROR: Map version " + std::to_string(unsigned(image[5])) + " not supported!";
    }
    // A damaged map is named as such before its theme byte is trusted.
    if (map_read) {
        MapLayout layout;
        Bytes blocks;
        problem = read_layout(image, layout);
        if (problem.empty()) problem = read_blocks(image, layout, blocks);
        if (!problem.empty()) {
            std::fclose(resource);
            return damaged_map(doc, problem);
        }
    }

    if (theme_arg) {
        doc.theme_path = theme_arg;
    } else {
        // The same attribute byte that read_layout takes at + 2. Its low four bits choose the
        // theme file, so 0x83 gives theme 3.
        const size_t attr1_at = (image.size() > 4 && (image[4] & 0x80)) ? 8 : 6;
        const uint8_t theme = attr1_at < image.size() ? uint8_t(image[attr1_at] & 0x0F) : 0;
        doc.theme_path = doc.exe_folder + theme_file_name(theme);
    }
    problem = check_path(doc.theme_path);
    if (!problem.empty()) {
        std::fclose(resource);
        return problem;
    }
    std::FILE* theme = std::fopen(doc.theme_path.c_str(), "r+b");
    if (!theme) {
        std::fclose(resource);
        return "ERROR: Could not open theme " + quoted(doc.theme_path) + "!";
    }

    Bytes resource_image;
    // Both files are read, and so closed, before any result is looked at.
    const bool resource_read = read_open_file(resource, resource_image);
    Bytes theme_image;
    const bool theme_read = read_open_file(theme, theme_image);
    if (!resource_read) return "ERROR: File \"tessrin.dat\" could not be read!";
    if (!map_read) return "ERROR: Could not read map " + quoted(doc.map_path) + "!";
    if (!theme_read) return "ERROR: Could not read theme " + quoted(doc.theme_path) + "!";
    return take_images(doc, resource_image, std::move(image), std::move(theme_image));
}

// Nothing in doc changes until all three images have passed their checks, so a refusal leaves the
// document as it was.
std::string take_images(Document& doc, const std::vector<uint8_t>& resource_image, std::vector<uint8_t> map_image,
                        std::vector<uint8_t> theme_image) {
    // Damaged files are refused here, while a message can still be shown and
    // before anything reads past their ends.
    std::string problem = check_resource_file(resource_image);
    if (!problem.empty()) return "ERROR: File \"tessrin.dat\" is damaged: " + problem + "!";
    MapLayout layout;
    problem = read_layout(map_image, layout);
    Bytes blocks;
    if (problem.empty()) problem = read_blocks(map_image, layout, blocks);
    if (!problem.empty()) return damaged_map(doc, problem);
    if (theme_image.size() < theme_file_size)
        return "ERROR: Theme " + quoted(doc.theme_path) + " is damaged: theme file is " +
               std::to_string(theme_image.size()) + " bytes, expected " + std::to_string(theme_file_size) + "!";

    ResourceFile res;
    parse_resource_file(resource_image, res);
    for (int i = 0; i < RESOURCE_PALETTE1_COUNT; ++i)
        doc.resource_palette1[i] = convert_colour_word(res.palette1[size_t(i)]);
    for (int i = 0; i < RESOURCE_PALETTE2_COUNT; ++i)
        doc.resource_palette2[i] = convert_colour_word(res.palette2[size_t(i)]);
    // The sizes come from the document's arrays, so each parsed part must hold at least that many
    // bytes.
    std::memcpy(doc.resource_patterns, res.patterns.data(), sizeof doc.resource_patterns);
    std::memcpy(doc.font, res.font.data(), sizeof doc.font);
    std::memcpy(doc.end_art1, res.end_art1.data(), sizeof doc.end_art1);
    std::memcpy(doc.end_art2, res.end_art2.data(), sizeof doc.end_art2);
    std::memcpy(doc.start_art, res.start_art.data(), sizeof doc.start_art);

    doc.map_image = std::move(map_image);
    doc.theme = std::move(theme_image);
    return "";
}

std::string load_stage_b(Document& doc) {
    MapLayout m;
    std::string problem = read_layout(doc.map_image, m);
    Bytes blocks;
    if (problem.empty()) problem = read_blocks(doc.map_image, m, blocks);
    if (!problem.empty()) return damaged_map(doc, problem);

    doc.format_flag = doc.map_image[4];
    doc.version = m.current_form ? doc.map_image[5] : 0;
    doc.width = m.width;
    // A height byte of 0x45 splits into height 5 and extra height 1.
    doc.height = uint8_t(m.height_byte & 0x3F);
    doc.extra_height = uint8_t(m.height_byte >> 6);
    doc.theme_field = uint8_t(m.attr1 & 0x3F);
    // Bit 7 comes from the first attribute byte, bits 4 and 5 from the second, without overlap:
    // 0x83 and 0x35 give 0xB0.
    doc.attribute_flags = uint8_t((m.attr1 & 0x80) | (m.attr2 & 0x30));
    doc.start_x = m.start_x;
    doc.start_y = m.start_y;
    doc.end_x = m.end_x;
    doc.end_y = m.end_y;
    for (int k = 0; k < 6; ++k) doc.section_offsets[k] = m.offsets[k];
    doc.grid_size = uint32_t(m.grid);
    // Loses nothing: the grid fits between two 16-bit offsets, so it is below 65536.
    doc.grid_size16 = uint16_t(m.grid);

    const Bytes& img = doc.map_image;
    auto section = [&](size_t begin, size_t end) {
        return std::vector<uint8_t>(img.begin() + long(begin), img.begin() + long(end));
    };
    // Takes one byte per square; bytes between the grid and the block section are left behind.
    doc.tiles = section(m.offsets[0], m.offsets[0] + m.grid);
    doc.blocks = std::move(blocks);
    doc.background = section(m.offsets[2], m.offsets[3]);
    doc.enemies = section(m.offsets[3], m.offsets[4]);

    // img refers to this vector, so the sections must be copied out first. With the image gone, a
    // second call returns the damaged-map message until take_images supplies a new one.
    doc.map_image.clear();
    doc.map_image.shrink_to_fit();
    return "";
}
