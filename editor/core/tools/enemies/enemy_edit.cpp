/*
 * Selects, moves, changes, adds and deletes the map's enemies by pointer and keys, and draws their
 * markers and field rows. The edits share one path: read_enemies fills a list, the list is
 * altered, and store writes it back with the identities inside an undo step. EnemyEditing holds
 * the selection as an identity, because indices shift when an enemy is deleted. Dragging, changing
 * and deleting call enemy_selected before they index the list, which drops a selection whose enemy
 * is gone. The flags drag_joins and change_held decide whether a store may extend the newest step.
 */
#include "editor/core/tools/enemies/enemy_edit.h"

#include <string>

#include "editor/core/tools/enemies/enemy_labels.h"
#include "editor/core/model/enemy_region.h"
#include "editor/core/model/map_enemies.h"
#include "editor/core/input/input.h"
#include "editor/core/tools/objects/object_drag.h"
#include "editor/core/input/key_table.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/model/save.h"
#include "editor/core/base/message_line.h"
#include "editor/core/draw/text.h"
#include "editor/core/model/undo.h"

namespace {

constexpr uint8_t WHITE = 255;
constexpr uint8_t BLACK = 0;
constexpr int LABEL = 0x80;
constexpr int SELECTED_LABEL = 0x81;
constexpr int VALUE_TEXT = 0x7C;
// Has to differ from the field numbers and fit the four bits that join_key leaves for a tag:
// identity 5 with this tag gives 5 * 16 + 8 = 88. The identity is cut to 23 bits there, so a key
// stays positive and cannot equal the -1 that store uses by default.
constexpr int DRAG_JOIN = 8;  // join key tag of a drag; field changes use the field's number

// Hit tests, the camera move and the outline all take this same view, so a label is picked where
// it is outlined.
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
void store(Map& map, History& history, const EnemyList& list, std::vector<uint32_t> ids, int join = -1,
           bool may_join = false) {
    // ids must hold one identity per entry of list, in the same order. It arrives by value, so
    // passing map.enemy_ids hands over a copy taken before the map is rewritten.
    begin_enemy_edit(map, history, join, may_join);
    store_enemy_list(map, list, std::move(ids));
    end_edit(map, history);
}

// The join key of an edit of one enemy: its identity with the kind of edit.
int join_key(uint32_t id, int tag) { return int((id & 0x7FFFFFu) * 16u + uint32_t(tag)); }

// True in the frame a key goes down and not while it stays held, going by the earlier state in
// keys.before.
bool once(const KeyMemory& keys, const InputSnapshot& in, Key k) { return in.held(k) && !keys.before[int(k)]; }

}  // namespace

int selected_enemy_index(const EnemyEditing& state, const Map& map) { return enemy_index(map, state.selected); }

void select_enemy_index(EnemyEditing& state, Map& map, int index) {
    keep_enemy_ids(map);
    state.selected = enemy_id_at(map, index);
}

bool enemy_selected(EnemyEditing& state, const Map& map) {
    // The enemy may have gone since it was selected; its identity then finds no index, and a drag
    // ends together with the selection.
    if (state.selected != 0 && selected_enemy_index(state, map) < 0) {
        state.selected = 0;
        state.grabbed = false;
    }
    return state.selected != 0;
}

bool enemy_label_under(const Map& map, const View& view, int mx, int my) {
    if (!view.objects_shown) return false;
    EnemyList list;
    read_enemies(map, list);
    return enemy_label_at(list.enemies, label_view(view), mx, my) >= 0;
}

bool select_enemy_at(EnemyEditing& state, Map& map, const View& view, int mx, int my) {
    EnemyList list;
    read_enemies(map, list);
    const int hit = enemy_label_at(list.enemies, label_view(view), mx, my);
    if (hit < 0) return false;
    select_enemy_index(state, map, hit);
    return state.selected != 0;
}

void drag_selected_enemy(EnemyEditing& state, Map& map, History& history, int dx, int dy) {
    EnemyList list;
    // enemy_selected has to come first because the index is cast to size_t below, where a -1 would
    // become a huge number.
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    Enemy& e = list.enemies[size_t(selected_enemy_index(state, map))];
    const Enemy moved = drag_enemy(e, dx, dy, map_bounds(map));
    // An unchanged enemy stores nothing and leaves drag_joins alone, so the first real move is the
    // one that opens the step.
    if (moved == e) return;
    e = moved;
    // One drag is one step: its next moves join the step its first move made.
    store(map, history, list, map.enemy_ids, join_key(state.selected, DRAG_JOIN), state.drag_joins);
    state.drag_joins = true;
}

