/*
 * Draws small fixture maps with render_map and render_level and compares the canvas pixel by pixel
 * with values computed from the fixture's art. A typical test renders a reference picture, adds a
 * block or an object, renders again, then uses expect_overlay for the squares that should change
 * and expect_same_elsewhere for the rest. The reference must share the size, theme, camera and
 * view settings of the picture under test, or the ground itself would differ. The last tests check
 * that a level drawn in strips equals one drawn in a single view.
 */
#include "editor/core/draw/render.h"

#include "editor/core/draw/level_image.h"

#include <gtest/gtest.h>

#include "tests/support/editor_fixtures.h"

namespace {

using fixture::resource_pixel;

// A 2 x 2-screen map without objects on screen, so that each test adds only
// what it looks at.
Document quiet_doc(uint8_t width = 2, uint8_t height = 2, uint8_t theme = 1) {
    Document doc = fixture::load_document(fixture::make_map(width, height, theme));
    doc.view.objects_shown = 0;
    return doc;
}

Canvas render(const Document& doc) {
    Canvas back(doc.view.screen_width, doc.view.screen_height);
    render_map(doc.map, doc.graphics, doc.view, back);
    return back;
}

// The same view without enemy labels and objects: the reference they are drawn over.
Canvas render_without_objects(const Document& doc) {
    View bare = doc.view;
    bare.objects_shown = 0;
    Canvas back(bare.screen_width, bare.screen_height);
    render_map(doc.map, doc.graphics, bare, back);
    return back;
}

// The expected ground pixel of the fixture's metatile m, quadrant k.
uint8_t ground_pixel(unsigned m, int k, int x, int y) {
    // A metatile word holds the pattern number in its low 11 bits and the flips in bits 0x800
    // (left to right) and 0x1000 (top to bottom). Theme patterns are counted from 0xBC: word 0x8BE
    // is pattern 0xBE - 0xBC = 2, mirrored.
    const uint16_t word = fixture::metatile_word(m, k);
    const bool h = (word & 0x800) != 0, v = (word & 0x1000) != 0;
    return fixture::theme_pixel(unsigned(word & 0x7FF) - 0xBC, h ? 7 - x : x, v ? 7 - y : y);
}

// Checks a 16 x 16 square at (sx, sy): where a quadrant pattern pixel is not 0
// it shows that pixel plus add (pattern as stored, flipped as asked), elsewhere
// the reference picture.
void expect_overlay(const Canvas& got, const Canvas& ref, int sx, int sy, const uint16_t q[4], uint8_t add,
                    bool hflip = false, bool vflip = false) {
    // Quadrants run top left, top right, bottom left, bottom right. The flips turn the pixels
    // inside a pattern but do not move the patterns, so for a mirrored square the caller must list
    // q with its columns or rows already swapped. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int px = sx + (k & 1) * 8 + x, py = sy + (k >> 1) * 8 + y;
                const uint8_t v = resource_pixel(q[k], hflip ? 7 - x : x, vflip ? 7 - y : y);
                // Value 0 is see-through and takes no offset, so a hidden block shows the ground,
                // not 0x40, in its gaps.
                const uint8_t want = v ? uint8_t(v + add) : ref.at(px, py);
                ASSERT_EQ(got.at(px, py), want) << "quadrant " << k << " pixel " << x << "," << y;
            }
}

// Every pixel outside the listed squares (view columns/rows) equals the reference.
void expect_same_elsewhere(const Canvas& got, const Canvas& ref, std::vector<std::pair<int, int>> squares) {
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            bool listed = false;
            // A listed square is skipped, not checked, so pair this with expect_overlay where its
            // contents matter. An entry off the view, such as column -1, matches no pixel and has
            // no effect.
            for (auto& s : squares) listed = listed || (x / 16 == s.first && y / 16 == s.second);
            if (!listed) {
                ASSERT_EQ(got.at(x, y), ref.at(x, y)) << x << "," << y;
            }
        }
}

