#pragma once
// Enemy editing in the editor: the selected enemy and its field selector, a
// press-and-drag on a label, Tab, the field keys, Delete, the enemy picker,
// the F7 markers and the enemies a region carries. Every edit goes through
// the map file's enemy section (Map::file.enemies), which stays the one
// source of truth: it is parsed where an edit needs the records and written
// back, so undo swaps the section and the save writes it as it stands.
#include <cstddef>
#include <cstdint>

#include "editor/core/base/canvas.h"
#include "editor/core/model/enemy_list.h"
#include "editor/core/tools/enemies/enemy_picker.h"

struct Map;
struct History;
struct View;
struct Graphics;
struct Intents;
struct ClampedMouse;
struct InputSnapshot;
struct Platform;
struct MessageLine;
struct SquareRect;
struct RegionClipboard;
struct Region;
struct InputState;
struct KeyMemory;

struct EnemyEditing {
    uint32_t selected = 0;  // the selected enemy's identity (Map::enemy_ids), 0: none
    EnemyField field = EnemyField::kind;
    bool grabbed = false;      // a press on the selected enemy's label drags it while held
    bool drag_joins = false;   // the drag made a step that its next moves join
    bool change_held = false;  // a field key acted in the previous frame: its repeats join one step
    EnemyPicker picker;
};


// Whether the selected enemy is in the list (a selection whose enemy is gone,
// by an undo, a cut or any other edit, is dropped first).
bool enemy_selected(EnemyEditing& state, const Map& map);
// The selected enemy's index in the list, or -1.
int selected_enemy_index(const EnemyEditing& state, const Map& map);
// Selects the enemy at the index (-1: none).
void select_enemy_index(EnemyEditing& state, Map& map, int index);

// Edits of the selected enemy, each one undo step (drags and held keys join
// theirs). A press on a label selects its enemy (true when one was hit).
bool select_enemy_at(EnemyEditing& state, Map& map, const View& view, int mx, int my);
void drag_selected_enemy(EnemyEditing& state, Map& map, History& history, int dx, int dy);
void change_selected_enemy(EnemyEditing& state, Map& map, History& history, int step);
void delete_selected_enemy(EnemyEditing& state, Map& map, History& history);
// Tab (+1) and Shift+Tab (-1), with the camera moved to show the enemy.
void cycle_selected_enemy(EnemyEditing& state, Map& map, View& view, int direction);
// Appends a new enemy of the kind at the picker's square and selects it,
// closing the picker; nullptr when done, else the refusal (nothing changed).
const char* add_picked_enemy(EnemyEditing& state, Interaction& ui, Map& map, History& history, uint8_t kind);

// The frame's parts. The pointer: before the button update of the key pass.
void enemy_pointer(EnemyEditing& state, Map& map, History& history, const View& view, const InputState& input,
                   const InputSnapshot& in, const ClampedMouse& mouse);
// Whether a press holds an enemy (no drawing anchor is set then).
bool enemy_grabbed(const EnemyEditing& state);
// Tab, E, F7; with an enemy selected also the selector and field keys and
// Delete (true when one of those acted: the block keys then do nothing).
bool enemy_keys(EnemyEditing& state, Interaction& ui, Map& map, History& history, View& view, MessageLine& message,
                uint32_t tick, const Intents& intents, Platform& platform);
// Whether the pointer is over an enemy's label (objects shown).
bool enemy_label_under(const Map& map, const View& view, int mx, int my);
// The open picker takes the keys and the button.
void enemy_picker_keys(EnemyEditing& state, Interaction& ui, Map& map, History& history, const View& view,
                       InputState& input, Region& region, MessageLine& message, const InputSnapshot& in,
                       const Intents& intents,
                       const ClampedMouse& mouse);
// The outline of the selected enemy and the markers, over the map.
void draw_enemy_overlays(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                         Canvas& back);
// The HUD rows of the selected enemy; false when none is selected.
bool draw_enemy_rows(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                     Canvas& back);
// The picker, while its layer is open.
void draw_open_enemy_picker(const Map& map, const Graphics& graphics, const View& view, const EnemyEditing& state,
                            Canvas& back);