void change_selected_enemy(EnemyEditing& state, Map& map, History& history, int step) {
    EnemyList list;
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    Enemy& e = list.enemies[size_t(selected_enemy_index(state, map))];
    e = change_enemy_field(e, state.field, step, map_bounds(map));
    // A held key on one field is one step.
    store(map, history, list, map.enemy_ids, join_key(state.selected, int(state.field)), state.change_held);
}

void delete_selected_enemy(EnemyEditing& state, Map& map, History& history) {
    EnemyList list;
    if (!enemy_selected(state, map) || !read_enemies(map, list)) return;
    const size_t at = size_t(selected_enemy_index(state, map));
    delete_enemy(list, at);
    std::vector<uint32_t> ids = map.enemy_ids;
    // The identity is removed at the same position as the enemy; otherwise the later ones would be
    // paired with the wrong enemies.
    ids.erase(ids.begin() + long(at));
    store(map, history, list, std::move(ids));
    state.selected = 0;
    state.grabbed = false;
}

void cycle_selected_enemy(EnemyEditing& state, Map& map, View& view, int direction) {
    EnemyList list;
    read_enemies(map, list);
    // Called for its side effect of clearing a stale selection; the result is not needed, since
    // the index below is negative when no enemy is found.
    enemy_selected(state, map);
    const int index = cycle_enemy(list.enemies.size(), selected_enemy_index(state, map), direction);
    select_enemy_index(state, map, index);
    if (index < 0 || state.selected == 0) return;
    int cx = view.camera_x, cy = view.camera_y;
    camera_to_show(list.enemies[size_t(index)], map.columns(), map.rows(), label_view(view), cx, cy);
    view.camera_x = uint16_t(cx);
    view.camera_y = uint16_t(cy);
}

const char* add_picked_enemy(EnemyEditing& state, Interaction& ui, Map& map, History& history, uint8_t kind) {
    EnemyList list;
    if (!read_enemies(map, list)) {
        close_enemy_picker(ui);
        return no_enemy_header_message;
    }
    const char* refused = choose_picker_kind(ui, state.picker, list, kind, map_bounds(map), saved_map_size(map));
    if (refused) return refused;
    keep_enemy_ids(map);
    std::vector<uint32_t> ids = map.enemy_ids;
    const uint32_t id = new_enemy_id(map);
    // The new identity goes last, so it is paired with the new enemy only if that stands last in
    // list.
    ids.push_back(id);
    store(map, history, list, std::move(ids));
    // A refused edit (a limit of the file) leaves the new enemy out.
    state.selected = enemy_index(map, id) >= 0 ? id : 0;
    return nullptr;
}

void enemy_pointer(EnemyEditing& state, Map& map, History& history, const View& view, const InputState& input,
                   const InputSnapshot& in, const ClampedMouse& mouse) {
    // One press passes through here in three stages: button up clears the flags, the first frame
    // picks a label, and later frames move what was picked. A press that grabs nothing keeps
    // grabbed false, so the rest of it drags nothing.
    if (!in.left_button()) {
        state.grabbed = false;
        state.drag_joins = false;
        return;
    }
    if (press_began(input.pointer, in)) {
        state.grabbed = false;
        state.drag_joins = false;
        // A Shift press selects a region and leaves the selection alone.
        if (!mouse.inside_view || view.help_shown || shift_held(in) || input.picker.button_swallowed) return;
        // As the start and end objects, the labels answer in every tool.
        const bool on_object = mouse.hover_tested && input.pointer.hovered_object != HOVER_NONE;
        if (view.objects_shown && !on_object && select_enemy_at(state, map, view, mouse.x, mouse.y)) {
            state.grabbed = true;
            return;
        }
        // A press on open map, or on a start or end object, ends the selection.
        state.selected = 0;
        return;
    }
    if (!state.grabbed) return;
    // Moves by the pointer's movement since the frame before, as the start
    // and end objects do (the camera keys shift that reference with the map).
    const int dx = mouse.x - int(int16_t(input.pointer.x));
    const int dy = mouse.y - int(int16_t(input.pointer.y));
    if (dx != 0 || dy != 0) drag_selected_enemy(state, map, history, dx, dy);
}

