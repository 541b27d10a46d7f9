#include "editor/core/model/undo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

uint16_t* object_fields(Map& map, int k) {
    uint16_t* const fields[4] = {&map.file.start_x, &map.file.start_y, &map.file.end_x, &map.file.end_y};
    return fields[k];
}

uint16_t object_field(const Map& map, int k) {
    const uint16_t fields[4] = {map.file.start_x, map.file.start_y, map.file.end_x, map.file.end_y};
    return fields[k];
}

// The level's size and attribute bytes, which only a level step changes.
uint8_t shape_field(const Map& map, int k) {
    const uint8_t fields[4] = {map.file.width, map.file.height_byte, map.file.attr1, map.file.attr2};
    return fields[k];
}

// Whether two map files hold the same level, byte for byte.
bool same_file(const MapFile& a, const MapFile& b) {
    return a.width == b.width && a.height_byte == b.height_byte && a.attr1 == b.attr1 && a.attr2 == b.attr2 &&
           a.start_x == b.start_x && a.start_y == b.start_y && a.end_x == b.end_x && a.end_y == b.end_y &&
           a.tiles == b.tiles && a.tile_overshoot == b.tile_overshoot && a.blocks == b.blocks &&
           a.background == b.background && a.enemies == b.enemies;
}

void take_baseline(const Map& map, History& history) {
    History& h = history;
    if (h.baseline_taken) return;
    h.base_tiles = map.file.tiles;
    h.base_blocks = map.file.blocks;
    for (int k = 0; k < 4; ++k) h.base_objects[k] = object_field(map, k);
    h.base_enemies = map.file.enemies;
    for (int k = 0; k < 4; ++k) h.base_shape[k] = shape_field(map, k);
    h.baseline_taken = true;
}

void update_unsaved(const Map& map, History& history) {
    History& h = history;
    bool differs = false;
    if (h.baseline_taken) {
        differs = map.file.tiles != h.base_tiles || map.file.blocks != h.base_blocks ||
                  map.file.enemies != h.base_enemies;
        for (int k = 0; k < 4; ++k) differs = differs || object_field(map, k) != h.base_objects[k];
        for (int k = 0; k < 4; ++k) differs = differs || shape_field(map, k) != h.base_shape[k];
    }
    h.unsaved = differs;
}

SquareState capture(const Map& map, uint16_t square) {
    SquareState s;
    s.square = square;
    s.tile = map.file.tiles[square];
    std::memcpy(s.block, map.block_at(square), BLOCK_ENTRY_BYTES);
    return s;
}

bool same_as_map(const Map& map, const EditStep& step) {
    if (step.level) return same_file(map.file, step.level_file);
    for (const SquareState& s : step.squares) {
        if (map.file.tiles[s.square] != s.tile) return false;
        if (std::memcmp(map.block_at(s.square), s.block, BLOCK_ENTRY_BYTES) != 0) return false;
    }
    if (step.objects)
        for (int k = 0; k < 4; ++k)
            if (step.object_pos[k] != object_field(map, k)) return false;
    if (step.enemies && step.enemy_section != map.file.enemies) return false;
    return true;
}

// Swaps the step's state with the map's.
void swap_with_map(Map& map, EditStep& step) {
    if (step.level) {
        std::swap(map.file, step.level_file);
        std::swap(map.enemy_ids, step.enemy_ids);
        return;
    }
    for (SquareState& s : step.squares) {
        if (s.square >= map.file.tiles.size()) continue;
        std::swap(map.file.tiles[s.square], s.tile);
        uint8_t* e = map.block_at(s.square);
        for (size_t k = 0; k < BLOCK_ENTRY_BYTES; ++k) std::swap(e[k], s.block[k]);
    }
    if (step.objects)
        for (int k = 0; k < 4; ++k) std::swap(*object_fields(map, k), step.object_pos[k]);
    if (step.enemies) {
        std::swap(map.file.enemies, step.enemy_section);
        std::swap(map.enemy_ids, step.enemy_ids);
    }
}

