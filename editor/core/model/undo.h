#pragma once
// The edit history: every edit of the map (tiles, blocks, block properties,
// the start and end objects) is one step that U undoes and Shift+U redoes.
// Up to 100 steps are kept, newest first; a new edit clears the redo steps.
//
// A step keeps the state of what its edit touched as it was before the edit.
// Undoing swaps that state with the map's, so the same step then holds the
// state after the edit and moves to the redo list; redoing swaps it back.
//
// The history also knows whether the map differs from what was last loaded
// or saved: it takes a copy of the map before the first edit and again at
// every save.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/core/model/parts.h"

// How an edit may join the step before it: a held Plus on one tile, or on
// one property of one block, makes one step, not one per repeat.
enum class StepKind : uint8_t {
    tile_step,  // Plus, Minus, Asterisk, Slash on a tile: joins a tile step or tile change of its square
    tile_set,   // Paste, Delete on a tile: never joins
    property,   // Plus, Minus on a block property: joins the same property of the same square
    blocks,     // Insert, Delete of a block, a drawn line or rectangle
    objects,    // one drag of the start or end object
    paint,      // one drag of the tile brush: every square it paints joins the step
    region,     // a cut or a paste of a region
    enemies,    // an edit of the enemy list: held keys and drags join by their join key
    level,      // the level's size, weather or chase: the whole map file before and after
};

// Records the squares an edit is about to change, as a new step (or nothing
// when it joins the newest step). Call before changing them; then call
// end_edit once they are changed. Squares outside the map are left out and
// repeats are recorded once.
void begin_square_edit(Map& map, History& history, StepKind kind, const std::vector<uint16_t>& squares, int8_t property = 0);
// Records the start and end positions before a drag moves them. A drag that
// goes on joins the step its first move made.
void begin_object_edit(Map& map, History& history);
// Ends an edit: a step whose edit changed nothing is dropped again, and
// the unsaved state is brought up to date. An edit that would make the saved
// map break a limit of the format (map_limits.h), or break it further, is
// put back and its step dropped; History::refused then says which limit.
void end_edit(Map& map, History& history);
// Ends the joining of object moves (the button went up).
void end_object_drag(Map& map, History& history);
// Records the enemy section before an enemy edit, as a step with the join
// key `join` (-1: none). With may_join, an edit with the join key of the
// newest enemy step joins it while the history is joinable. Call end_edit
// after the edit.
void begin_enemy_edit(Map& map, History& history, int join, bool may_join);
// Adds the enemy section as it is now to the step just begun (a region cut
// or paste that carries enemies: one step for both).
void note_enemy_section(const Map& map, History& history);
// Records the whole map (file and enemy identities) before an edit of the
// level's size or attributes, as a new step; undo and redo swap the whole
// map back. Call end_edit after the edit.
void begin_level_edit(Map& map, History& history);
// Records one square before the tile brush paints it: the first square of a
// drag makes a new step, the next ones join it. Call end_edit after painting.
void begin_paint_edit(Map& map, History& history, uint16_t square);
// Ends the joining of painted squares (the button went up).
void end_paint_drag(History& history);

// Undoes the newest step / redoes the step last undone. False when there is
// none.
bool undo(Map& map, History& history);
bool redo(Map& map, History& history);

// The map as it is now is what the file holds: after a successful save.
void mark_saved(Map& map, History& history);
// Whether the map differs from what was last loaded or saved.
bool has_unsaved_changes(const History& history);
