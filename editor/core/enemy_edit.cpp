/*
 * Lets the user select, drag, change, add and delete the map's enemies, and draws what belongs to
 * that. Each edit decodes the enemy section into an EnemyList, changes that copy and hands it to
 * store, which writes it back inside a history step. The selection is an index into this list, so
 * it has to be checked whenever the list may have become shorter. In a frame the drawing functions
 * run first and the pointer and key functions after them, so an edit shows in the next frame.
 */
#include "editor/core/enemy_edit.h"

#include <string>

#include "editor/core/document.h"
#include "editor/core/enemy_labels.h"
#include "editor/core/enemy_region.h"
#include "editor/core/map_enemies.h"
#include "editor/core/input.h"
#include "editor/core/key_table.h"
#include "editor/core/region.h"
#include "editor/core/save.h"
#include "editor/core/text.h"
#include "editor/core/undo.h"

namespace {

constexpr uint8_t WHITE = 255;
constexpr uint8_t BLACK = 0;
constexpr int LABEL = 0x80;
constexpr int SELECTED_LABEL = 0x81;
constexpr int VALUE_TEXT = 0x7C;
// Join keys are the selected index times 16 plus a tag, so dragging enemy 3 gives 3 * 16 + 8 = 56.
// The tag must differ from every field number, or a drag could join a field change.
constexpr int DRAG_JOIN = 8;  // join key tag of a drag; field changes use the field's number

LabelView label_view(const View& view) {
    LabelView lv;
    lv.camera_x = view.camera_x;
    lv.camera_y = view.camera_y;
    lv.width = view.map_view_width;
    lv.height = view.map_view_height;
    return lv;
}

// Writes the edited list back as one undo step, or as part of the newest
// step with the same join key when it may join.
void store(Map& map, History& history, const EnemyList& list, int join = -1, bool may_join = false) {
    // The section is replaced between begin and end, which bracket the step in the history.
    begin_enemy_edit(map, history, join, may_join);
    map.file.enemies = write_enemy_section(list);
    end_edit(map, history);
}

bool once(const Document& doc, const InputSnapshot& in, Key k) {
    return in.held(k) && !doc.input.keys.before[int(k)];
}

}  // namespace

// Also drops a selection past the end of the list, as an undo may leave behind. Callers run it
// before they use the index.
bool enemy_selected(EnemyEditing& state, const Map& map) {
    if (state.selected >= 0 && size_t(state.selected) >= enemy_count(map.file.enemies)) {
        state.selected = -1;
        state.grabbed = false;
    }
    return state.selected >= 0;
}

// A miss leaves the selection as it was; the caller decides whether to clear it.
bool select_enemy_at(EnemyEditing& state, const Map& map, const View& view, int mx, int my) {
    EnemyList list;
    read_enemies(map, list);
    const int hit = enemy_label_at(list.enemies, label_view(view), mx, my);
    if (hit < 0) return false;
    state.selected = hit;
    return true;
}

void drag_selected_enemy(EnemyEditing& state, Map& map, History& history, int dx, int dy) {
    EnemyList list;
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    // A reference into the list, so assigning to it changes what store writes.
    Enemy& e = list.enemies[size_t(state.selected)];
    const Enemy moved = drag_enemy(e, dx, dy, map_bounds(map));
    // A move that changes nothing, such as one stopped at the map's bounds, must not make an undo
    // step.
    if (moved == e) return;
    e = moved;
    // One drag is one step: its next moves join the step its first move made.
    store(map, history, list, state.selected * 16 + DRAG_JOIN, state.drag_joins);
    // Set only after the first real move, which therefore opens a step of its own. enemy_pointer
    // clears it at release, so a second drag of the same enemy does not join the first although
    // their keys are equal.
    state.drag_joins = true;
}

