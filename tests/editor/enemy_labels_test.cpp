// Enemy labels on the map view: the boxes and the hit test agree pixel for
// pixel with what the renderer draws; the outline, the F7 markers and the
// camera that brings an enemy into view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/core/model/enemy_kinds.h"
#include "editor/core/tools/enemies/enemy_labels.h"
#include "editor/core/draw/render.h"
#include "tests/support/enemy_fixtures.h"
#include "tests/support/editor_fixtures.h"

namespace {

using fixture::enemy;
using fixture::list_of;

LabelView view_at(int camera_x, int camera_y, int width = 480, int height = 480) {
    LabelView v;
    v.camera_x = camera_x;
    v.camera_y = camera_y;
    v.width = width;
    v.height = height;
    return v;
}

std::vector<fixture::Enemy> fixture_enemies(const std::vector<Enemy>& enemies) {
    std::vector<fixture::Enemy> out;
    for (const Enemy& e : enemies) out.push_back({e.kind, e.x, e.y});
    return out;
}

// The map view as render_map draws it for these enemies, with the start and
// end objects out of sight.
Canvas rendered(const std::vector<Enemy>& enemies, int camera_x, int camera_y) {
    MapFile map = fixture::make_map(3, 3, 1);
    map.enemies = fixture::enemy_section(fixture_enemies(enemies));
    map.start_x = 5;
    map.end_x = 0;
    map.end_y = 0;
    Document doc = fixture::load_document(map);
    doc.view.camera_x = uint16_t(camera_x);
    doc.view.camera_y = uint16_t(camera_y);
    Canvas back(doc.view.screen_width, doc.view.screen_height);
    render_map(doc.map, doc.graphics, doc.view, back);
    return back;
}

int glyph_of(char c) { return c == ' ' ? 44 : c - 'A'; }

}  // namespace

TEST(EnemyLabels, KindNamesAreTheRenderersNames) {
    for (unsigned kind = 0; kind < 256; ++kind) EXPECT_STREQ(enemy_kind_name(kind), enemy_name(kind)) << kind;
}

TEST(EnemyLabels, BoxesFromTheNameOrTheSmallBox) {
    const PixelBox fire = enemy_label_box(enemy(0, 40, 50));  // "FIRE DEMON"
    EXPECT_EQ(fire.x, 40);
    EXPECT_EQ(fire.y, 50);
    EXPECT_EQ(fire.w, 80);
    EXPECT_EQ(fire.h, 8);
    for (int kind : {2, 21, 37, 255}) {
        const uint8_t nameless = uint8_t(kind);
        EXPECT_FALSE(enemy_has_label(nameless));
        const PixelBox b = enemy_label_box(enemy(nameless, 7, 9));
        EXPECT_EQ(b.x, 7);
        EXPECT_EQ(b.y, 9);
        EXPECT_EQ(b.w, nameless_box_size);
        EXPECT_EQ(b.h, nameless_box_size);
    }
    const PixelBox on_view = box_on_view(fire, 2, 1);
    EXPECT_EQ(on_view.x, 40 - 32);
    EXPECT_EQ(on_view.y, 50 - 16);
}

// Every pixel of the view: where the hit test names an enemy, the renderer
// drew that enemy's character there; everywhere else no label shows.
TEST(EnemyLabels, HitTestAgreesWithTheRendererPixelForPixel) {
    const std::vector<Enemy> enemies = {
        enemy(3, 116, 76),   // ROBOT, over
        enemy(15, 116, 76),  // UFO, under ROBOT
        enemy(9, 130, 80),   // CRAB, under ROBOT where they overlap, cells not aligned
        enemy(15, 492, 40),  // UFO at view x 476: its first cell crosses the edge
        enemy(9, 464, 40),   // CRAB below it, wholly drawn, shows there
        enemy(0, 10, 200),   // FIRE DEMON at view x -6: first cell clipped
        enemy(13, 200, 491), // DRAGON at view y 475: clipped at the bottom
        enemy(13, 200, 12),  // DRAGON at view y -4: clipped at the top
        enemy(2, 300, 300),  // no name: no label, never hit
        enemy(40, 300, 300), // past the table likewise
        enemy(4, 300, 300),  // ARMADILLO, the only label there
    };
    const int cx = 1, cy = 1;
    const Canvas back = rendered(enemies, cx, cy);
    const Canvas ref = rendered({}, cx, cy);
    const LabelView view = view_at(cx, cy);
    int hits = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) {
            const int i = enemy_label_at(enemies, view, x, y);
            if (i < 0) {
                ASSERT_EQ(back.at(x, y), ref.at(x, y)) << x << "," << y;
                continue;
            }
            ++hits;
            const PixelBox b = box_on_view(enemy_label_box(enemies[size_t(i)]), cx, cy);
            const char c = enemy_kind_name(enemies[size_t(i)].kind)[(x - b.x) / 8];
            const uint8_t want = uint8_t(0x81 + fixture::glyph_pixel(unsigned(glyph_of(c)), (x - b.x) % 8, y - b.y));
            ASSERT_EQ(back.at(x, y), want) << x << "," << y << " enemy " << i;
        }
    EXPECT_GT(hits, 0);
    // The cases the table sets up, by name.
    EXPECT_EQ(enemy_label_at(enemies, view, 101, 61), 0) << "ROBOT over UFO";
    EXPECT_EQ(enemy_label_at(enemies, view, 142, 66), 2) << "CRAB past ROBOT's end";
    EXPECT_EQ(enemy_label_at(enemies, view, 477, 25), 4) << "UFO's clipped cell shows CRAB";
    EXPECT_EQ(enemy_label_at(enemies, view, 1, 185), -1) << "FIRE DEMON's clipped first cell";
    EXPECT_EQ(enemy_label_at(enemies, view, 3, 185), 5);
    EXPECT_EQ(enemy_label_at(enemies, view, 185, 476), -1);
    EXPECT_EQ(enemy_label_at(enemies, view, 285, 285), 10) << "nameless enemies are not hit";
}

