// The enemy picker: rows, marks, keys, clicks, the new enemy's defaults and
// the drawing over the map view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/tools/enemies/enemy_picker.h"
#include "tests/support/enemy_fixtures.h"
#include "tests/support/editor_fixtures.h"

namespace {

using fixture::enemy;
using fixture::list_of;

int glyph_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '1' && c <= '9') return 27 + (c - '1');
    if (c == '0') return 36;
    if (c == '*') return 26;
    return 44;  // space
}

}  // namespace

TEST(EnemyPicker, OpensOnKindZeroAndUpDownWrap) {
    Interaction ui;
    EnemyPicker p;
    p.highlight = 12;
    open_enemy_picker(ui, p, 7, 9);
    EXPECT_TRUE(layer_open(ui, Layer::enemy_picker));
    EXPECT_EQ(p.highlight, 0);
    EXPECT_EQ(p.square_x, 7);
    EXPECT_EQ(p.square_y, 9);
    move_picker_highlight(p, -1);
    EXPECT_EQ(p.highlight, 36);
    move_picker_highlight(p, 1);
    EXPECT_EQ(p.highlight, 0);
    move_picker_highlight(p, 1);
    move_picker_highlight(p, 1);
    EXPECT_EQ(p.highlight, 2);
    close_enemy_picker(ui);
    EXPECT_EQ(ui.layer, Layer::none);
    // Over another layer it does not open.
    open_layer(ui, Layer::overview);
    open_enemy_picker(ui, p, 1, 1);
    EXPECT_EQ(ui.layer, Layer::overview);
    EXPECT_EQ(p.square_x, 7);
}

TEST(EnemyPicker, RowsShowNamesOrNumbersAndMarkPresentKinds) {
    EXPECT_EQ(enemy_picker_row_text(0, false), "   FIRE DEMON        ");
    EXPECT_EQ(enemy_picker_row_text(11, true), " * ASSAULT ROCK TANK ");
    EXPECT_EQ(enemy_picker_row_text(2, false), "   02                ");
    EXPECT_EQ(enemy_picker_row_text(33, true), " * 21                ");
    for (int k = 0; k < enemy_kind_count; ++k) EXPECT_EQ(enemy_picker_row_text(k, true).size(), 21u) << k;

    const KindMarks marks = kinds_present(list_of({enemy(9, 0, 0), enemy(2, 0, 0), enemy(9, 5, 5), enemy(200, 0, 0)}));
    for (int k = 0; k < enemy_kind_count; ++k) EXPECT_EQ(marks[size_t(k)], k == 9 || k == 2) << k;
}

TEST(EnemyPicker, ClickChoosesTheRowUnderThePointer) {
    const EnemyPickerLayout l = enemy_picker_layout(480, 480);
    EXPECT_EQ(l.width, 168);
    EXPECT_EQ(l.height, 370);
    EXPECT_EQ(l.left, 156);
    EXPECT_EQ(l.top, 55);
    EXPECT_EQ(enemy_picker_row_at(l, 156, 55), 0);
    EXPECT_EQ(enemy_picker_row_at(l, 323, 64), 0);
    EXPECT_EQ(enemy_picker_row_at(l, 200, 65), 1);
    EXPECT_EQ(enemy_picker_row_at(l, 200, 55 + 369), 36);
    EXPECT_EQ(enemy_picker_row_at(l, 200, 55 + 370), -1);
    EXPECT_EQ(enemy_picker_row_at(l, 155, 60), -1);
    EXPECT_EQ(enemy_picker_row_at(l, 324, 60), -1);
    EXPECT_EQ(enemy_picker_row_at(l, 200, 54), -1);
    // The 400-pixel view still holds every row.
    const EnemyPickerLayout low = enemy_picker_layout(480, 400);
    EXPECT_GE(low.top, 2);
    EXPECT_LE(low.top + low.height + 2, 400);
}

