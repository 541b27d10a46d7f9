#include "formats/map_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

std::string num(size_t v) { return std::to_string(v); }
long at(size_t v) { return long(v); }

Problem header_problem(size_t offset, std::string what) {
    return section_problem(map_header_section, at(offset), std::move(what));
}

std::optional<Problem> check_background(const Bytes& file, uint8_t theme, size_t begin, size_t end) {
    switch (background_form(theme)) {
    case BackgroundForm::list:
        // The import walks pieces until a piece word of FF FF; that word must
        // lie inside the section or it would read on into the enemy layout.
        for (size_t p = begin; p + 2 <= end; p += background_piece_size)
            if (get_be16(file, p) == background_list_end) return std::nullopt;
        return section_problem(background_section, at(begin), "list has no FF FF end inside its section");
    case BackgroundForm::block:
        if (end - begin != background_block_form_size)
            return section_problem(background_section, at(begin),
                                   num(end - begin) + " bytes, the block form is " +
                                       num(background_block_form_size));
        return std::nullopt;
    case BackgroundForm::none:
        break;
    }
    return std::nullopt;
}

std::optional<Problem> check_enemies(const Bytes& file, size_t begin, size_t end) {
    const size_t len = end - begin;
    // Empty: what a failed extraction leaves; it reads as no enemies.
    if (len == 0) return std::nullopt;
    if (len < enemy_header_size)
        return section_problem(enemy_section, at(begin),
                               num(len) + " bytes, too short for its " + num(enemy_header_size) + "-byte header");
    const size_t n = file[begin + enemy_count_at];
    const size_t need = enemy_header_size + enemy_record_size * n;
    if (len < need)
        return section_problem(enemy_section, at(begin), num(len) + " bytes, too short for its " + num(n) + " enemies");
    if (len > need)
        return section_problem(enemy_section, at(begin),
                               num(len) + " bytes, longer than the " + num(need) + " of its " + num(n) + " enemies");
    return std::nullopt;
}

// The header's fields up to the offset words: the magic, the form and
// version, the size, attributes and points.
std::optional<Problem> read_header_fields(const Bytes& file, MapFile& m) {
    if (file.size() > map_file_max_size)
        return file_problem("", num(file.size()) + " bytes, above the limit of " + num(map_file_max_size));
    if (file.size() < 5) return header_problem(0, "file of " + num(file.size()) + " bytes is too short for a map header");
    if (!std::equal(map_magic, map_magic + 4, file.begin())) return header_problem(0, "missing \"ZMAP\" magic");

    m.old_form = (file[4] & map_format_flag) == 0;
    const size_t shift = m.old_form ? map_old_form_shift : 0;
    const size_t w = map_tile_offset_at - shift;  // the first offset word
    if (file.size() < w + 2)
        return header_problem(0, "file of " + num(file.size()) + " bytes is too short for a map header");
    if (!m.old_form) {
        m.version = file[5];
        if (m.version != map_version) return header_problem(5, "map version " + num(m.version) + " not supported");
    }

    m.width = file[map_width_at - shift];
    m.height_byte = file[map_height_at - shift];
    m.attr1 = file[map_attr1_at - shift];
    m.attr2 = file[map_attr2_at - shift];
    m.start_x = get_le16(file, map_start_x_at - shift);
    m.start_y = get_le16(file, map_start_y_at - shift);
    m.end_x = get_le16(file, map_end_x_at - shift);
    m.end_y = get_le16(file, map_end_y_at - shift);
    // The editor picks the theme file by the first copy and the import the
    // background form by the second: a map whose copies differ is read as two
    // different maps, and the game has none such.
    if (m.theme() != m.background_theme())
        return header_problem(map_attr1_at - shift, "the two copies of the map theme disagree: " + num(m.theme()) +
                                                        " in the first attribute byte, " + num(m.background_theme()) +
                                                        " in the second");
    return std::nullopt;
}