bool enemy_grabbed(const EnemyEditing& state) { return state.grabbed; }

bool enemy_keys(EnemyEditing& state, Interaction& ui, Map& map, History& history, View& view, MessageLine& message,
                uint32_t tick, const Intents& intents, Platform& platform) {
    auto acts = [&](Command c) { return intents.has(c); };
    if (acts(Command::EnemyMarkers)) view.enemy_markers_shown = !view.enemy_markers_shown;
    // Cycling comes before the selection test below, so an enemy selected by it can take a field
    // key in the same frame. If both commands are present, NextEnemy wins.
    if (acts(Command::NextEnemy) || acts(Command::PreviousEnemy)) {
        cycle_selected_enemy(state, map, view, acts(Command::NextEnemy) ? 1 : -1);
        state.field = EnemyField::kind;
    }
    if (acts(Command::EnemyPicker)) {
        EnemyList list;
        if (!read_enemies(map, list) || !list.has_header)
            post_message(message, no_enemy_header_message, tick);
        else
            open_enemy_picker(ui, state.picker, view.cursor_x, view.cursor_y);
    }
    const bool selected = enemy_selected(state, map);
    if (!selected) {
        // With nothing selected the joining ends, so the next field change opens its own step.
        state.change_held = false;
        return false;
    }
    // The first of these keys held acts; the others wait.
    constexpr Command FIELD_KEYS[] = {Command::SelectorPrev, Command::SelectorNext, Command::TileUp,
                                      Command::TileDown,     Command::TileUp16,     Command::TileDown16,
                                      Command::DeleteBlock};
    Command acted = Command::Count;
    for (Command c : FIELD_KEYS)
        if (acts(c)) {
            acted = c;
            break;
        }
    int step = 0;
    switch (acted) {
    case Command::SelectorPrev: state.field = next_enemy_field(state.field, -1); break;
    case Command::SelectorNext: state.field = next_enemy_field(state.field, 1); break;
    case Command::TileUp: step = enemy_step_plus; break;
    case Command::TileDown: step = enemy_step_minus; break;
    case Command::TileUp16: step = enemy_step_asterisk; break;
    case Command::TileDown16: step = enemy_step_slash; break;
    // Deleting leaves step at 0, so no field change follows on an enemy that is gone.
    case Command::DeleteBlock: delete_selected_enemy(state, map, history); break;
    default: break;
    }
    if (step != 0) change_selected_enemy(state, map, history, step);
    // Set after the change, which has to see the flag of the call before: the first call for a
    // held key opens a step and the next ones join it. A call without a step key ends the joining.
    state.change_held = step != 0;
    if (acted == Command::Count) return false;
    throttle_after(acted, platform);
    return true;
}

constexpr const char* new_kind_warning =
    "ENEMY ADDED. NO ENEMY OF THIS KIND WAS ON THE MAP, THE LEVEL MAY NOT LOAD ITS GRAPHICS.";

void enemy_picker_keys(EnemyEditing& state, Interaction& ui, Map& map, History& history, const View& view,
                       InputState& input, Region& region, MessageLine& message, const InputSnapshot& in,
                       const Intents& intents,
                       const ClampedMouse& mouse) {
    // Runs before the row test, so the zeros that a choosing press writes to button_held and
    // press_toggle below are the last word in this call.
    update_button_and_drag(map, history, view, input, region, ui.layer, in, mouse);
    int chosen = -1;
    if (press_began(input.pointer, in)) {
        const EnemyPickerLayout layout = enemy_picker_layout(view.map_view_width, view.map_view_height);
        chosen = enemy_picker_row_at(layout, mouse.x, mouse.y);
        if (chosen >= 0) {
            // The press chose: it must not draw or drag as well.
            input.pointer.button_held = 0;
            input.pointer.press_toggle = 0;
            input.picker.button_swallowed = 1;
        }
    }
    if (chosen < 0 && once(input.keys, in, Key::Enter)) chosen = state.picker.highlight;
    if (chosen >= 0) {
        // The level loads the graphics of the kinds its enemies had; a kind
        // none of them has may show without them in the game. Added all the
        // same: the designer may know better (or change the art_load bytes).
        EnemyList before;
        // Asked before the add, since afterwards the kind is present through the new enemy itself.
        // If the read fails the kind counts as unknown.
        const bool kind_known = read_enemies(map, before) && kinds_present(before)[size_t(chosen)];
        if (const char* refused = add_picked_enemy(state, ui, map, history, uint8_t(chosen)))
            post_message(message, refused, input.tick_count);
        else if (!kind_known)
            post_message(message, new_kind_warning, input.tick_count);
        return;
    }
    if (once(input.keys, in, Key::Up)) move_picker_highlight(state.picker, -1);
    if (once(input.keys, in, Key::Down)) move_picker_highlight(state.picker, 1);
    // Once esc_taken is set, a Quit that is still reported does not close the picker through this
    // branch again.
    if (intents.has(Command::Quit) && !input.picker.esc_taken) {
        close_enemy_picker(ui);
        input.picker.esc_taken = 1;
    } else if (intents.has(Command::EnemyPicker)) {
        close_enemy_picker(ui);
    }
}