TEST(RenderGround, ThemePatternsWithTheirFlips) {
    Document doc = quiet_doc();
    doc.view.camera_x = 3;
    doc.view.camera_y = 2;
    const Canvas back = render(doc);
    for (auto [c, r] : {std::pair{0, 0}, {7, 3}, {29, 25}}) {
        const unsigned m = unsigned(doc.map.file.tiles[doc.map.square_index(3 + c, 2 + r)]);
        for (int k = 0; k < 4; ++k)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(back.at(c * 16 + (k & 1) * 8 + x, r * 16 + (k >> 1) * 8 + y), ground_pixel(m, k, x, y))
                        << "square " << c << "," << r << " quadrant " << k;
    }
}

TEST(RenderGround, NarrowMapLeavesTheRestOfTheViewBlank) {
    Document doc = quiet_doc(1, 3);
    const Canvas back = render(doc);
    EXPECT_TRUE(fixture::area_is(back, 320, 0, 320, 480, 0));
    EXPECT_EQ(back.at(319, 0), ground_pixel(19, 1, 7, 0));
}

TEST(RenderGround, ShortMapStopsAtItsLastRow) {
    Document doc = quiet_doc(2, 1);  // 14 rows
    doc.view.set_screen_size(640, 400);
    const Canvas back = render(doc);
    EXPECT_TRUE(fixture::area_is(back, 0, 224, 640, 176, 0));
    EXPECT_TRUE(fixture::area_is(back, 480, 0, 160, 400, 0));  // the view is 480 wide
}

TEST(RenderGround, PatternNumbersOutsideTheThemeLeaveTheBackground) {
    Document doc = quiet_doc();
    // Metatile 0 (square 0): 0xBC and 0x220 lie just outside the theme's
    // patterns, 0xBD and 0x21F are its first and last.
    const uint16_t words[4] = {0x0BC, 0x1A20, 0x0BD, 0x121F};
    // Flip bits do not count in the range test: 0x1A20 is 0x220 with both flips, 0x121F is 0x21F
    // upside down. The first two words fill the top half of the square, which must stay 0.
    for (int k = 0; k < 4; ++k) doc.graphics.theme.metatiles[size_t(k)] = words[k];
    const Canvas back = render(doc);
    EXPECT_TRUE(fixture::area_is(back, 0, 0, 16, 8, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(back.at(x, 8 + y), fixture::theme_pixel(1, x, y));
            EXPECT_EQ(back.at(8 + x, 8 + y), fixture::theme_pixel(355, x, 7 - y));
        }
}

TEST(RenderGround, ForestThemeRemapsPixelValues) {
    // Indexed by the pixel value before the change, as ground_pixel gives it: 2 becomes 11 and 9
    // becomes 7, while 0 and 1 stay. Several values fall together, such as 5, 12, 13 and 15 on 1.
    static const uint8_t forest[16] = {0, 1, 11, 12, 13, 1, 10, 9, 13, 7, 14, 2, 1, 1, 8, 1};
    Document doc = quiet_doc(1, 1, 9);
    ASSERT_EQ(doc.map.theme_field(), 9);
    const Canvas back = render(doc);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(back.at((k & 1) * 8 + x, (k >> 1) * 8 + y), forest[ground_pixel(0, k, x, y)]);
}

// One block type and the picture it should give: q lists resource patterns in expect_overlay's
// quadrant order, and add is the offset for pixels other than 0, which is 0x40 for hidden blocks
// (type bit 0x20).
struct BlockCase {
    const char* what;
    uint8_t type;
    uint8_t d1;
    uint16_t q[4];
    uint8_t add;
};

TEST(RenderBlocks, PicturesByTypeOverTheGround) {
    // The vanishing block picks each quadrant's pattern from the direction bits in d1 (1 up, 2
    // right, 4 down, 8 left), looking only at the two sides that quadrant touches. With 0x09, left
    // and up, the top left takes the corner 0x82, the top right the upper edge 0x7C, the bottom
    // left the left edge 0x7F, and the bottom right stays plain 0x79. Type bit 0x40 changes
    // nothing, so 0xC0 draws as 0x80.
    const BlockCase cases[] = {
        {"rock", 0x80, 0, {0x12, 0x14, 0x13, 0x15}, 0},
        {"prize", 0x81, 3, {0x1B, 0x1D, 0x1C, 0x1E}, 0},
        {"ice", 0x82, 0, {0x2F, 0x31, 0x30, 0x32}, 0},
        {"ghost", 0x83, 1, {0x38, 0x3A, 0x39, 0x3B}, 0},
        {"iron", 0x85, 0, {0x4C, 0x4E, 0x4D, 0x4F}, 0},
        {"rubber", 0x86, 0, {0x60, 0x62, 0x61, 0x63}, 0},
        {"shifting", 0x87, 0, {0x68, 0x6A, 0x69, 0x6B}, 0},
        {"mushroom", 0x89, 0, {0x6C, 0x6E, 0x6D, 0x6F}, 0},
        {"lift", 0x8B, 0, {0xB1, 0xB3, 0xB2, 0xB4}, 0},
        {"drill without heads", 0x8C, 0, {0x4C, 0x4E, 0x4D, 0x4F}, 0},
        {"hidden rock", 0xA0, 0, {0x12, 0x14, 0x13, 0x15}, 0x40},
        {"hidden lift", 0xAB, 0, {0xB1, 0xB3, 0xB2, 0xB4}, 0x40},
        {"bit 6 ignored", 0xC0, 0, {0x12, 0x14, 0x13, 0x15}, 0},
        {"vanishing, no directions", 0x8A, 0x00, {0x76, 0x78, 0x77, 0x79}, 0},
        {"vanishing up", 0x8A, 0x01, {0x7A, 0x7C, 0x77, 0x79}, 0},
        {"vanishing right", 0x8A, 0x02, {0x76, 0x80, 0x77, 0x81}, 0},
        {"vanishing down", 0x8A, 0x04, {0x76, 0x78, 0x7B, 0x7D}, 0},
        {"vanishing left", 0x8A, 0x08, {0x7E, 0x78, 0x7F, 0x79}, 0},
        {"vanishing all", 0x8A, 0x0F, {0x82, 0x84, 0x83, 0x85}, 0},
        {"vanishing left and up, hidden", 0xAA, 0x09, {0x82, 0x7C, 0x7F, 0x79}, 0x40},
    };
    const Canvas ref = render(quiet_doc());
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = quiet_doc();
        fixture::put_block(doc, 2, 3, c.type, c.d1);
        const Canvas back = render(doc);
        expect_overlay(back, ref, 32, 48, c.q, c.add);
        expect_same_elsewhere(back, ref, {{2, 3}});
    }
}

