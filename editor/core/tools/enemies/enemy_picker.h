#pragma once
// The enemy picker: E opens a list of the 37 kinds over the map view, one
// row each (the name, or the number for a kind without one), the kinds the
// map already has marked with "*". Up and Down move the highlight, Enter or a
// click on a row chooses, and the chosen kind is appended as a new enemy at
// the square the cursor was on when E was pressed.
#include <array>
#include <string>

#include "editor/core/base/canvas.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/enemy_kinds.h"
#include "editor/core/model/enemy_list.h"

struct Graphics;
struct View;

// The picker's own state; whether it is open is the interaction's layer.
struct EnemyPicker {
    int highlight = 0;  // a kind, 0 to 36
    int square_x = 0;   // the cursor square when E was pressed
    int square_y = 0;
};

// Opens the picker layer (when no other layer is open) with the highlight on
// kind 0, remembering the cursor square.
void open_enemy_picker(Interaction& ui, EnemyPicker& picker, int square_x, int square_y);
void close_enemy_picker(Interaction& ui);
// Up (-1) and Down (+1), wrapping over the 37 rows.
void move_picker_highlight(EnemyPicker& picker, int direction);

using KindMarks = std::array<bool, enemy_kind_count>;
// The kinds the map has at least one enemy of (the level loads their art).
KindMarks kinds_present(const EnemyList& list);

// A row's text, 21 characters: a space, "*" for a kind the map has (else a
// space), a space, the name or the kind as two hex digits, spaces to the end.
constexpr int picker_row_chars = 21;
constexpr int picker_row_pitch = 10;  // pixels from one row to the next
std::string enemy_picker_row_text(int kind, bool present);

// Where the rows lie: centred in the map view, one row per kind from the top.
struct EnemyPickerLayout {
    int left = 0;
    int top = 0;
    int width = picker_row_chars * 8;
    int height = enemy_kind_count * picker_row_pitch;
};
EnemyPickerLayout enemy_picker_layout(int view_width, int view_height);
// The kind whose row lies under map view pixel (x, y), or -1.
int enemy_picker_row_at(const EnemyPickerLayout& layout, int x, int y);

// A new enemy of the kind at the top-left pixel of square (square_x,
// square_y) (kept inside the bounds), with the second byte and parameter of
// the last enemy of that kind in the list, 0 and 0 when there is none.
Enemy new_enemy(const EnemyList& list, uint8_t kind, int square_x, int square_y, PixelBounds bounds);

// Chooses a kind: appends its new enemy at the picker's square and closes
// the picker. nullptr when done (the new enemy is the list's last), else the
// refusal (the picker closes, the list is unchanged).
const char* choose_picker_kind(Interaction& ui, const EnemyPicker& picker, EnemyList& list, uint8_t kind, PixelBounds bounds,
                               size_t file_size);

// Draws the open picker over the map view: a black ring and a white frame
// around the rows, the highlighted row in the pressed colour.
void draw_enemy_picker(const Graphics& graphics, const View& view, Canvas& back, const EnemyPicker& picker,
                       const KindMarks& marks);