// The offset words and the grid size, each section after the one before it
// and within the file. w is the first offset word.
std::optional<Problem> read_offsets(const Bytes& file, MapFile& m, size_t w) {
    const size_t shift = m.old_form ? map_old_form_shift : 0;
    // The header holds as many offset words as fit before the tile layout;
    // the five that locate the sections must all be there.
    m.tile_offset = get_le16(file, w);
    const size_t t = m.tile_offset;
    if (t < w + 10) return header_problem(w, "header of " + num(t) + " bytes is too short to hold the section offsets");
    if (t > file.size())
        return header_problem(w, "tile layout offset " + num(t) + " lies past the end of the file (" +
                                     num(file.size()) + " bytes)");
    m.block_offset = get_le16(file, w + 2);
    m.background_offset = get_le16(file, w + 4);
    m.enemy_offset = get_le16(file, w + 6);
    m.file_end = get_le16(file, w + 8);
    m.sixth_word = t > w + 11 ? get_le16(file, w + 10) : 0;

    const size_t grid = m.grid_size();
    if (grid == 0) return header_problem(map_width_at - shift, "map has no squares (width or height is 0)");
    if (grid > map_grid_max_squares)
        return header_problem(map_width_at - shift,
                              "grid of " + num(grid) + " squares is above " + num(map_grid_max_squares));

    if (m.file_end > file.size())
        return header_problem(w + 8, "file length word " + num(m.file_end) + " lies past the end of the file (" +
                                         num(file.size()) + " bytes)");
    if (m.block_offset < t)
        return header_problem(w + 2, "block layout offset " + num(m.block_offset) + " lies before the tile layout");
    // A last copy may have carried the tile layout up to 254 bytes past the grid.
    const size_t tile_bytes = m.block_offset - t;
    if (tile_bytes < grid || tile_bytes - grid > map_tile_overshoot_max)
        return section_problem(tile_section, at(t),
                               num(tile_bytes) + " bytes, the grid has " + num(grid) + " squares");
    if (m.background_offset < m.block_offset)
        return header_problem(w + 4, "background layout offset " + num(m.background_offset) +
                                         " lies before the block layout");
    if (m.enemy_offset < m.background_offset)
        return header_problem(w + 6, "enemy layout offset " + num(m.enemy_offset) +
                                         " lies before the background layout");
    if (m.file_end < m.enemy_offset)
        return header_problem(w + 8, "file length word " + num(m.file_end) + " lies before the enemy layout");
    return std::nullopt;
}

Result<MapFile> read_map(const Bytes& file) {
    MapFile m;
    if (auto p = read_header_fields(file, m)) return *p;
    const size_t w = map_tile_offset_at - (m.old_form ? map_old_form_shift : 0);  // the first offset word
    if (auto p = read_offsets(file, m, w)) return *p;
    const size_t grid = m.grid_size();
    const size_t t = m.tile_offset;

    Result<ExpandedBlocks> blocks =
        m.old_form ? expand_old_form_block_layout(file, m.block_offset, m.background_offset, grid)
                   : expand_block_layout(file, m.block_offset, m.background_offset, grid);
    if (!blocks) return blocks.problem();
    if (auto p = check_background(file, m.background_theme(), m.background_offset, m.enemy_offset)) return *p;
    if (auto p = check_enemies(file, m.enemy_offset, m.file_end)) return *p;

    auto section = [&](size_t begin, size_t end) {
        return Bytes(file.begin() + long(begin), file.begin() + long(end));
    };
    m.tiles = section(t, t + grid);
    m.tile_overshoot = section(t + grid, m.block_offset);
    m.blocks = std::move(blocks.value().grid);
    m.background = section(m.background_offset, m.enemy_offset);
    m.enemies = section(m.enemy_offset, m.file_end);
    return m;
}

}  // namespace

BackgroundForm background_form(uint8_t theme) {
    switch (theme) {
    case 1: case 2: case 4: case 6: case 8: case 10:
        return BackgroundForm::list;
    case 3: case 5: case 7: case 9:
        return BackgroundForm::block;
    default:
        return BackgroundForm::none;
    }
}