void push(Map& map, History& history, EditStep step) {
    History& h = history;
    h.fresh_step = true;
    take_baseline(map, history);
    // The oldest step goes only once end_edit keeps this one: an edit that
    // changes nothing or is refused costs no step.
    h.undo.push_back(std::move(step));
    h.pending = true;
}

// Lets the oldest steps go while the history holds more than it keeps.
void keep_slots(History& history) {
    History& h = history;
    if (h.undo.size() > size_t(UNDO_SLOTS)) h.undo.erase(h.undo.begin(), h.undo.end() - UNDO_SLOTS);
}

// Whether an edit of this kind on this square joins the newest step.
bool joins(const History& history, StepKind kind, uint16_t square, int8_t property) {
    const History& h = history;
    if (!h.joinable || h.undo.empty() || !h.redo.empty()) return false;
    const EditStep& top = h.undo.back();
    if (top.square != square || top.squares.size() != 1) return false;
    const StepKind was = StepKind(top.kind);
    switch (kind) {
    case StepKind::tile_step: return was == StepKind::tile_step || was == StepKind::tile_set;
    case StepKind::property: return was == StepKind::property && top.property == property;
    default: return false;
    }
}

}  // namespace

void begin_square_edit(Map& map, History& history, StepKind kind, const std::vector<uint16_t>& squares, int8_t property) {
    std::vector<uint16_t> list;
    for (uint16_t sq : squares)
        if (sq < map.file.tiles.size()) list.push_back(sq);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (list.empty()) return;
    if (list.size() == 1 && joins(history, kind, list[0], property)) return;
    EditStep step;
    step.kind = uint8_t(kind);
    step.square = list[0];
    step.property = property;
    for (uint16_t sq : list) step.squares.push_back(capture(map, sq));
    push(map, history, std::move(step));
    history.drag_open = false;
    history.paint_open = false;
}

void begin_object_edit(Map& map, History& history) {
    History& h = history;
    if (h.drag_open && !h.undo.empty() && h.undo.back().objects) return;
    EditStep step;
    step.kind = uint8_t(StepKind::objects);
    step.objects = true;
    for (int k = 0; k < 4; ++k) step.object_pos[k] = object_field(map, k);
    push(map, history, std::move(step));
    h.drag_open = true;
    h.paint_open = false;
}

void begin_enemy_edit(Map& map, History& history, int join, bool may_join) {
    History& h = history;
    if (may_join && join >= 0 && h.joinable && h.redo.empty() && !h.undo.empty() && StepKind(h.undo.back().kind) == StepKind::enemies &&
        h.undo.back().enemy_join == join) {
        h.pending = true;
        h.fresh_step = false;
        return;
    }
    EditStep step;
    step.kind = uint8_t(StepKind::enemies);
    step.enemies = true;
    step.enemy_section = map.file.enemies;
    step.enemy_ids = map.enemy_ids;
    step.enemy_join = join;
    push(map, history, std::move(step));
    h.drag_open = false;
    h.paint_open = false;
}

void note_enemy_section(const Map& map, History& history) {
    History& h = history;
    if (!h.pending || h.undo.empty() || h.undo.back().enemies) return;
    h.undo.back().enemies = true;
    h.undo.back().enemy_section = map.file.enemies;
    h.undo.back().enemy_ids = map.enemy_ids;
}

void begin_level_edit(Map& map, History& history) {
    EditStep step;
    step.kind = uint8_t(StepKind::level);
    step.level = true;
    step.level_file = map.file;
    step.enemy_ids = map.enemy_ids;
    push(map, history, std::move(step));
    history.drag_open = false;
    history.paint_open = false;
}