// change_held still tells about the frame before, because enemy_keys updates it after this call.
// The first change of a hold thus starts a step and the later ones join it.
void change_selected_enemy(EnemyEditing& state, Map& map, History& history, int step) {
    EnemyList list;
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    Enemy& e = list.enemies[size_t(state.selected)];
    e = change_enemy_field(e, state.field, step, map_bounds(map));
    // A held key on one field is one step.
    store(map, history, list, state.selected * 16 + int(state.field), state.change_held);
}

void delete_selected_enemy(EnemyEditing& state, Map& map, History& history) {
    EnemyList list;
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    delete_enemy(list, size_t(state.selected));
    store(map, history, list);
    // The index would now name the enemy after the deleted one, or none.
    state.selected = -1;
    state.grabbed = false;
}

void cycle_selected_enemy(EnemyEditing& state, const Map& map, View& view, int direction) {
    EnemyList list;
    read_enemies(map, list);
    // Called for its effect: an index past the end becomes -1 before the cycling starts from it.
    enemy_selected(state, map);
    state.selected = cycle_enemy(list.enemies.size(), state.selected, direction);
    if (state.selected < 0) return;
    // The camera is worked out in ints and narrowed to the view's 16-bit fields afterwards.
    int cx = view.camera_x, cy = view.camera_y;
    camera_to_show(list.enemies[size_t(state.selected)], map.columns(), map.rows(), label_view(view), cx, cy);
    view.camera_x = uint16_t(cx);
    view.camera_y = uint16_t(cy);
}

// Returns null on success, else the message to show. A refusal leaves map and history alone, since
// only the local list was handed to the picker.
const char* add_picked_enemy(EnemyEditing& state, Map& map, History& history, uint8_t kind) {
    EnemyList list;
    if (!read_enemies(map, list)) {
        close_enemy_picker(state.picker);
        return no_enemy_header_message;
    }
    const char* refused = choose_picker_kind(state.picker, list, kind, map_bounds(map), saved_map_size(map));
    if (refused) return refused;
    store(map, history, list);
    // The list's last entry becomes the selection, so the field keys act on it at once.
    state.selected = int(list.enemies.size()) - 1;
    return nullptr;
}

// Follows one press from start to release: the first frame decides whether an enemy is grabbed,
// later frames drag it, and release ends the grab. It runs after move_camera and before
// update_button_and_drag.
void enemy_pointer(Document& doc, const InputSnapshot& in, const ClampedMouse& mouse) {
    EnemyEditing& state = doc.enemies;
    if (!in.left_button()) {
        state.grabbed = false;
        state.drag_joins = false;
        return;
    }
    if (press_began(doc.input.pointer, in)) {
        state.grabbed = false;
        state.drag_joins = false;
        // A Shift press selects a region and leaves the selection alone.
        if (!mouse.inside_view || doc.view.help_shown || shift_held(in) || doc.input.picker.button_swallowed) return;
        const bool on_object = mouse.hover_tested && doc.input.pointer.hovered_object != HOVER_NONE;
        // With a block brush or the tile brush in hand a press belongs to the brush, so it cannot
        // grab an enemy.
        const bool free_hand = (doc.input.blocks.brush >> 8) == 0 && !doc.input.tile_brush.on;
        if (doc.view.objects_shown && free_hand && !on_object &&
            select_enemy_at(state, doc.map, doc.view, mouse.x, mouse.y)) {
            state.grabbed = true;
            return;
        }
        // Any other press that gets this far clears the selection, also one made with a brush or
        // on a start or end object.
        state.selected = -1;
        return;
    }
    if (!state.grabbed) return;
    // Moves by the pointer's movement since the frame before, as the start
    // and end objects do (the camera keys shift that reference with the map).
    const int dx = mouse.x - int(int16_t(doc.input.pointer.x));
    // The stored position is read as signed 16 bits, so 0xFFFE counts as -2 and not as 65534.
    const int dy = mouse.y - int(int16_t(doc.input.pointer.y));
    if (dx != 0 || dy != 0) drag_selected_enemy(state, doc.map, doc.history, dx, dy);
}

bool enemy_grabbed(const EnemyEditing& state) { return state.grabbed; }