size_t map_grid_size(uint8_t width, uint8_t height_byte) {
    return size_t(width) * size_t(height_byte & 0x3F) * squares_per_screen;
}

size_t MapFile::grid_size() const { return map_grid_size(width, height_byte); }

std::string map_file_name(uint8_t map) {
    char name[16];
    std::snprintf(name, sizeof name, "map%02x.zvm", unsigned(map));
    return name;
}

Result<MapFile> parse_map_file(const Bytes& image, const std::string& name) {
    Result<MapFile> r = read_map(image);
    if (!r) r.problem().file = name;
    return r;
}

size_t enemy_count(const Bytes& enemies) {
    return enemies.size() < enemy_header_size ? 0 : enemies[enemy_count_at];
}

Bytes map_header_bytes(const MapFile& m, int header_size) {
    Bytes f(map_magic, map_magic + 4);
    f.push_back(map_format_flag);
    f.push_back(map_version);
    f.push_back(m.width);
    f.push_back(m.height_byte);
    f.push_back(m.attr1);
    f.push_back(m.attr2);
    append_le16(f, m.start_x);
    append_le16(f, m.start_y);
    append_le16(f, m.end_x);
    append_le16(f, m.end_y);
    append_le16(f, uint16_t(header_size));
    f.resize(size_t(header_size), 0);
    return f;
}

Result<Bytes> write_map_file(const MapFile& m, int header_size) {
    return write_map_file(m, header_size, compress_block_layout(m.blocks));
}

Result<Bytes> write_map_file(const MapFile& m, int header_size, const Bytes& blocks) {
    auto refuse = [](std::string what) { return file_problem("", std::move(what)); };
    if (header_size != map_header_size_five_words && header_size != map_header_size_six_words)
        return refuse("header size " + std::to_string(header_size) + " is neither 28 nor 30");
    const size_t grid = m.grid_size();
    if (grid == 0) return refuse("map has no squares (width or height is 0)");
    if (grid > map_grid_max_squares)
        return refuse("grid of " + num(grid) + " squares is above " + num(map_grid_max_squares));
    if (m.tiles.size() != grid)
        return refuse("tile layout holds " + num(m.tiles.size()) + " squares, the grid has " + num(grid));
    if (m.tile_overshoot.size() > map_tile_overshoot_max)
        return refuse("tile layout runs " + num(m.tile_overshoot.size()) + " bytes past the grid, at most " +
                      num(map_tile_overshoot_max));
    if (m.blocks.size() != grid * block_entry_size)
        return refuse("block grid holds " + num(m.blocks.size()) + " bytes, the grid needs " +
                      num(grid * block_entry_size));
    // Only the records the count names are written; a section shorter than
    // its header (a failed extraction) is kept as it was.
    size_t enemy_bytes = m.enemies.size();
    if (enemy_bytes >= enemy_header_size) {
        enemy_bytes = enemy_header_size + enemy_record_size * enemy_count(m.enemies);
        if (enemy_bytes > m.enemies.size())
            return refuse("enemy layout is " + num(m.enemies.size()) + " bytes, too short for its " +
                          num(enemy_count(m.enemies)) + " enemies");
    }

    Bytes f = map_header_bytes(m, header_size);

    const size_t tile_at = f.size();
    f.insert(f.end(), m.tiles.begin(), m.tiles.end());
    f.insert(f.end(), m.tile_overshoot.begin(), m.tile_overshoot.end());
    const size_t block_at = f.size();
    f.insert(f.end(), blocks.begin(), blocks.end());
    const size_t background_at = f.size();
    f.insert(f.end(), m.background.begin(), m.background.end());
    const size_t enemy_at = f.size();
    f.insert(f.end(), m.enemies.begin(), m.enemies.begin() + long(enemy_bytes));
    const size_t end = f.size();
    if (end > map_file_max_size)
        return refuse("map file would be " + num(end) + " bytes, above the format's " + num(map_file_max_size));

    put_le16(f, map_tile_offset_at, uint16_t(tile_at));
    put_le16(f, map_block_offset_at, uint16_t(block_at));
    put_le16(f, map_background_offset_at, uint16_t(background_at));
    put_le16(f, map_enemy_offset_at, uint16_t(enemy_at));
    put_le16(f, map_file_end_at, uint16_t(end));
    if (header_size == map_header_size_six_words) put_le16(f, map_sixth_word_at, uint16_t(end));
    // Never hand out a file that its own reader would refuse (a background
    // section that does not fit the theme's form, for one): the caller keeps
    // the old file and can report the problem instead.
    Result<MapFile> back = read_map(f);
    if (!back) return back.problem();
    return f;
}

