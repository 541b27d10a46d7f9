/*
 * Edits a level's size, weather and chase setting through a box that works on its own copy of the
 * values. Opening fills the copy, each change measures it again with a trial resize, and the map
 * itself changes only in apply_level_values, as one bracketed edit. When the new size would leave
 * enemies outside, Enter first switches the box to a question, and only its answer removes them.
 * Separately, follow_level_size compares the map's size with the last one seen and pulls the
 * camera and cursor back inside. The rows are built as plain strings, then drawn.
 */
#include "editor/core/tools/level/level_box.h"

#include <algorithm>
#include <utility>

#include "editor/core/base/platform.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/input/input.h"
#include "editor/core/model/map_enemies.h"
#include "editor/core/model/undo.h"

namespace {

constexpr size_t BOX_CHARS = 31;
constexpr size_t VALUE_COLUMN = 13;
constexpr const char* WEATHER_WORDS[4] = {"NONE", "LAVA", "WEATHER", "WEATHER AND HAIL"};
constexpr const char* FIELD_WORDS[level_field_count] = {"WIDTH", "HEIGHT", "EXTRA ROWS", "WEATHER", "CHASE"};

std::string num(size_t v) { return std::to_string(v); }

// What the values come to: the size's refusal, or the enemies it leaves out.
void measure(LevelBox& box, const Map& map) {
    // Cleared first, so that returning to the map's present size also removes an old refusal or
    // count.
    box.refusal = SizeRefusal();
    box.enemies_outside = 0;
    if (box.size == map_size(map.file)) return;
    // A trial run whose resized map is thrown away; only the refusal and the number of enemies
    // outside are kept.
    const MapResize r = resize_map(map.file, box.size, OutsideEnemies::keep);
    box.refusal = r.refusal;
    if (r.ok()) box.enemies_outside = r.enemies_outside;
}

std::string field_value(const LevelBox& box, LevelField f) {
    switch (f) {
    case LevelField::width: return num(size_t(box.size.width));
    case LevelField::height: return num(size_t(box.size.height));
    case LevelField::extra_rows: return num(size_t(box.size.extra_rows));
    // The mask keeps the index within the four words.
    case LevelField::weather: return WEATHER_WORDS[box.weather & 3];
    case LevelField::chase: return box.chase ? "ON" : "OFF";
    case LevelField::Count: break;
    }
    return "";
}

int stepped(int v, int step, int low, int high) { return std::min(high, std::max(low, v + step)); }

}  // namespace

void open_level_box(Interaction& ui, LevelBox& box, const Map& map) {
    if (ui.layer == Layer::level_box || !open_layer(ui, Layer::level_box)) return;
    box.asking = false;
    box.field = LevelField::width;
    box.size = map_size(map.file);
    box.weather = map.file.weather();
    box.chase = map.file.chase();
    measure(box, map);
}

// Sizes stop at their limits, while weather wraps and chase flips whichever way the step goes.
// Measuring afterwards keeps the refusal and the enemy count in line with the values shown, which
// Enter relies on.
void change_level_field(LevelBox& box, const Map& map, int step) {
    switch (box.field) {
    case LevelField::width: box.size.width = stepped(box.size.width, step, 1, map_width_max); break;
    case LevelField::height: box.size.height = stepped(box.size.height, step, 1, map_height_max); break;
    case LevelField::extra_rows:
        // Extra rows move two at a time, so from 0 one step up gives 2 and the count stays even.
        box.size.extra_rows = stepped(box.size.extra_rows, 2 * step, 0, map_extra_rows_max);
        break;
    // Adding 4 keeps the sum from going negative: stepping down from 0 gives (0 + 4 - 1) % 4 = 3.
    case LevelField::weather: box.weather = uint8_t((box.weather + 4 + step) % 4); break;
    case LevelField::chase: box.chase = !box.chase; break;
    case LevelField::Count: break;
    }
    measure(box, map);
}

