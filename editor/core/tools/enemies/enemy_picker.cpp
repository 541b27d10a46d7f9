/*
 * Runs the choice of a kind for a new enemy, from opening the list to appending the record.
 * Opening stores the cursor square, which stays fixed until the choice turns it into a pixel
 * position. Drawing and the pointer test share one layout, so a click lands on the row that is
 * seen. Whether the list is open is held only in the interaction's layer, not in the picker.
 */
#include "editor/core/tools/enemies/enemy_picker.h"

#include <algorithm>
#include <cstdio>

#include "editor/core/model/parts.h"
#include "editor/core/draw/text.h"

namespace {

constexpr uint8_t WHITE = 255;
constexpr int ROW_COLOUR = 0x80;
constexpr int HIGHLIGHT_COLOUR = 0x82;
constexpr int SQUARE = 16;

}  // namespace

void open_enemy_picker(Interaction& ui, EnemyPicker& picker, int square_x, int square_y) {
    // An open picker, or a refused layer, returns before the highlight and square are overwritten.
    if (ui.layer == Layer::enemy_picker || !open_layer(ui, Layer::enemy_picker)) return;
    picker.highlight = 0;
    picker.square_x = square_x;
    picker.square_y = square_y;
}

void close_enemy_picker(Interaction& ui) { close_layer(ui, Layer::enemy_picker); }

void move_picker_highlight(EnemyPicker& picker, int direction) {
    const int n = enemy_kind_count;
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with 37 kinds, up from 0 gives -1, then 36.
    picker.highlight = ((picker.highlight + (direction < 0 ? -1 : 1)) % n + n) % n;
}

KindMarks kinds_present(const EnemyList& list) {
    KindMarks marks{};
    // A kind byte can exceed the table, so kinds past the last are skipped rather than used as an
    // index.
    for (const Enemy& e : list.enemies)
        if (e.kind < enemy_kind_count) marks[e.kind] = true;
    return marks;
}

std::string enemy_picker_row_text(int kind, bool present) {
    std::string row = present ? " * " : "   ";
    const char* name = enemy_kind_name(unsigned(kind));
    if (name[0] != '\0') {
        row += name;
    } else {
        char number[3];
        std::snprintf(number, sizeof number, "%02X", unsigned(kind) & 0xFF);
        row += number;
    }
    // Pads short rows and also cuts a name that would run past the row's width.
    row.resize(picker_row_chars, ' ');
    return row;
}

EnemyPickerLayout enemy_picker_layout(int view_width, int view_height) {
    EnemyPickerLayout l;
    l.left = (view_width - l.width) / 2;
    l.top = (view_height - l.height) / 2;
    return l;
}

int enemy_picker_row_at(const EnemyPickerLayout& layout, int x, int y) {
    const int dx = x - layout.left, dy = y - layout.top;
    if (dx < 0 || dy < 0 || dx >= layout.width || dy >= layout.height) return -1;
    // The bounds test above keeps dy below kinds times pitch, so the quotient is a valid kind: dy
    // = 25 gives row 2.
    return dy / picker_row_pitch;
}

Enemy new_enemy(const EnemyList& list, uint8_t kind, int square_x, int square_y, PixelBounds bounds) {
    Enemy e;
    e.kind = kind;
    // Runs to the end without a break, so the last match's values remain.
    for (const Enemy& other : list.enemies)
        if (other.kind == kind) {
            e.second = other.second;
            e.parameter = other.parameter;
        }
    // Clamped as an int before narrowing, because a negative value would wrap to a large uint16_t.
    e.x = uint16_t(std::max(0, std::min(square_x * SQUARE, bounds.last_x)));
    e.y = uint16_t(std::max(0, std::min(square_y * SQUARE, bounds.last_y)));
    return e;
}

const char* choose_picker_kind(Interaction& ui, const EnemyPicker& picker, EnemyList& list, uint8_t kind, PixelBounds bounds,
                               size_t file_size) {
    close_enemy_picker(ui);
    return add_enemy(list, new_enemy(list, kind, picker.square_x, picker.square_y, bounds), file_size);
}

// The one place that draws text for the picker; it follows draw_text's
// signature.
void draw_enemy_picker(const Graphics& graphics, const View& view, Canvas& back, const EnemyPicker& picker, const KindMarks& marks) {
    const EnemyPickerLayout l = enemy_picker_layout(view.map_view_width, view.map_view_height);
    // Clears the rows and a one-pixel ring; the frame then goes one pixel further out, and the
    // text must follow the clearing.
    for (int y = l.top - 1; y <= l.top + l.height; ++y)
        for (int x = l.left - 1; x <= l.left + l.width; ++x) back.set(x, y, 0);
    back.outline(l.left - 2, l.top - 2, l.width + 4, l.height + 4, WHITE);
    for (int kind = 0; kind < enemy_kind_count; ++kind) {
        const std::string row = enemy_picker_row_text(kind, marks[size_t(kind)]);
        draw_text(graphics, view, back, TEXT_MAP_VIEW, l.left, l.top + kind * picker_row_pitch, picker_row_pitch,
                  kind == picker.highlight ? HIGHLIGHT_COLOUR : ROW_COLOUR, row.c_str());
    }
}
