#pragma once
// The level properties box (F6): the level's width and height in screens,
// its extra rows, its weather and its chase flag, each shown with its value.
// Up and Down choose a field, Left and Right (or Plus and Minus) change it,
// Enter applies the values as one undo step, Esc cancels. A size the format
// cannot hold is refused in the box, naming the limit; a size that leaves
// enemies outside the level asks once more (D deletes them with the resize,
// Esc goes back to the fields).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"
#include "formats/map_resize.h"

struct Intents;
struct Platform;

enum class LevelField : uint8_t { width, height, extra_rows, weather, chase, Count };
constexpr int level_field_count = int(LevelField::Count);

// The box's values while it is open (the level box layer, input/modes.h).
struct LevelBox {
    bool asking = false;  // Enter found enemies outside the new size: D or Esc
    LevelField field = LevelField::width;
    MapSize size;
    uint8_t weather = 0;
    bool chase = false;
    // What the values come to on the map, found whenever they change.
    SizeRefusal refusal;
    size_t enemies_outside = 0;
    // The level size the view was last fitted to: a change by the box, an
    // undo or a redo brings the camera and the cursor into the new size.
    MapSize seen;
};

// F6: opens the box with the map's values (when no other layer is open).
void open_level_box(Interaction& ui, LevelBox& box, const Map& map);
// One field changed by one step (+1 or -1): numbers stop at their field's
// ends, the weather and chase go round. The refusal and the enemies outside
// are found again.
void change_level_field(LevelBox& box, const Map& map, int step);
// Enter's work: the values applied to the map as one undo step of the level
// kind, enemies outside removed when remove_outside. Nothing happens when
// the values are refused or change nothing. Returns whether the map changed.
bool apply_level_values(const LevelBox& box, Map& map, History& history, bool remove_outside);
// The keys while the box is shown; the Esc that closes it or its question
// is marked taken in `overlay` so that it does nothing more while held.
void level_box_keys(LevelBox& box, Interaction& ui, Map& map, History& history, Picker& overlay,
                    const Intents& intents, Platform& platform);
// After any edit: when the level's size differs from the one last seen, the
// camera and the cursor are brought inside it and drags that named squares
// of the old size are let go.
void follow_level_size(LevelBox& box, const Map& map, View& view, BlockBrush& blocks, TileBrush& tile_brush);

// The box's rows as drawn (without the padding), and the row shown chosen.
std::vector<std::string> level_box_rows(const LevelBox& box, int& chosen_row);
// Why a size is refused, in two rows of the box; empty for none.
std::vector<std::string> level_refusal_rows(const SizeRefusal& refusal);
void draw_level_box(const Graphics& graphics, const View& view, const LevelBox& box, Canvas& back);
