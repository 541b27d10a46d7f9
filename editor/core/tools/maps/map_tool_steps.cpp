/*
 * Carries out the fill tool, the move to a neighbouring map and the exchange between the run's
 * clipboard and its file. A move tries maps one after another in its direction until one loads,
 * collecting the failures for a single report. Without unsaved work the loaded map is handed
 * straight back; otherwise its number and the direction are kept in MapTools, and the move box's
 * answer later loads it afresh. The clipboard is written after a copy and read before a paste, and
 * a failed write makes later pastes ignore the file until a write succeeds.
 */
#include "editor/core/tools/maps/map_tool_steps.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "editor/core/input/input.h"
#include "editor/core/tools/tiles/flood_fill.h"
#include "editor/core/model/load.h"
#include "editor/core/base/program_path.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"
#include "formats/endian.h"
#include "formats/map_folder.h"

constexpr const char* PICK_A_TILE_MESSAGE = "PICK A TILE FIRST, WITH T OR THE RIGHT BUTTON.";

void toggle_fill_tool(Interaction& ui, MessageLine& message, uint32_t tick) {
    switch (ui.tool) {
    case Tool::fill: choose_tool(ui, Tool::tile_brush); break;
    case Tool::tile_brush: choose_tool(ui, Tool::fill); break;
    case Tool::pointer: post_message(message, PICK_A_TILE_MESSAGE, tick); break;
    }
}

bool fill_at_cursor(Map& map, History& history, const View& view, const TileBrush& brush) {
    const std::vector<uint16_t> squares =
        fill_squares(map.file.tiles, map.columns(), map.rows(), view.cursor_x, view.cursor_y, brush.tile);
    // Leaves before an edit is begun, so a fill without effect adds nothing to the undo history.
    if (squares.empty()) return false;
    // The step is begun with the list of squares while the tiles still hold their old values, and
    // ended once they are changed.
    begin_square_edit(map, history, StepKind::tile_set, squares);
    apply_fill(map.file.tiles, squares, brush.tile);
    end_edit(map, history);
    return true;
}