TEST(RenderBlocks, BlocksWithoutPictureDrawNothing) {
    const Canvas ref = render(quiet_doc());
    // The d1 of 0x0F sets the four direction bits, so a type that read them as a drill does would
    // show heads. 0x90 is not in this list because its square can be inverted, which has its own
    // test.
    for (int type : {0x88, 0x8D, 0x8E, 0x8F, 0x91, 0x9F, 0x00}) {
        Document doc = quiet_doc();
        fixture::put_block(doc, 2, 3, uint8_t(type), 0x0F);
        EXPECT_EQ(render(doc).pixels, ref.pixels) << int(type);
    }
}

TEST(RenderBlocks, BlockViewZeroHidesBlocksAndAttachments) {
    Document doc = quiet_doc();
    doc.view.block_view = 0;
    const Canvas ref = render(doc);
    fixture::put_block(doc, 2, 3, 0x80);
    fixture::put_block(doc, 5, 5, 0x8C, 0x0F);
    fixture::put_block(doc, 8, 8, 0x90, 3);
    EXPECT_EQ(render(doc).pixels, ref.pixels);
}

TEST(RenderBlocks, CollisionBlockInvertedOnlyInBlockView2) {
    for (int type : {0x90, 0xB0}) {
        Document doc = quiet_doc();
        const Canvas ref = render(doc);
        fixture::put_block(doc, 4, 1, uint8_t(type), 2);
        doc.view.block_view = 1;
        EXPECT_EQ(render(doc).pixels, ref.pixels) << "block view 1";
        doc.view.block_view = 2;
        const Canvas back = render(doc);
        // Inversion adds 0x40 to the whole square, pixels of value 0 included, unlike an overlay.
        // The hidden type 0xB0 gets the same 0x40 once, not twice.
        for (int y = 16; y < 32; ++y)
            for (int x = 64; x < 80; ++x) ASSERT_EQ(back.at(x, y), uint8_t(ref.at(x, y) + 0x40)) << x << "," << y;
        expect_same_elsewhere(back, ref, {{4, 1}});
    }
}