// Returns true when a key acted on the selected enemy; keys_pass then keeps the selector, tile and
// block editing keys from acting as well. Markers, cycling and the picker work without a selection
// and do not count as acting.
bool enemy_keys(Document& doc, const Intents& intents, Platform& platform) {
    EnemyEditing& state = doc.enemies;
    auto acts = [&](Command c) { return key_fired(doc.view, intents, c); };
    if (acts(Command::EnemyMarkers)) state.markers_shown = !state.markers_shown;
    if (acts(Command::NextEnemy) || acts(Command::PreviousEnemy)) {
        // With both keys fired, next wins.
        cycle_selected_enemy(state, doc.map, doc.view, acts(Command::NextEnemy) ? 1 : -1);
        state.field = EnemyField::kind;
    }
    if (acts(Command::EnemyPicker)) {
        EnemyList list;
        if (!read_enemies(doc.map, list) || !list.has_header)
            post_message(doc.message, no_enemy_header_message, doc.input.tick_count);
        else
            open_enemy_picker(state.picker, doc.view.cursor_x, doc.view.cursor_y);
    }
    const bool selected = enemy_selected(state, doc.map);
    if (!selected) {
        // Without this a hold could join an older step once an enemy is selected again.
        state.change_held = false;
        return false;
    }
    // Only the first fired command of the chain acts in a frame.
    bool acted = true;
    int step = 0;
    if (acts(Command::SelectorPrev))
        state.field = next_enemy_field(state.field, -1);
    else if (acts(Command::SelectorNext))
        state.field = next_enemy_field(state.field, 1);
    else if (acts(Command::TileUp))
        step = enemy_step_plus;
    else if (acts(Command::TileDown))
        step = enemy_step_minus;
    else if (acts(Command::TileUp16))
        step = enemy_step_asterisk;
    else if (acts(Command::TileDown16))
        step = enemy_step_slash;
    else if (acts(Command::DeleteBlock))
        delete_selected_enemy(state, doc.map, doc.history);
    else
        acted = false;
    if (step != 0) change_selected_enemy(state, doc.map, doc.history, step);
    // Must follow the change, which needs the value of the frame before. A frame without a field
    // change ends the hold, so the next change makes a new step.
    state.change_held = step != 0;
    if (acted) platform.pause(THROTTLE_MS);
    return acted;
}

// Handles input while the picker is open, when the map gets none. A press on a row comes first,
// then Enter, and a choice ends the function, so the arrow and closing keys count only in frames
// without one.
void enemy_picker_keys(Document& doc, const InputSnapshot& in, const Intents& intents, const ClampedMouse& mouse) {
    EnemyEditing& state = doc.enemies;
    update_button_and_drag(doc, in, mouse);
    int chosen = -1;
    if (press_began(doc.input.pointer, in)) {
        const EnemyPickerLayout layout = enemy_picker_layout(doc.view.map_view_width, doc.view.map_view_height);
        chosen = enemy_picker_row_at(layout, mouse.x, mouse.y);
        if (chosen >= 0) {
            // The press chose: it must not draw or drag as well.
            doc.input.pointer.button_held = 0;
            doc.input.pointer.press_toggle = 0;
            doc.input.picker.button_swallowed = 1;
        }
    }
    // Only a fresh press counts, so a held Enter does not choose again in each frame.
    if (chosen < 0 && once(doc, in, Key::Enter)) chosen = state.picker.highlight;
    if (chosen >= 0) {
        // Row numbers serve as enemy kinds: row 5 adds kind 5.
        if (const char* refused = add_picked_enemy(state, doc.map, doc.history, uint8_t(chosen)))
            post_message(doc.message, refused, doc.input.tick_count);
        return;
    }
    if (once(doc, in, Key::Up)) move_picker_highlight(state.picker, -1);
    if (once(doc, in, Key::Down)) move_picker_highlight(state.picker, 1);
    if (key_fired(doc.view, intents, Command::Quit) && !doc.input.picker.esc_taken) {
        close_enemy_picker(state.picker);
        // Keeps the same Esc from quitting the editor too; keys_pass clears the flag once Esc is
        // up.
        doc.input.picker.esc_taken = 1;
    } else if (key_fired(doc.view, intents, Command::EnemyPicker)) {
        close_enemy_picker(state.picker);
    }
}