TEST(EnemyLabels, OutlineOnePixelOutsideTheBoxClippedToTheView) {
    Canvas back(640, 480);
    const LabelView view = view_at(1, 0);
    draw_enemy_outline(back, enemy_label_box(enemy(15, 116, 40)), view);  // UFO: view (100, 40), 24 x 8
    for (int x = 99; x <= 124; ++x) {
        EXPECT_EQ(back.at(x, 39), 255) << x;
        EXPECT_EQ(back.at(x, 48), 255) << x;
    }
    for (int y = 39; y <= 48; ++y) {
        EXPECT_EQ(back.at(99, y), 255) << y;
        EXPECT_EQ(back.at(124, y), 255) << y;
    }
    EXPECT_TRUE(fixture::area_is(back, 100, 40, 24, 8, 0)) << "the label itself is not covered";
    int white = 0;
    for (uint8_t p : back.pixels) white += p == 255;
    EXPECT_EQ(white, 2 * 26 + 2 * 8);

    // At the view's right edge: nothing on the side panel.
    Canvas edge(640, 480);
    draw_enemy_outline(edge, enemy_label_box(enemy(11, 470, 100)), view_at(0, 0));
    EXPECT_EQ(edge.at(469, 99), 255);
    EXPECT_EQ(edge.at(479, 99), 255);
    for (int y = 0; y < 480; ++y)
        for (int x = 480; x < 640; ++x) ASSERT_EQ(edge.at(x, y), 0) << x << "," << y;

    // A nameless kind: the small box at its position.
    Canvas small(640, 480);
    draw_enemy_outline(small, enemy_label_box(enemy(2, 50, 60)), view_at(0, 0));
    EXPECT_EQ(small.at(49, 59), 255);
    EXPECT_EQ(small.at(58, 68), 255);
    EXPECT_TRUE(fixture::area_is(small, 50, 60, 8, 8, 0));
}

TEST(EnemyLabels, MarkersHoldTheKindInHexAboveThePosition) {
    const Enemy e = enemy(0x2A, 100, 50);
    const PixelBox b = enemy_marker_box(e);
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y + b.h, 50) << "its lower edge touches the position";
    EXPECT_EQ(b.w, 18);
    EXPECT_EQ(b.h, 10);
    int tx = 0, ty = 0;
    enemy_marker_text_at(e, tx, ty);
    EXPECT_EQ(tx, 101);
    EXPECT_EQ(ty, 41);
    char text[3];
    enemy_marker_text(e, text);
    EXPECT_STREQ(text, "2A");
    enemy_marker_text(enemy(0xF0, 0, 0), text);
    EXPECT_STREQ(text, "F0");
    enemy_marker_text(enemy(2, 0, 0), text);
    EXPECT_STREQ(text, "02");
}

struct CameraCase {
    const char* what;
    Enemy e;
    int columns, rows;
    int camera_x, camera_y;
    int want_x, want_y;
};

TEST(EnemyLabels, CameraBringsTheEnemyIntoView) {
    // A 480 x 480 view: 30 x 30 squares.
    const CameraCase cases[] = {
        {"already in view", enemy(15, 200, 200), 100, 100, 5, 5, 5, 5},
        {"right of the view: least move", enemy(15, 800, 100), 100, 100, 0, 0, 22, 0},
        {"the whole label", enemy(11, 440, 100), 100, 100, 0, 0, 6, 0},  // 136 wide: to x 575
        {"left and above", enemy(15, 40, 20), 100, 100, 10, 10, 2, 1},
        {"below", enemy(15, 40, 1000), 100, 100, 2, 0, 2, 33},
        {"past the last camera column", enemy(15, 1580, 0), 100, 100, 0, 0, 70, 0},
        {"map narrower than the view", enemy(15, 300, 100), 20, 14, 0, 0, 0, 0},
        {"in the extra rows", enemy(2, 16, 14 * 16 + 20), 20, 14, 0, 0, 0, 0},
        {"nameless: its small box", enemy(2, 487, 10), 100, 100, 0, 0, 1, 0},
    };
    for (const CameraCase& c : cases) {
        int cx = c.camera_x, cy = c.camera_y;
        camera_to_show(c.e, c.columns, c.rows, view_at(c.camera_x, c.camera_y), cx, cy);
        EXPECT_EQ(cx, c.want_x) << c.what;
        EXPECT_EQ(cy, c.want_y) << c.what;
    }
}