TEST(RenderAttachments, TelepadThrowsItsMirroredRightHalf) {
    // The half is drawn in the square right of the telepad, also when the
    // telepad itself lies left of the view; hidden, it is drawn 0x40 higher.
    struct Case {
        const char* what;
        uint16_t camera_x;
        int col, row;  // the telepad's square in the level
        uint8_t type;
        int sx, sy;  // the half's square in the view, in pixels
        uint8_t add;
    } cases[] = {
        {"in view", 0, 3, 2, 0x84, 64, 32, 0},
        {"hidden", 0, 3, 2, 0xA4, 64, 32, 0x40},
        {"left of the view", 1, 0, 4, 0x84, 0, 64, 0},
    };
    // The patterns stand in their mirrored places, 0x46 and 0x47 on the left, and expect_overlay
    // flips the pixels inside them.
    const uint16_t half[4] = {0x46, 0x44, 0x47, 0x45};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = quiet_doc();
        doc.view.camera_x = c.camera_x;
        const Canvas ref = render(doc);
        fixture::put_block(doc, c.col, c.row, c.type);
        const Canvas back = render(doc);
        expect_overlay(back, ref, c.sx, c.sy, half, c.add, true);
        // For the telepad left of the view this is 0 - 1 = -1: that entry matches nothing, and
        // only the half's square in view column 0 may differ.
        const int view_col = c.col - c.camera_x;
        expect_same_elsewhere(back, ref, {{view_col, c.row}, {view_col + 1, c.row}});
    }
}