namespace {

// The open map's folder ("" for the current one) and its file's name.
std::string map_folder(const Map& map) { return folder_of(map.path); }
std::string map_name(const Map& map) { return map.path.substr(folder_of(map.path).size()); }

// The file of map number m in the folder: the first of its names.
std::string map_file_in(const std::vector<std::vector<std::string>>& files, const std::string& folder, int m) {
    // The sign is tested before the cast, which would turn -1 into a huge index. An empty answer
    // means the folder has no file for this number.
    if (m < 0 || size_t(m) >= files.size() || files[size_t(m)].empty()) return "";
    return path_in_folder(folder, files[size_t(m)].front());
}

struct SkippedMap {
    int map;
    LoadError error;
};

// The first map in `direction` from `current` that opens (or `first` itself,
// when given and it opens), loaded into `map` and `graphics`; the maps before
// it that could not be opened, with why.
struct MapSearch {
    std::optional<int> found;
    std::vector<SkippedMap> skipped;
    std::string stay_message;  // why none was found, when no map was skipped either
};

MapSearch find_openable_map(const Map& open, const std::string& data_folder, std::optional<int> first,
                            MapStepDirection direction, Map& map, Graphics& graphics) {
    MapSearch search;
    const std::string folder = map_folder(open);
    // Listed once for the whole search. A map that fails stays in the list, but is not tried twice
    // because the starting point moves past it.
    const std::vector<std::vector<std::string>> files = map_files_by_number(folder);
    std::vector<int> present;
    for (size_t m = 0; m < files.size(); ++m)
        if (!files[m].empty()) present.push_back(int(m));
    const int number = map_number_of(map_name(open));
    // A name without a number leaves this empty, and step_map then answers with its message
    // instead of a map.
    std::optional<int> from = number < 0 ? std::nullopt : std::optional<int>(number);
    // With map 3 open and 4 and 5 present, a 4 that fails is noted and becomes the new starting
    // point, and 5 is tried next. Each step goes strictly further in one direction through a
    // finite list, so the loop ends.
    for (;;) {
        int m;
        if (first) {
            m = *first;
            // Used for one round only; should that map fail, the search goes on from it by steps.
            first.reset();
        } else {
            const MapStep step = step_map(from, present, direction);
            if (!step.map) {
                // Also set when the list runs out after failures; callers then report the skipped
                // maps and leave this text alone.
                search.stay_message = step.message;
                return search;
            }
            m = *step.map;
        }
        const std::string path = map_file_in(files, folder, m);
        std::optional<LoadError> error;
        if (path.empty()) {
            // The file went since the folder was listed.
            char name[16];
            std::snprintf(name, sizeof name, "map%02x.zvm", unsigned(m) & 0xFFu);
            error = LoadError();
            // Gives the report a file name to show, as no load ran to supply one.
            error->path = path_in_folder(folder, name);
        } else {
            error = load_map(map, graphics, data_folder, path.c_str(), nullptr, MapAccess::read_write);
        }
        if (!error) {
            search.found = m;
            return search;
        }
        search.skipped.push_back({m, *error});
        // Whatever the failed load left behind is dropped, so the next try starts from empty
        // objects.
        map = Map();
        graphics = Graphics();
        from = m;
    }
}

// Says which maps were passed over and why: the line short (file names
// alone), standard error whole.
void report_skipped(const std::vector<SkippedMap>& skipped, bool moved, MessageLine& message, uint32_t tick) {
    if (skipped.empty()) return;
    std::vector<int> maps;
    for (const SkippedMap& s : skipped) maps.push_back(s.map);
    const LoadError& first = skipped.front().error;
    // The short line has room for one reason. With several maps skipped it lists their numbers,
    // and each reason goes into the whole text below.
    const std::string reason =
        skipped.size() == 1 ? load_error_words(first, first.path.substr(folder_of(first.path).size())) : "";
    const std::string line = maps_skipped_message(maps, reason, moved);
    std::string whole = maps_skipped_message(maps, "", moved);
    for (const SkippedMap& s : skipped) whole += "\n" + map_not_opened_message(s.map) + " " + load_error_message(s.error);
    post_message(message, line, whole, tick);
}

// The first map from `first` on (or after the open one) that opens, saying
// which were skipped; with none, says why.
std::optional<OpenedMap> open_first_openable(const Map& open, const std::string& data_folder, std::optional<int> first,
                                             MapStepDirection direction, MessageLine& message, uint32_t tick) {
    OpenedMap next;
    // The search loads straight into the answer, so nothing has to be loaded again when it
    // succeeds.
    const MapSearch search = find_openable_map(open, data_folder, first, direction, next.map, next.graphics);
    if (!search.skipped.empty())
        report_skipped(search.skipped, bool(search.found), message, tick);
    else if (!search.found)
        post_message(message, search.stay_message, tick);
    if (!search.found) return std::nullopt;
    return next;
}

}  // namespace

std::optional<OpenedMap> ask_map_move(const Map& map, const History& history, MapTools& tools, Interaction& ui,
                                      MessageLine& message, uint32_t tick, MapStepDirection direction) {
    if (!has_unsaved_changes(history))
        return open_first_openable(map, tools.data_folder, std::nullopt, direction, message, tick);
    // The box names the map that would open: the maps that cannot be opened
    // are passed over, and named, before it asks.
    Map next_map;
    // The map loaded here only shows which number opens; it is thrown away on return, and an
    // answer in the box loads the file again.
    Graphics next_graphics;
    const MapSearch search = find_openable_map(map, tools.data_folder, std::nullopt, direction, next_map, next_graphics);
    if (!search.skipped.empty())
        report_skipped(search.skipped, bool(search.found), message, tick);
    else if (!search.found)
        post_message(message, search.stay_message, tick);
    // The target is stored only once the box is really open, so a refused layer leaves the earlier
    // values alone.
    if (!search.found || !open_layer(ui, Layer::move_box)) return std::nullopt;
    tools.move_to = *search.found;
    tools.move_direction = direction;
    return std::nullopt;
}

std::optional<OpenedMap> open_map_number(const Map& map, const MapTools& tools, MessageLine& message, uint32_t tick,
                                         int number) {
    // The direction is the one ask_map_move stored when it opened the box, and decides where the
    // search goes if this map fails.
    return open_first_openable(map, tools.data_folder, number, tools.move_direction, message, tick);
}