namespace {

void draw_marker(const Graphics& graphics, const View& view, Canvas& back, const Enemy& e) {
    const PixelBox box = box_on_view(enemy_marker_box(e), view.camera_x, view.camera_y);
    const int w = view.map_view_width, h = view.map_view_height;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            // Clipping is per pixel, so a marker at the view's edge is drawn in part.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const bool edge = x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1;
            back.set(x, y, edge ? WHITE : BLACK);
        }
    int tx = 0, ty = 0;
    enemy_marker_text_at(e, tx, ty);
    // A box without size carries the text position through the same map-to-view conversion as the
    // marker.
    const PixelBox at = box_on_view(PixelBox{tx, ty, 0, 0}, view.camera_x, view.camera_y);
    char text[3];
    enemy_marker_text(e, text);
    draw_text(graphics, view, back, TEXT_MAP_VIEW, at.x, at.y, 8, SELECTED_LABEL, text);
}

}  // namespace

void draw_enemy_overlays(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                         Canvas& back) {
    if (!view.objects_shown) return;
    const bool any = view.enemy_markers_shown || state.selected != 0;
    if (!any) return;
    EnemyList list;
    read_enemies(map, list);
    if (view.enemy_markers_shown)
        for (const Enemy& e : list.enemies) draw_marker(graphics, view, back, e);
    // state is const here, so a stale selection is not cleared; it gives a negative index and no
    // outline.
    const int s = selected_enemy_index(state, map);
    if (s >= 0 && size_t(s) < list.enemies.size())
        draw_enemy_outline(back, enemy_label_box(list.enemies[size_t(s)]), label_view(view));
}

bool draw_enemy_rows(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                     Canvas& back) {
    EnemyList list;
    read_enemies(map, list);
    const int s = selected_enemy_index(state, map);
    if (s < 0 || size_t(s) >= list.enemies.size()) return false;
    const Enemy& e = list.enemies[size_t(s)];
    // The order has to follow the EnemyField numbers, since the highlight compares r with
    // int(state.field), and values must keep the order of labels.
    const char* labels[enemy_field_count] = {"KIND", "BYTE", "PARAM", "X", "Y"};
    const uint32_t values[enemy_field_count] = {e.kind, e.second, e.parameter, e.x, e.y};
    for (int r = 0; r < enemy_field_count; ++r) {
        const int y = 64 + 12 * r;
        const int label_x = 88 - 8 * int(std::char_traits<char>::length(labels[r]));
        const int colour = r == int(state.field) ? SELECTED_LABEL : LABEL;
        draw_text(graphics, view, back, TEXT_MAP_VIEW, label_x, y, 8, colour, labels[r]);
        draw_hex(graphics, view, back, TEXT_MAP_VIEW, values[r], 96, y);
    }
    const char* name = enemy_kind_name(e.kind);
    if (name[0] != '\0') draw_text(graphics, view, back, TEXT_MAP_VIEW, 136, 64, 8, VALUE_TEXT, name);
    return true;
}

void draw_open_enemy_picker(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                            Canvas& back) {
    EnemyList list;
    read_enemies(map, list);
    // The kinds are read from the map at each drawing, so the picker follows its current enemies.
    draw_enemy_picker(graphics, view, back, state.picker, kinds_present(list));
}