TEST(RenderAttachments, NothingIsThrownPastTheGrid) {
    // A telepad in the last column throws nothing into the next row's first
    // square; drills at the grid's corners throw only into the grid.
    struct Block {
        int x, y;
        uint8_t type, d1;
    };
    struct Case {
        const char* what;
        uint8_t width, height;
        std::vector<Block> blocks;
        std::vector<std::pair<int, int>> changed;
    } cases[] = {
        {"telepad in the last column", 1, 2, {{19, 2, 0x84, 0}}, {{19, 2}}},
        {"drills at the corners", 1, 1, {{0, 0, 0x8C, 0x0F}, {19, 13, 0x8C, 0x0F}},
         {{0, 0}, {1, 0}, {0, 1}, {19, 13}, {18, 13}, {19, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = quiet_doc(c.width, c.height);
        const Canvas ref = render(doc);
        for (const Block& b : c.blocks) fixture::put_block(doc, b.x, b.y, b.type, b.d1);
        // These maps end at column 20 of a 30-column view, so a picture thrown past the grid would
        // show and fail here, as would one wrapped to square (0, 3). Of the corner drills' eight
        // heads, four lie in the grid.
        expect_same_elsewhere(render(doc), ref, c.changed);
    }
}

TEST(RenderAttachments, DrillHeadsInEveryDirection) {
    const Canvas ref = render(quiet_doc());
    for (int type : {0x8C, 0xAC}) {
        const uint8_t add = type == 0xAC ? 0x40 : 0;
        Document doc = quiet_doc();
        fixture::put_block(doc, 5, 5, uint8_t(type), 0x0F);
        const Canvas back = render(doc);
        // Left is the right head mirrored: its columns are swapped here and its pixels flipped by
        // expect_overlay. Down comes from up in the same way, with rows swapped and a vertical
        // flip. The heads of a hidden drill take the 0x40 too.
        const uint16_t right[4] = {0xA1, 0xA3, 0xA2, 0xA4}, left[4] = {0xA3, 0xA1, 0xA4, 0xA2};
        const uint16_t up[4] = {0x8D, 0x8F, 0x8E, 0x90}, down[4] = {0x8E, 0x90, 0x8D, 0x8F};
        const uint16_t iron[4] = {0x4C, 0x4E, 0x4D, 0x4F};
        expect_overlay(back, ref, 80, 80, iron, add);
        expect_overlay(back, ref, 96, 80, right, add);
        expect_overlay(back, ref, 64, 80, left, add, true);
        expect_overlay(back, ref, 80, 64, up, add);
        expect_overlay(back, ref, 80, 96, down, add, false, true);
        expect_same_elsewhere(back, ref, {{5, 5}, {6, 5}, {4, 5}, {5, 4}, {5, 6}});
    }
}

TEST(RenderAttachments, DrillHeadsFollowEachDirectionBit) {
    const Canvas ref = render(quiet_doc());
    struct Case {
        uint8_t d1;
        int col, row;
    } cases[] = {{0x01, 5, 4}, {0x02, 6, 5}, {0x04, 5, 6}, {0x08, 4, 5}};
    for (const Case& c : cases) {
        Document doc = quiet_doc();
        fixture::put_block(doc, 5, 5, 0x8C, c.d1);
        expect_same_elsewhere(render(doc), ref, {{5, 5}, {c.col, c.row}});
    }
}

TEST(RenderAttachments, DrillWithoutDirectionsLooksLikeIron) {
    Document drill = quiet_doc(), iron = quiet_doc();
    fixture::put_block(drill, 5, 5, 0x8C, 0);
    fixture::put_block(iron, 5, 5, 0x85, 0);
    EXPECT_EQ(render(drill).pixels, render(iron).pixels);
}

struct HoloCase {
    const char* what;
    int square;  // the fixture's tile of square i is i, its attribute i mod 8
    uint8_t type;
    uint8_t d1;
    uint16_t q[4];
};

TEST(RenderHolographic, IconsByAttributeAndCollisionShape) {
    // The block decides before the tile's attribute does. Square 4 has an icon by attribute, yet a
    // ghost or collision value 0 or 6 blanks it; square 3 has none, yet collision value 4 gives it
    // the icon of attribute 4. A rock leaves the attribute's icon in place.
    const HoloCase cases[] = {
        {"attribute 4", 4, 0, 0, {0, 8, 9, 4}},
        {"attribute 5", 5, 0, 0, {5, 0, 6, 7}},
        {"attribute 6", 6, 0, 0, {1, 2, 3, 4}},
        {"attribute 7", 7, 0, 0, {10, 11, 12, 13}},
        {"attribute 3", 3, 0, 0, {0, 0, 0, 0}},
        {"rock keeps the attribute", 4, 0x80, 0, {0, 8, 9, 4}},
        {"ghost is blank", 4, 0x83, 0, {0, 0, 0, 0}},
        {"hidden is blank", 7, 0xA0, 0, {0, 0, 0, 0}},
        {"collision 1", 7, 0x90, 1, {5, 0, 6, 7}},
        {"collision 5", 7, 0x90, 5, {5, 0, 6, 7}},
        {"collision 2", 7, 0x90, 2, {0, 8, 9, 4}},
        {"collision 4", 3, 0x90, 4, {0, 8, 9, 4}},
        {"collision 3", 4, 0x90, 3, {1, 2, 3, 4}},
        {"collision 0", 4, 0x90, 0, {0, 0, 0, 0}},
        {"collision 6", 4, 0x90, 6, {0, 0, 0, 0}},
    };
    for (const HoloCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = quiet_doc();
        doc.view.holographic = 1;
        // Keeps the block's own picture off the icon; the icon is still chosen by the block's type
        // and d1.
        doc.view.block_view = 0;
        fixture::put_block(doc, c.square, 0, c.type, c.d1);
        const Canvas back = render(doc);
        // Icons are opaque: a pixel of value 0 gives 0x80 instead of letting the ground through,
        // so no reference picture is needed.
        for (int k = 0; k < 4; ++k)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(back.at(c.square * 16 + (k & 1) * 8 + x, (k >> 1) * 8 + y),
                              uint8_t(0x80 + resource_pixel(c.q[k], x, y)));
    }
}

TEST(RenderHolographic, BlocksDrawOverTheIcons) {
    Document doc = quiet_doc();
    doc.view.holographic = 1;
    const Canvas ref = render(doc);
    fixture::put_block(doc, 4, 0, 0x90, 2);
    const Canvas back = render(doc);
    // Attribute-4 icon, inverted by block view 2.
    EXPECT_EQ(back.at(64 + 8, 0), uint8_t(0x80 + resource_pixel(8, 0, 0) + 0x40));
    expect_same_elsewhere(back, ref, {{4, 0}});
}

// Start x 5 puts that object's corner at 5 - 11 = -6, and end x 0 puts the corners of the end
// object's parts at -8 and -6. An object whose corner lies left of the level is not drawn, not
// even in part.
Document doc_with_enemies(std::vector<fixture::Enemy> enemies) {
    MapFile map = fixture::make_map(2, 2, 1);
    map.enemies = fixture::enemy_section(enemies);
    map.start_x = 5;  // objects out of sight, so only labels show
    map.end_x = 0;
    map.end_y = 0;
    return fixture::load_document(map);
}

TEST(RenderObjects, LabelLeftOfTheViewShowsFromItsThirdCharacter) {
    Document doc = doc_with_enemies({{0, 0, 40}});  // "FIRE DEMON"
    doc.view.camera_x = 1;
    const Canvas ref = render_without_objects(doc);
    const Canvas back = render(doc);
    // The camera moves the label to view x -16, so character i stands at 8i - 16: the space (4) at
    // 16, the N (9) at 56, and the ten characters end at 64. Glyphs are numbered from A = 0.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'R' - 'A', 0, 40, 0x81));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'E' - 'A', 8, 40, 0x81));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 44, 16, 40, 0x81));  // the space
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'N' - 'A', 56, 40, 0x81));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 40 || y >= 48 || x >= 64) {
                ASSERT_EQ(back.at(x, y), ref.at(x, y)) << x << "," << y;
            }
}