TEST(EnemyPicker, NewEnemyTakesTheLastOfItsKindsBytesAndTheSquaresCorner) {
    const PixelBounds bounds = pixel_bounds(2, 1);
    const EnemyList l =
        list_of({enemy(9, 0, 0, 0x11, 0x0101), enemy(3, 0, 0, 0x22, 0x0202), enemy(9, 0, 0, 0x33, 0x0303)});
    EXPECT_EQ(new_enemy(l, 9, 3, 4, bounds), enemy(9, 48, 64, 0x33, 0x0303));
    EXPECT_EQ(new_enemy(l, 3, 0, 0, bounds), enemy(3, 0, 0, 0x22, 0x0202));
    EXPECT_EQ(new_enemy(l, 4, 39, 13, bounds), enemy(4, 624, 208, 0, 0));
}

TEST(EnemyPicker, ChoosingAppendsAtThePressSquareAndCloses) {
    const PixelBounds bounds = pixel_bounds(2, 1);
    EnemyList l = list_of({enemy(9, 0, 0, 0x33, 0x0303)});
    Interaction ui;
    EnemyPicker p;
    open_enemy_picker(ui, p, 5, 6);
    move_picker_highlight(p, 1);
    EXPECT_EQ(choose_picker_kind(ui, p, l, uint8_t(p.highlight), bounds, 1000), nullptr);
    EXPECT_EQ(ui.layer, Layer::none);
    ASSERT_EQ(l.enemies.size(), 2u);
    EXPECT_EQ(l.enemies.back(), enemy(1, 80, 96));

    EnemyList headless;
    open_enemy_picker(ui, p, 5, 6);
    EXPECT_STREQ(choose_picker_kind(ui, p, headless, 0, bounds, 1000), no_enemy_header_message);
    EXPECT_EQ(ui.layer, Layer::none);
    EXPECT_TRUE(headless.enemies.empty());

    EnemyList full = list_of(std::vector<Enemy>(255, enemy(1, 0, 0)));
    open_enemy_picker(ui, p, 0, 0);
    EXPECT_STREQ(choose_picker_kind(ui, p, full, 0, bounds, 1000), enemy_count_full_message);
    EXPECT_EQ(full.enemies.size(), 255u);
}

TEST(EnemyPicker, DrawsEveryRowWithTheHighlightAndAFrame) {
    Document doc = fixture::load_document(fixture::make_map(2, 2, 1));
    Canvas back(doc.view.screen_width, doc.view.screen_height);
    back.clear(7);
    Interaction ui;
    EnemyPicker p;
    open_enemy_picker(ui, p, 0, 0);
    move_picker_highlight(p, 1);
    move_picker_highlight(p, 1);
    move_picker_highlight(p, 1);  // kind 3, ROBOT
    KindMarks marks{};
    marks[9] = true;
    draw_enemy_picker(doc.graphics, doc.view, back, p, marks);

    const EnemyPickerLayout l = enemy_picker_layout(doc.view.map_view_width, doc.view.map_view_height);
    for (int kind = 0; kind < enemy_kind_count; ++kind) {
        const std::string row = enemy_picker_row_text(kind, marks[size_t(kind)]);
        const uint8_t base = kind == 3 ? 0x82 : 0x93;  // 0x80 stands for 0x93
        for (size_t c = 0; c < row.size(); ++c) {
            const int x = l.left + int(c) * 8, y = l.top + kind * picker_row_pitch;
            ASSERT_TRUE(fixture::cell_shows_glyph(back, unsigned(glyph_of(row[c])), x, y, base)) << kind << " " << c;
            // Below the glyph the row's cell goes on with the fill glyph.
            for (int r = 8; r < picker_row_pitch; ++r)
                for (int i = 0; i < 8; ++i)
                    ASSERT_EQ(back.at(x + i, y + r), uint8_t(base + fixture::glyph_pixel(44, i, r & 7)));
        }
    }
    EXPECT_EQ(back.at(l.left - 2, l.top - 2), 255);
    EXPECT_EQ(back.at(l.left + l.width + 1, l.top + l.height + 1), 255);
    EXPECT_EQ(back.at(l.left - 1, l.top), 0);
    EXPECT_EQ(back.at(l.left - 3, l.top), 7) << "nothing outside the frame";
    for (int y = 0; y < back.height; ++y)
        for (int x = 480; x < back.width; ++x) ASSERT_EQ(back.at(x, y), 7);
}