// Returns false when the size is refused, or when enemies would fall outside and remove_outside is
// not set. Those returns come before begin_level_edit, so map.file is still as it was. The new
// file and identities are prepared in copies and moved in together at the end.
bool apply_level_values(const LevelBox& box, Map& map, History& history, bool remove_outside) {
    if (box.refusal.limit != SizeLimit::none) return false;
    keep_enemy_ids(map);
    MapFile next = map.file;
    std::vector<uint32_t> ids = map.enemy_ids;
    // Skipped when only weather or chase changed, so the file is then a plain copy with those two
    // set.
    if (box.size != map_size(map.file)) {
        MapResize r = resize_map(map.file, box.size, remove_outside ? OutsideEnemies::remove : OutsideEnemies::keep);
        if (!r.ok() || (r.enemies_outside > 0 && !remove_outside)) return false;
        // The enemies kept keep their identities, so a selection follows
        // them; a removed one's selection is dropped with it.
        if (r.enemies_removed > 0) {
            ids.clear();
            const uint16_t last_x = level_last_x(box.size), last_y = level_last_y(box.size);
            const size_t n = enemy_count(map.file.enemies);
            // Identity i belongs to record i, so this filter has to keep the same enemies as the
            // resize did, in the same order. Otherwise the remaining identities would shift onto
            // other enemies.
            for (size_t i = 0; i < n && i < map.enemy_ids.size(); ++i) {
                const size_t at = enemy_header_size + i * enemy_record_size;
                // Stops if the section is shorter than its count says, before reading past its
                // end.
                if (at + enemy_record_size > map.file.enemies.size()) break;
                const uint8_t* rec = &map.file.enemies[at];
                // X is the big-endian word at byte 4 of the record and Y the one at byte 6; a
                // position exactly on the last pixel still counts as inside.
                if (load_be16(rec + 4) <= last_x && load_be16(rec + 6) <= last_y) ids.push_back(map.enemy_ids[i]);
            }
        }
        next = std::move(r.map);
    }
    // Set after the resize, because next may just have been replaced by the resized map.
    next.set_weather(box.weather);
    next.set_chase(box.chase);
    // Has to come before the map is assigned, and end_edit after it, so that the whole change lies
    // inside one edit.
    begin_level_edit(map, history);
    map.file = std::move(next);
    map.enemy_ids = std::move(ids);
    keep_enemy_ids(map);
    end_edit(map, history);
    return true;
}

void level_box_keys(LevelBox& box, Interaction& ui, Map& map, History& history, Picker& overlay,
                    const Intents& intents, Platform& platform) {
    // The Esc that closed the box or its question does nothing more while held.
    const bool esc = intents.has(Command::Quit) && !overlay.esc_taken;
    if (esc) overlay.esc_taken = 1;
    // While the question shows, only Esc and the delete key act; the return keeps Enter and the
    // arrows from reaching the fields behind it. Esc goes back to the fields with the values kept.
    if (box.asking) {
        if (esc) {
            box.asking = false;
        } else if (intents.has(Command::BoxDelete)) {
            apply_level_values(box, map, history, true);
            box.asking = false;
            close_layer(ui, Layer::level_box);
        }
        return;
    }
    if (esc) {
        close_layer(ui, Layer::level_box);
        return;
    }
    if (intents.has(Command::BoxApply)) {
        if (box.refusal.limit != SizeLimit::none) return;
        // Nothing has been applied yet at this point. The direct apply below is therefore reached
        // only with no enemies outside.
        if (box.enemies_outside > 0) {
            box.asking = true;
            return;
        }
        apply_level_values(box, map, history, false);
        close_layer(ui, Layer::level_box);
        return;
    }
    // The arrows act in every frame they are held, Plus and Minus are
    // throttled: both pause after acting, as held keys do.
    int move = 0, change = 0;
    // With opposite keys held together, up wins over down, and right or plus wins over left or
    // minus.
    if (intents.has(Command::CameraUp)) move = -1;
    else if (intents.has(Command::CameraDown)) move = 1;
    if (intents.has(Command::CameraRight) || intents.has(Command::TileUp)) change = 1;
    else if (intents.has(Command::CameraLeft) || intents.has(Command::TileDown)) change = -1;
    // The count is added so that moving up from the first field does not go negative: (0 + 5 - 1)
    // % 5 = 4, the chase field.
    if (move != 0) box.field = LevelField((int(box.field) + level_field_count + move) % level_field_count);
    // Follows the move, so when both happen in one frame the change goes to the newly chosen
    // field.
    if (change != 0) change_level_field(box, map, change);
    if (move != 0 || change != 0) platform.pause(THROTTLE_MS);
}