TEST(RenderObjects, EnemiesWithoutNamesDrawNothing) {
    Document doc = doc_with_enemies({{2, 32, 32}, {21, 64, 64}, {37, 96, 96}, {255, 128, 128}});
    EXPECT_EQ(render(doc).pixels, render_without_objects(doc).pixels);
}

TEST(RenderObjects, EarlierRecordsDrawOverLaterOnes) {
    Document doc = doc_with_enemies({{3, 100, 60}, {15, 100, 60}});  // ROBOT over UFO
    const Canvas back = render(doc);
    // UFO would cover the first three cells of ROBOT, so these cells show the order: where labels
    // overlap, the first record has to be painted last.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'R' - 'A', 100, 60, 0x81));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'O' - 'A', 108, 60, 0x81));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'B' - 'A', 116, 60, 0x81));
}

TEST(RenderObjects, LabelsFollowTheCameraAndClipToTheView) {
    Document doc = doc_with_enemies({{15, 200, 100}, {15, 470, 300}, {15, 100, 476}});
    doc.view.camera_x = 2;
    doc.view.camera_y = 1;
    const Canvas back = render(doc);
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'U' - 'A', 168, 84, 0x81));
    // 470 - 32 = 438: "UFO" needs cells to 462, inside; 476 - 16 = 460 is inside too.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'O' - 'A', 454, 284, 0x81));
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'U' - 'A', 68, 460, 0x81));
    Document edge = doc_with_enemies({{15, 470, 100}});
    const Canvas e = render(edge), ref = render_without_objects(edge);
    EXPECT_TRUE(fixture::cell_shows_glyph(e, 'U' - 'A', 470, 100, 0x81));
    // U fills x 470 to 477, but F would need 478 to 485 and the view ends at 480. Pixel 478
    // therefore keeps the ground, and 480 already belongs to the side panel.
    EXPECT_EQ(e.at(478, 100), ref.at(478, 100));  // "F" would cross the view's right edge
    EXPECT_EQ(e.at(480, 100), 0);
}