std::optional<OpenedMap> move_box_keys(Map& map, History& history, MapTools& tools, Interaction& ui, KeyMemory& keys,
                                       MessageLine& message, uint32_t tick, const InputSnapshot& in,
                                       Platform& platform) {
    const bool any = in.any_key_held();
    // Needs one call with no key held before any answer counts; otherwise the keys that opened the
    // box would answer it at once.
    if (!ui.box_ready) {
        ui.box_ready = !any;
        return std::nullopt;
    }
    // Tested before the check for held keys, since the close button can be used with none down.
    if (in.close_requested) {
        // The close button asks about the unsaved work as Esc does.
        open_layer(ui, Layer::quit_box);
        return std::nullopt;
    }
    if (!any) return std::nullopt;
    // Any key closes the box, even when the save below then fails. wait_release keeps the
    // answering key, still held, from acting as a command in the editor.
    close_layer(ui, Layer::move_box);
    keys.wait_release = 1;
    switch (box_answer(in)) {
    case BoxAnswer::save:
        // The next map is opened only after a successful save; a failed one falls through to the
        // empty answer and the open map stays.
        if (save_document(map, history, platform)) return open_map_number(map, tools, message, tick, tools.move_to);
        break;
    case BoxAnswer::discard: return open_map_number(map, tools, message, tick, tools.move_to);
    case BoxAnswer::stay: break;
    }
    return std::nullopt;
}

void draw_move_box(const Graphics& graphics, const View& view, int map, Canvas& back) {
    char save_row[32];
    // The row comes to 24 characters with its two hex digits, inside the 32-byte buffer.
    std::snprintf(save_row, sizeof save_row, " S  SAVE AND OPEN MAP %02X", unsigned(map) & 0xFFu);
    draw_question_box(graphics, view, back,
                      {"", " UNSAVED CHANGES", "", save_row, " D  OPEN WITHOUT SAVING", " ESC, ANY OTHER KEY  STAY", ""});
}

// The folder comes from the path of the loaded resource file, so the clipboard file lies beside
// it.
std::string clip_path(const Graphics& graphics) { return clip_file_path(folder_of(graphics.resource_path)); }

ClipData clip_data_of(const RegionClipboard& clipboard) {
    ClipData clip;
    clip.columns = clipboard.columns;
    clip.rows = clipboard.rows;
    clip.theme = clipboard.theme;
    clip.tiles = clipboard.tiles;
    clip.blocks = clipboard.blocks;
    // 8-byte records as the map file's enemy section holds them.
    for (const Enemy& e : clipboard.enemies) {
        uint8_t r[CLIP_ENEMY_BYTES];
        write_enemy_record(e, r);
        // Whole records are appended, which keeps the list a multiple of eight bytes as
        // encode_clip demands.
        clip.enemies.insert(clip.enemies.end(), r, r + CLIP_ENEMY_BYTES);
    }
    return clip;
}

RegionClipboard clipboard_of(const ClipData& clip) {
    RegionClipboard clipboard;
    clipboard.columns = clip.columns;
    clipboard.rows = clip.rows;
    clipboard.theme = clip.theme;
    clipboard.tiles = clip.tiles;
    clipboard.blocks = clip.blocks;
    // The bound stops before a partial record: 20 bytes give two enemies and the last four are
    // left out.
    for (size_t at = 0; at + CLIP_ENEMY_BYTES <= clip.enemies.size(); at += CLIP_ENEMY_BYTES) {
        clipboard.enemies.push_back(read_enemy_record(&clip.enemies[at]));
    }
    return clipboard;
}

void keep_clipboard(MapTools& tools, const Graphics& graphics, const RegionClipboard& clipboard, MessageLine& message,
                    uint32_t tick) {
    if (!tools.clip_file) return;
    // Set anew on each copy, so one successful write lets pastes use the file again.
    tools.clip_write_failed = !write_clip_file(clip_path(graphics), clip_data_of(clipboard));
    if (tools.clip_write_failed) post_message(message, clip_write_failed_message(), tick);
}

void take_clipboard(const MapTools& tools, const Graphics& graphics, RegionClipboard& clipboard, MessageLine& message,
                    uint32_t tick) {
    // After a failed write the file can hold only something older than the last copy, so the paste
    // keeps to the run's own clipboard.
    if (!tools.clip_file || tools.clip_write_failed) return;
    const ClipRead read = read_clip_file(clip_path(graphics));
    // The clipboard is replaced only by a file that passed every check. Otherwise it keeps its
    // contents and the paste can still use them; a missing file is normal and brings no message.
    if (read.status == ClipReadStatus::ok)
        clipboard = clipboard_of(read.data);
    else if (read.status != ClipReadStatus::absent)
        post_message(message, clip_read_message(read.status), tick);
}