// Meant to be called repeatedly: it does nothing while the size equals box.seen. Because it looks
// at the map and not at the box, it reacts to a size change from any source.
void follow_level_size(LevelBox& box, const Map& map, View& v, BlockBrush& blocks, TileBrush& tile_brush) {
    const MapSize now = map_size(map.file);
    if (now == box.seen) return;
    // A default MapSize in box.seen means no size has been recorded yet, so the first call only
    // stores it and leaves the view alone.
    const bool first = box.seen == MapSize();
    box.seen = now;
    if (first) return;
    const int columns = map.columns(), rows = map.rows();
    const int shown_columns = v.map_view_width / SQUARE_PIXELS, shown_rows = v.map_view_height / SQUARE_PIXELS;
    // With 48 columns and 20 shown, a camera at 40 moves back to 28. A level narrower than the
    // view gives a negative difference, which becomes 0.
    v.camera_x = uint16_t(std::min<int>(v.camera_x, std::max(0, columns - shown_columns)));
    v.camera_y = uint16_t(std::min<int>(v.camera_y, std::max(0, rows - shown_rows)));
    v.cursor_x = uint16_t(std::min<int>(v.cursor_x, std::max(0, columns - 1)));
    v.cursor_y = uint16_t(std::min<int>(v.cursor_y, std::max(0, rows - 1)));
    // A drag of the old size named squares by their column and row.
    blocks.anchor_x = blocks.anchor_y = NO_ANCHOR;
    tile_brush.paint_x = tile_brush.paint_y = NO_ANCHOR;
}

// Gives two rows for each refusal and none when there is no refusal; level_box_rows uses the empty
// result to tell whether it may show another note.
std::vector<std::string> level_refusal_rows(const SizeRefusal& r) {
    const std::string value = num(r.value), most = num(r.most);
    switch (r.limit) {
    case SizeLimit::none: return {};
    case SizeLimit::width: return {" NO WIDTH OF " + value + ",", " 1 TO " + most + " SCREENS"};
    case SizeLimit::height: return {" NO HEIGHT OF " + value + ",", " 1 TO " + most + " SCREENS"};
    case SizeLimit::extra_rows: return {" NO " + value + " EXTRA ROWS,", " 0, 2, 4 OR 6"};
    case SizeLimit::squares: return {" " + value + " SQUARES, THE MAP", " HOLDS " + most + " AT MOST"};
    case SizeLimit::screens: return {" " + value + " SCREENS, THE GAME", " HOLDS " + most + " AT MOST"};
    case SizeLimit::file_size: return {" MAP FILE OF " + value + " BYTES,", " " + most + " AT MOST"};
    }
    return {};
}

std::vector<std::string> level_box_rows(const LevelBox& box, int& chosen_row) {
    std::vector<std::string> rows = {"", " LEVEL PROPERTIES", ""};
    // Stays -1 while the question shows, since no field is highlighted then.
    chosen_row = -1;
    if (box.asking) {
        const std::string n = num(box.enemies_outside);
        rows.push_back(" " + n + (box.enemies_outside == 1 ? " ENEMY FALLS" : " ENEMIES FALL"));
        rows.push_back(" OUTSIDE THE NEW SIZE");
        rows.push_back("");
        rows.push_back(" D    DELETE AND RESIZE");
        rows.push_back(" ESC  BACK");
        rows.push_back("");
        return rows;
    }
    for (int f = 0; f < level_field_count; ++f) {
        std::string r = std::string(" ") + FIELD_WORDS[f];
        // Pads the name so that the values line up in one column.
        r.resize(VALUE_COLUMN, ' ');
        // Taken before the row is added, so it is that row's index: the first field gets 3, after
        // the three heading rows.
        if (f == int(box.field)) chosen_row = int(rows.size());
        rows.push_back(r + field_value(box, LevelField(f)));
    }
    rows.push_back("");
    std::vector<std::string> note = level_refusal_rows(box.refusal);
    // A refusal takes the place of the enemies note, as the size cannot be applied at all.
    if (note.empty() && box.enemies_outside > 0)
        note = {" " + num(box.enemies_outside) + (box.enemies_outside == 1 ? " ENEMY" : " ENEMIES") +
                    " WOULD FALL",
                " OUTSIDE, ENTER ASKS FIRST"};
    // Two blank rows stand in for the note, so the box keeps its height as messages come and go.
    if (note.empty()) note = {"", ""};
    rows.insert(rows.end(), note.begin(), note.end());
    rows.push_back("");
    rows.push_back(" ENTER APPLY, ESC CANCEL");
    rows.push_back("");
    return rows;
}

void draw_level_box(const Graphics& graphics, const View& view, const LevelBox& box, Canvas& back) {
    int chosen = -1;
    const std::vector<std::string> rows = level_box_rows(box, chosen);
    draw_text_box(graphics, view, back, rows, BOX_CHARS, chosen);
}