void append_empty_run(Bytes& out, size_t k) {
    if (k == 0) return;
    size_t rest = k - 1;
    while (rest > empty_run_max) {
        out.push_back(empty_run_max);
        rest -= size_t(empty_run_max) + 1;
    }
    out.push_back(uint8_t(rest));
}

Bytes compress_block_layout(const Bytes& grid) {
    Bytes out;
    size_t squares = grid.size() / block_entry_size;
    for (size_t s = 0; s < squares;) {
        const uint8_t* e = grid.data() + s * block_entry_size;
        if (e[0] != 0) {
            out.insert(out.end(), e, e + block_entry_size);
            ++s;
            continue;
        }
        size_t k = 0;
        while (s + k < squares && grid[(s + k) * block_entry_size] == 0) ++k;
        append_empty_run(out, k);
        s += k;
    }
    return out;
}

Result<ExpandedBlocks> expand_block_layout(const Bytes& src, size_t begin, size_t end, size_t squares) {
    ExpandedBlocks out;
    out.grid.assign(squares * block_entry_size, 0);
    end = std::min(end, src.size());
    size_t p = begin, s = 0;
    while (s < squares) {
        if (p >= end)
            return section_problem(block_section, at(begin),
                                   "ends after " + num(s) + " of " + num(squares) + " squares");
        const uint8_t b = src[p];
        if (b & block_type_flag) {
            if (end - p < block_entry_size)
                return section_problem(block_section, at(p), "ends inside the entry of square " + num(s));
            std::copy_n(src.begin() + long(p), block_entry_size, out.grid.begin() + long(s * block_entry_size));
            p += block_entry_size;
            s += 1;
        } else {
            if (s + b + 1 > squares)
                return section_problem(block_section, at(p),
                                       "empty run at square " + num(s) + " passes the last square " +
                                           num(squares - 1));
            s += size_t(b) + 1;  // the squares are already clear
            p += 1;
        }
    }
    out.used = p - begin;
    return out;
}

// Old-form block sections are read one way by both programs: one 6-byte
// record per square, its first five bytes the entry and the sixth skipped.
// That is how the editor has always opened old files (and saving there turns
// them into the current form), so it is the reading old maps were checked
// against. Taking the records as packed 5-byte entries, as the import once
// did, slides every square after the first by a byte per square and makes
// blocks out of the skipped bytes.
Result<ExpandedBlocks> expand_old_form_block_layout(const Bytes& src, size_t begin, size_t end, size_t squares) {
    ExpandedBlocks out;
    out.grid.assign(squares * block_entry_size, 0);
    end = std::min(end, src.size());
    const size_t need = squares * old_form_block_record_size;
    if (begin > end || end - begin < need)
        return section_problem(block_section, at(begin),
                               "old-form block layout section is " + num(end > begin ? end - begin : 0) + " bytes, the grid needs " +
                                   num(need));
    for (size_t s = 0; s < squares; ++s)
        std::copy_n(src.begin() + long(begin + s * old_form_block_record_size), block_entry_size,
                    out.grid.begin() + long(s * block_entry_size));
    out.used = need;
    return out;
}