namespace {

void draw_marker(const Document& doc, Canvas& back, const Enemy& e) {
    const PixelBox box = box_on_view(enemy_marker_box(e), doc.view.camera_x, doc.view.camera_y);
    const int w = doc.view.map_view_width, h = doc.view.map_view_height;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            // Tested per pixel, so a marker half outside the map view is cut at its edge.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const bool edge = x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1;
            back.set(x, y, edge ? WHITE : BLACK);
        }
    int tx = 0, ty = 0;
    enemy_marker_text_at(e, tx, ty);
    // The text position goes through the same conversion as the box; the zero size is not used.
    const PixelBox at = box_on_view(PixelBox{tx, ty, 0, 0}, doc.view.camera_x, doc.view.camera_y);
    // Room for two characters and the NUL.
    char text[3];
    enemy_marker_text(e, text);
    draw_text(doc.graphics, doc.view, back, TEXT_MAP_VIEW, at.x, at.y, 8, SELECTED_LABEL, text);
}

}  // namespace

void draw_enemy_overlays(const Document& doc, Canvas& back) {
    if (!doc.view.objects_shown) return;
    const bool any = doc.enemies.markers_shown || doc.enemies.selected >= 0;
    if (!any) return;
    EnemyList list;
    read_enemies(doc.map, list);
    if (doc.enemies.markers_shown)
        for (const Enemy& e : list.enemies) draw_marker(doc, back, e);
    const int s = doc.enemies.selected;
    // Checked again because the document is const here, so enemy_selected cannot drop an index
    // past the end.
    if (s >= 0 && size_t(s) < list.enemies.size())
        draw_enemy_outline(back, enemy_label_box(list.enemies[size_t(s)]), label_view(doc.view));
}

// Returns false when there is no valid selection; frame_draw then draws the block property panel
// instead.
bool draw_enemy_rows(const Document& doc, Canvas& back) {
    EnemyList list;
    read_enemies(doc.map, list);
    const int s = doc.enemies.selected;
    if (s < 0 || size_t(s) >= list.enemies.size()) return false;
    const Enemy& e = list.enemies[size_t(s)];
    // Labels and values must stay in the order of EnemyField, as the row number is compared with
    // the selected field to pick the highlight.
    const char* labels[enemy_field_count] = {"KIND", "BYTE", "PARAM", "X", "Y"};
    const uint32_t values[enemy_field_count] = {e.kind, e.second, e.parameter, e.x, e.y};
    for (int r = 0; r < enemy_field_count; ++r) {
        const int y = 64 + 12 * r;
        // Labels end at x 88, one cell before the values: "PARAM" starts at 88 - 40 = 48, "X" at
        // 80.
        const int label_x = 88 - 8 * int(std::char_traits<char>::length(labels[r]));
        const int colour = r == int(doc.enemies.field) ? SELECTED_LABEL : LABEL;
        draw_text(doc.graphics, doc.view, back, TEXT_MAP_VIEW, label_x, y, 8, colour, labels[r]);
        draw_hex(doc.graphics, doc.view, back, TEXT_MAP_VIEW, values[r], 96, y);
    }
    const char* name = enemy_kind_name(e.kind);
    if (name[0] != '\0') draw_text(doc.graphics, doc.view, back, TEXT_MAP_VIEW, 136, 64, 8, VALUE_TEXT, name);
    return true;
}

void draw_open_enemy_picker(const Document& doc, Canvas& back) {
    if (!doc.enemies.picker.open) return;
    EnemyList list;
    read_enemies(doc.map, list);
    draw_enemy_picker(doc.graphics, doc.view, back, doc.enemies.picker, kinds_present(list));
}
