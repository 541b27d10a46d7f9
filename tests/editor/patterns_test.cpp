/*
 * Checks the drawing of 8 x 8 patterns, of 16 x 16 pictures made from four of them, and of the
 * cursor outline. The tests clear a canvas to a known value, draw, then compare pixels both inside
 * and around the target, so a stray write shows as well as a missing one. Flip, transparency and
 * clipping tests share a synthetic pattern whose pixels can be computed from their position; the
 * picture test uses fixture graphics instead.
 */
#include "editor/core/draw/patterns.h"

#include <gtest/gtest.h>

#include "tests/support/editor_fixtures.h"

namespace {

// A pattern whose 64 pixels are all different modulo 16 in each row.
std::vector<uint8_t> numbered_pattern() {
    // Two pixels share a byte, the left one in the high nibble, and a row takes four bytes. Pixels
    // 2 and 3 of row 1 have values 5 and 6, so byte 5 is 0x56. The step of 3 per row makes a
    // vertical flip visible too.
    std::vector<uint8_t> p(32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2)
            p[size_t(y * 4 + x / 2)] = uint8_t((((x + y * 3) % 16) << 4) | ((x + 1 + y * 3) % 16));
    return p;
}
uint8_t numbered_pixel(int x, int y) { return uint8_t((x + y * 3) % 16); }

struct FlipCase {
    bool h;
    bool v;
};

TEST(Patterns, FlipsMirrorEachAxis) {
    const auto pattern = numbered_pattern();
    const FlipCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v);
        Canvas canvas(20, 20);
        // 200 lies outside the 16 to 31 that the rule can produce, so an undrawn pixel cannot pass
        // for a drawn one.
        canvas.clear(200);
        draw_pattern(canvas, pattern.data(), 4, 6, c.h, c.v, identity_rule(16));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(canvas.at(4 + x, 6 + y), 16 + numbered_pixel(c.h ? 7 - x : x, c.v ? 7 - y : y));
        EXPECT_TRUE(fixture::area_is(canvas, 0, 0, 20, 6, 200));  // nothing outside the 8 x 8 cell
        EXPECT_TRUE(fixture::area_is(canvas, 12, 6, 8, 8, 200));
    }
}

TEST(Patterns, BothFlipsPutTheLastPixelTopLeft) {
    auto pattern = numbered_pattern();
    // The byte was 0xBC. Now only its low nibble holds 11, so reading the nibbles in the wrong
    // order would give 0.
    pattern[31] = 0x0B;  // last pixel of the last row: value 11
    Canvas canvas(8, 8);
    draw_pattern(canvas, pattern.data(), 0, 0, true, true, identity_rule());
    EXPECT_EQ(canvas.at(0, 0), 11);
}

TEST(Patterns, TransparentZeroKeepsWhatIsUnder) {
    const auto pattern = numbered_pattern();
    Canvas canvas(8, 8);
    canvas.clear(77);
    // The pattern has value 0 at (0,0), (7,3), (4,4) and (1,5); just these four must still show
    // 77.
    draw_pattern(canvas, pattern.data(), 0, 0, false, false, identity_rule(0x40, true));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = numbered_pixel(x, y);
            EXPECT_EQ(canvas.at(x, y), v == 0 ? 77 : 0x40 + v) << x << "," << y;
        }
}

TEST(Patterns, PixelsOffTheCanvasAreDropped) {
    const auto pattern = numbered_pattern();
    Canvas canvas(10, 10);
    canvas.clear(1);
    // Columns 4 to 7 land on canvas columns 0 to 3, and rows 0 to 3 on canvas rows 6 to 9; the
    // rest falls off the left and bottom edges.
    draw_pattern(canvas, pattern.data(), -4, 6, false, false, identity_rule(32));
    EXPECT_EQ(canvas.at(0, 6), 32 + numbered_pixel(4, 0));
    EXPECT_EQ(canvas.at(3, 9), 32 + numbered_pixel(7, 3));
    EXPECT_EQ(canvas.at(4, 6), 1);
}

TEST(Patterns, PictureDrawsFourOpaqueQuadrants) {
    Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    const uint16_t q[4] = {3, 40, 0, 182};
    Canvas canvas(40, 40);
    canvas.clear(250);
    draw_picture(doc.graphics, canvas, q, 10, 12);
    // Bit 0 of k picks the right column and bit 1 the lower row, so the order is top left, top
    // right, bottom left, bottom right.
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(canvas.at(10 + (k & 1) * 8 + x, 12 + (k >> 1) * 8 + y), fixture::resource_pixel(q[k], x, y))
                    << "quadrant " << k;
    EXPECT_TRUE(fixture::area_is(canvas, 26, 12, 14, 16, 250));
    EXPECT_TRUE(fixture::area_is(canvas, 10, 28, 16, 12, 250));
}

// The 60 edge pixels of a 16 x 16 square, without the four corners.
bool on_outline(int i, int j) {
    const bool edge = i == 0 || i == 15 || j == 0 || j == 15;
    const bool corner = (i == 0 || i == 15) && (j == 0 || j == 15);
    return edge && !corner;
}

// The outline is the value underneath plus 64, kept to a byte: 200 + 64 = 264 wraps to 8, and 192
// + 64 wraps to 0. With holographic set it is 255 whatever lies underneath.
struct CursorCase {
    const char* what;
    uint8_t under;
    uint8_t holographic;
    uint8_t outline;
};

TEST(Patterns, CursorOutlineInvertsTheMapUnderIt) {
    const CursorCase cases[] = {
        {"theme colour", 5, 0, 69},
        {"enemy label", 129, 0, 193},
        {"label top", 144, 0, 208},
        {"wraps", 200, 0, 8},
        {"wraps to transparent", 192, 0, 0},
        {"holographic", 5, 1, 255},
        {"holographic over anything", 192, 1, 255},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
        doc.view.holographic = c.holographic;
        doc.view.camera_x = 2;
        doc.view.camera_y = 1;
        doc.view.cursor_x = 5;
        doc.view.cursor_y = 4;
        Canvas back(480, 480);
        back.clear(c.under);
        Canvas sprite(16, 16);
        // A leftover 99 would show that the corners or the inside were not reset to 0.
        sprite.clear(99);
        build_cursor_sprite(doc.view, back, sprite);
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) EXPECT_EQ(sprite.at(i, j), on_outline(i, j) ? c.outline : 0) << i << "," << j;
    }
}

TEST(Patterns, CursorOutlineTakesThePixelsOfItsOwnSquare) {
    Document doc = fixture::load_document(fixture::make_map(1, 1, 1));
    doc.view.camera_x = 1;
    doc.view.cursor_x = 3;  // two squares right of the camera: x 32 to 47
    doc.view.cursor_y = 0;
    Canvas back(480, 480);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) back.set(x, y, uint8_t(x + y * 3));
    Canvas sprite(16, 16);
    build_cursor_sprite(doc.view, back, sprite);
    // Sprite pixel (1, 0) comes from map view pixel (32 + 1, 0), which holds 33. Likewise (15, 7)
    // reads (47, 7), which holds 47 + 7 * 3 = 68 and gives 132.
    EXPECT_EQ(sprite.at(1, 0), uint8_t(33 + 64));
    EXPECT_EQ(sprite.at(15, 7), uint8_t(47 + 21 + 64));
    EXPECT_EQ(sprite.at(0, 0), 0);
    EXPECT_EQ(sprite.at(15, 15), 0);
    EXPECT_EQ(sprite.at(7, 7), 0);
}

}  // namespace