void begin_paint_edit(Map& map, History& history, uint16_t square) {
    History& h = history;
    if (square >= map.file.tiles.size()) return;
    if (h.paint_open && !h.undo.empty() && StepKind(h.undo.back().kind) == StepKind::paint) {
        EditStep& top = h.undo.back();
        h.pending = true;
        h.fresh_step = false;
        for (const SquareState& s : top.squares)
            if (s.square == square) return;
        top.squares.push_back(capture(map, square));
        return;
    }
    begin_square_edit(map, history, StepKind::paint, {square});
    h.paint_open = true;
}

void end_paint_drag(History& history) {
    History& h = history;
    if (!h.paint_open) return;
    h.paint_open = false;
    h.joinable = false;
}

namespace {

// Whether a step of this kind can change what the saved map's limits
// measure: tiles and the objects have fixed places in the file.
bool may_grow(const EditStep& step) {
    const StepKind kind = StepKind(step.kind);
    return step.enemies || kind == StepKind::blocks || kind == StepKind::region || kind == StepKind::property ||
           kind == StepKind::level;
}

// The edit just made breaks a limit of the saved map: its step is put back
// and dropped, so the map is as it was before the edit.
bool refused_for_limits(Map& map, History& history) {
    History& h = history;
    EditStep& step = h.undo.back();
    if (!h.fresh_step || !may_grow(step)) return false;
    const MapMeasure after = measure_saved_map(map.file);
    if (limit_broken(MapMeasure(), after) == LimitKind::none) return false;
    swap_with_map(map, step);
    const MapMeasure before = measure_saved_map(map.file);
    const LimitKind broken = limit_broken(before, after);
    if (broken == LimitKind::none) {
        swap_with_map(map, step);
        return false;
    }
    h.undo.pop_back();
    h.refused = broken;
    h.refused_measure = after;
    return true;
}

}  // namespace

void end_edit(Map& map, History& history) {
    History& h = history;
    if (h.pending) {
        h.pending = false;
        if (refused_for_limits(map, history)) {
            h.joinable = false;
            h.drag_open = false;
            h.paint_open = false;
            return;
        }
        if (same_as_map(map, h.undo.back()) && !h.drag_open) {
            // Nothing changed since the step began: no step, and the redo
            // steps stay. A joined step may have changed the map in earlier
            // frames and now ends back at its first state, so the unsaved
            // mark is brought up to date all the same.
            h.undo.pop_back();
            h.joinable = false;
            h.paint_open = false;
            update_unsaved(map, history);
            return;
        }
        h.redo.clear();
        h.joinable = true;
        // An object drag that has not moved yet may still leave no step:
        // end_object_drag makes room for it once it is kept.
        if (!h.drag_open) keep_slots(history);
    }
    h.edited_or_saved = true;
    update_unsaved(map, history);
}

void end_object_drag(Map& map, History& history) {
    History& h = history;
    if (!h.drag_open) return;
    h.drag_open = false;
    // A press that moved nothing leaves no step.
    if (!h.undo.empty() && h.undo.back().objects && same_as_map(map, h.undo.back())) {
        h.undo.pop_back();
    }
    keep_slots(history);
    h.joinable = false;
}

namespace {

// Moves the newest step of one list onto the map and into the other list:
// undo and redo are the same move in opposite directions.
bool move_step(Map& map, History& history, std::vector<EditStep>& from, std::vector<EditStep>& to) {
    History& h = history;
    if (from.empty()) return false;
    EditStep step = std::move(from.back());
    from.pop_back();
    swap_with_map(map, step);
    to.push_back(std::move(step));
    h.joinable = false;
    h.drag_open = false;
    h.paint_open = false;
    h.edited_or_saved = true;
    update_unsaved(map, history);
    return true;
}

}  // namespace

bool undo(Map& map, History& history) { return move_step(map, history, history.undo, history.redo); }

bool redo(Map& map, History& history) { return move_step(map, history, history.redo, history.undo); }

void mark_saved(Map& map, History& history) {
    History& h = history;
    h.baseline_taken = false;
    take_baseline(map, history);
    h.joinable = false;
    h.edited_or_saved = true;
    h.unsaved = false;
}

bool has_unsaved_changes(const History& history) { return history.unsaved; }