TEST(RenderObjects, NothingWrapsIntoTheViewOfAVeryWideLevel) {
    // 206 screens: the camera can stand at column 4090, level x 65440. An
    // enemy at x 100 lies 65340 pixels left of the view; taken modulo 65536
    // that distance would put its label at view x 196. The end object at
    // x 0 has its lower part's corner 8 pixels left of the level; taken as
    // an unsigned 16-bit value that corner is x 65528, inside this view.
    MapFile map = fixture::make_map(206, 1, 1);
    map.enemies = fixture::enemy_section({{15, 100, 40}, {3, 65500, 80}});
    // The start object's corner is 5 - 11 = -6; in 16 bits that is 65530, which would be view x
    // 90, rows 8 to 39, where the loop below demands the reference.
    map.start_x = 5;
    map.start_y = 40;
    map.end_x = 0;
    map.end_y = 0;
    Document doc = fixture::load_document(map);
    ASSERT_EQ(doc.map.columns(), 4120);
    doc.view.camera_x = 4090;
    const Canvas back = render(doc), ref = render_without_objects(doc);
    // "ROBOT" at level x 65500 is in view at 60; "UFO" is nowhere in it.
    EXPECT_TRUE(fixture::cell_shows_glyph(back, 'R' - 'A', 60, 80, 0x81));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 80 || y >= 88 || x < 60 || x >= 100) {
                ASSERT_EQ(back.at(x, y), ref.at(x, y)) << x << "," << y;
            }
}

TEST(RenderObjects, StartObjectCornerIsUnsigned) {
    struct Case {
        uint16_t start_x;
        bool drawn;
    } cases[] = {{5, false}, {10, false}, {11, true}, {40, true}};
    // The corner lies 11 pixels left of start_x and 32 above start_y. At 10 it is -1 and the
    // object disappears entirely; at 11 it is 0 and the object is drawn whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_x);
        MapFile map = fixture::make_map(2, 2, 1);
        map.start_x = c.start_x;
        map.start_y = 40;
        map.end_x = 0;
        map.end_y = 0;
        Document doc = fixture::load_document(map);
        const Canvas back = render(doc), ref = render_without_objects(doc);
        if (!c.drawn) {
            EXPECT_EQ(back.pixels, ref.pixels);
            continue;
        }
        const int cx = c.start_x - 11;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) {
                const uint8_t v = fixture::start_art_pixel(x, y);
                ASSERT_EQ(back.at(cx + x, 8 + y), v ? uint8_t(0x90 + v) : ref.at(cx + x, 8 + y)) << x << "," << y;
            }
    }
}

TEST(RenderObjects, EndObjectTwoParts) {
    MapFile map = fixture::make_map(2, 2, 1);
    map.start_x = 5;
    map.end_x = 58;
    map.end_y = 76;
    Document doc = fixture::load_document(map);
    doc.view.camera_x = 1;  // level x 16 is view x 0
    doc.view.camera_y = 1;
    const Canvas back = render(doc), ref = render_without_objects(doc);
    // The lower part has its level corner at (end_x - 8, end_y); the camera takes 16 off both,
    // giving view (34, 60). The upper part, at (end_x - 6, end_y - 32), covers view rows 28 to 59,
    // so the parts meet without overlapping. Their pixels are used as stored, without the start
    // object's 0x90.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int px = 58 - 8 - 16 + x, py = 76 - 16 + y;
            const uint8_t v = fixture::end_art1_pixel(x, y);
            ASSERT_EQ(back.at(px, py), v ? v : ref.at(px, py));
        }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) {
            const int px = 58 - 6 - 16 + x, py = 76 - 32 - 16 + y;
            const uint8_t v = fixture::end_art2_pixel(x, y);
            ASSERT_EQ(back.at(px, py), v ? v : ref.at(px, py));
        }
}

TEST(RenderObjects, ObjectsPartlyOutOfTheViewAreCutAtItsEdge) {
    MapFile map = fixture::make_map(2, 2, 1);
    map.start_x = 60;  // corner x 49
    map.start_y = 40;
    map.end_x = 0;
    map.end_y = 0;
    Document doc = fixture::load_document(map);
    doc.view.camera_x = 3;  // view starts at level x 48
    const Canvas back = render(doc);
    // Corner 49 - 48 is view x 1. The expected value has no case for 0, so the fixture's art must
    // be other than 0 at (0, 1) and (15, 1).
    EXPECT_EQ(back.at(1, 8 + 1), uint8_t(0x90 + fixture::start_art_pixel(0, 1)));
    doc.view.camera_x = 4;  // level x 64: the first 15 columns are off the view
    const Canvas cut = render(doc);
    EXPECT_EQ(cut.at(0, 8 + 1), uint8_t(0x90 + fixture::start_art_pixel(15, 1)));
}

TEST(RenderObjects, HiddenObjectsLeaveBlocksAndTiles) {
    MapFile map = fixture::make_map(2, 2, 1);
    map.enemies = fixture::enemy_section({{0, 32, 32}});
    Document doc = fixture::load_document(map);
    fixture::put_block(doc, 1, 1, 0x80);
    doc.view.objects_shown = 0;
    Document plain = quiet_doc();
    fixture::put_block(plain, 1, 1, 0x80);
    EXPECT_EQ(render(doc).pixels, render(plain).pixels);
}

TEST(Render, OnlyTheMapViewIsDrawn) {
    MapFile map = fixture::make_map(4, 4, 1);
    map.enemies = fixture::enemy_section({{0, 470, 20}});
    map.start_x = 490;
    map.start_y = 300;
    Document doc = fixture::load_document(map);
    Canvas back(640, 480);
    // On a blank canvas a stray 0 written into the side panel would go unseen, hence the 7. The
    // label (x 470 to 549), the start object (479 to 502) and the 80-column ground would all cross
    // x 480 if nothing stopped them.
    back.clear(7);
    render_map(doc.map, doc.graphics, doc.view, back);
    EXPECT_TRUE(fixture::area_is(back, 480, 0, 160, 480, 7));
}

}  // namespace

namespace {

TEST(RenderLevel, StripsMatchOneViewOfTheWholeLevel) {
    // 20 screens: 400 columns, so the picture is drawn in two strips that meet
    // at column 256 (level x 4096); the label and the objects cross that edge.
    MapFile map = fixture::make_map(20, 1, 1);
    // FIRE DEMON at 4090 runs to 4169 and crosses the seam, while ROBOT at 6395 has 5 pixels left
    // before the level's end and so tests the right edge of the last strip.
    map.enemies = fixture::enemy_section({{11, 4096 - 60, 100}, {0, 4090, 140}, {3, 6395, 50}});
    map.start_x = 4096 + 5;
    map.start_y = 200;
    map.end_x = 4096 - 10;
    map.end_y = 60;
    Document doc = fixture::load_document(map);
    // The telepad in column 255 throws its half into the second strip, and the drill in column 256
    // throws its left head back into the first, so a strip has to draw the attachments of blocks
    // just beyond its edge.
    fixture::put_block(doc, 255, 3, 0x84);
    fixture::put_block(doc, 256, 6, 0x8C, 0x0F);
    const Canvas level = render_level(doc.map, doc.graphics, doc.view);
    ASSERT_EQ(level.width, 6400);
    ASSERT_EQ(level.height, 224);
    EXPECT_EQ(doc.view.map_view_width, 480);  // the document's view is given back
    EXPECT_EQ(doc.view.camera_x, 0);

    Document whole = doc;
    // The reference is one view as large as the level, with the 160 pixels of the side panel added
    // to the screen width only. 6400 still fits 16 bits, so a single render_map call can draw it.
    whole.view.map_view_width = 6400;
    whole.view.map_view_height = 224;
    whole.view.screen_width = 6400 + 160;
    whole.view.screen_height = 224;
    Canvas one(6400, 224);
    render_map(whole.map, whole.graphics, whole.view, one);
    EXPECT_EQ(level.pixels, one.pixels);
}

TEST(RenderLevel, LevelsWiderThanA16BitViewAreDrawnToTheirEnd) {
    Document doc = fixture::load_document(fixture::make_map(232, 1, 1));  // 4640 columns, 74240 pixels
    doc.view.objects_shown = 0;
    const Canvas level = render_level(doc.map, doc.graphics, doc.view);
    ASSERT_EQ(level.width, 74240);
    // The last square begins at x 4639 x 16 = 74224, beyond 65535; kept in 16 bits it would land
    // at 8688. Checking this corner shows that the strips run on past that limit.
    const int c = 4639, r = 13;
    const unsigned m = unsigned(doc.map.file.tiles[doc.map.square_index(c, r)]);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(level.at(c * 16 + (k & 1) * 8 + x, r * 16 + (k >> 1) * 8 + y), ground_pixel(m, k, x, y));
}

}  // namespace
