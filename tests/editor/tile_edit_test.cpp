/*
 * Holds tile keys down over a chosen square for one frame of a whole editor session, then checks
 * the tile, the block on it, the undo count and the pauses that the test platform recorded. The
 * keys fall into two groups: plus acts by itself, while the others shown here form a chain in
 * which the first key held wins. Both groups can act in the same frame. Blocks and the block view
 * are set on the document before it is moved into the session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/core/tools/tiles/tile_edit.h"
#include "tests/support/editor_session.h"

namespace {

// Returns a reference into the session's map, so the tests use it both to set a tile up and to
// read the result.
uint8_t& tile(Session& s, int x, int y) { return s.doc.map.file.tiles[s.doc.map.square_index(x, y)]; }

TEST(TileEdit, ArithmeticWraps) {
    // Plus and minus step by 1, asterisk and slash by 16, all in eight bits: 250 + 16 = 266
    // becomes 10, and 5 - 16 = -11 becomes 245.
    struct Case {
        Key key;
        uint8_t before, after;
    } cases[] = {
        {Key::PlusPad, 255, 0}, {Key::Equals, 3, 4},  {Key::MinusPad, 0, 255}, {Key::Minus, 9, 8},
        {Key::SlashPad, 5, 245}, {Key::Slash, 20, 4}, {Key::Asterisk, 250, 10},
    };
    for (const Case& c : cases) {
        Session s(make_test_document(1, 1));
        tile(s, 4, 5) = c.before;
        s.frame(Session::at_square(4, 5).keys({c.key}));
        EXPECT_EQ(tile(s, 4, 5), c.after) << "key " << int(c.key) << " on " << int(c.before);
        EXPECT_EQ(undo_steps(s.doc.history), 1);
        EXPECT_EQ(s.platform.count("pause 125"), 1) << "every tile key is throttled";
    }
}

TEST(TileEdit, PlusOnAShownBlockChangesTheBlockAndStillPushes) {
    Document doc = make_test_document(1, 1);
    put_block(doc, 1, 1, {0x80});
    doc.map.file.tiles[doc.map.square_index(1, 1)] = 50;
    Session s(std::move(doc));
    // Steps on one square coalesce, so the newest entry is made to belong to another square; that
    // way the count of 2 proves that changing the block pushed an entry of its own.
    s.frame(Session::at_square(0, 0).keys({Key::PlusPad}));  // newest entry for another square
    s.frame(Session::at_square(1, 1).keys({Key::PlusPad}));
    EXPECT_EQ(tile(s, 1, 1), 50);
    EXPECT_EQ(block_of(s.doc, 1, 1)[0], 0x81);
    EXPECT_EQ(undo_steps(s.doc.history), 2);
}

// One key on one square that may hold a block: what happens to the tile, the
// block and the history. Delete acts on the block when one is shown there;
// Asterisk and Slash act on the tile whatever the square holds.
TEST(TileEdit, OneKeyOnASquareWithOrWithoutABlock) {
    struct Case {
        const char* what;
        Key key;
        uint8_t block_view;
        uint8_t tile_before;
        uint8_t block_before[5];
        uint8_t tile_after;
        uint8_t block_after[5];
        int undo_steps;
    } cases[] = {
        {"asterisk ignores a block", Key::Asterisk, 2, 0, {0x83, 1, 0, 0, 0}, 16, {0x83, 1, 0, 0, 0}, 1},
        {"delete with blocks hidden clears the tile, keeps the block", Key::Del, 0, 33, {0x85, 0, 0, 0, 0}, 0,
         {0x85, 0, 0, 0, 0}, 1},
        {"delete on a shown block deletes it (undoable), keeps the tile", Key::DelPad, 2, 33, {0xA3, 1, 2, 3, 4}, 33,
         {0, 0, 0, 0, 0}, 1},
        {"delete on tile 0 pushes nothing", Key::Del, 2, 0, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = make_test_document(1, 1);
        std::copy(c.block_before, c.block_before + 5, doc.map.block_at(doc.map.square_index(2, 2)));
        doc.map.file.tiles[doc.map.square_index(2, 2)] = c.tile_before;
        // The view decides what Delete acts on: with 0 the blocks are hidden and the tile is
        // cleared, with 2 the block is shown and is deleted instead.
        doc.view.block_view = c.block_view;
        Session s(std::move(doc));
        s.frame(Session::at_square(2, 2).keys({c.key}));
        EXPECT_EQ(tile(s, 2, 2), c.tile_after);
        EXPECT_EQ(std::vector<uint8_t>(block_of(s.doc, 2, 2), block_of(s.doc, 2, 2) + 5),
                  std::vector<uint8_t>(c.block_after, c.block_after + 5));
        EXPECT_EQ(undo_steps(s.doc.history), c.undo_steps);
        EXPECT_EQ(s.platform.count("pause 125"), 1) << "the chain throttles even when nothing changed";
    }
}

TEST(TileEdit, PasteRightAfterStartPastesZero) {
    Session s(make_test_document(1, 1));
    // Nothing has been copied yet, so the paste writes 0; the tile starts at 77 to make that
    // visible.
    tile(s, 3, 3) = 77;
    s.frame(Session::at_square(3, 3).keys({Key::P}));
    EXPECT_EQ(tile(s, 3, 3), 0);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.tap(Key::P);
    EXPECT_EQ(undo_steps(s.doc.history), 1) << "pasting an equal tile pushes nothing";
}

TEST(TileEdit, CopyMovePaste) {
    Session s(make_test_document(1, 1));
    tile(s, 1, 1) = 0x42;
    s.frame(Session::at_square(1, 1).keys({Key::C}));
    EXPECT_EQ(s.doc.input.tile_brush.copied, 0x42);
    EXPECT_EQ(s.platform.count("pause 125"), 0) << "copy is not throttled";
    s.frame(Session::at_square(6, 4).keys({Key::P}));
    EXPECT_EQ(tile(s, 6, 4), 0x42);
    // The one step is the paste; copying leaves the history alone.
    EXPECT_EQ(undo_steps(s.doc.history), 1);
}

TEST(TileEdit, OnlyTheFirstChainKeyActs) {
    Session s(make_test_document(1, 1));
    tile(s, 1, 1) = 10;
    s.doc.input.tile_brush.copied = 99;
    // Minus comes first in the chain, so 10 becomes 9. Had asterisk or P acted as well, the result
    // would be off by 16 or be 99.
    s.frame(Session::at_square(1, 1).keys({Key::Minus, Key::Asterisk, Key::P, Key::U}));
    EXPECT_EQ(tile(s, 1, 1), 9);
    EXPECT_EQ(s.platform.count("pause 125"), 1);
    // If U came first it would undo the minus and leave 10, so 99 shows that the paste won.
    s.frame(Session::at_square(1, 1).keys({Key::P, Key::U}));
    EXPECT_EQ(tile(s, 1, 1), 99) << "P comes before U in the chain";
}

TEST(TileEdit, PlusAndAChainKeyBothAct) {
    Session s(make_test_document(1, 1));
    tile(s, 1, 1) = 10;
    s.frame(Session::at_square(1, 1).keys({Key::PlusPad, Key::Asterisk}));
    // 10 + 1 from plus and + 16 from asterisk make 27. Each of the two keys brings its own pause,
    // though they share one undo step.
    EXPECT_EQ(tile(s, 1, 1), 27);
    EXPECT_EQ(undo_steps(s.doc.history), 1) << "both steps coalesce on one square";
    EXPECT_EQ(s.platform.count("pause 125"), 2);
}

}  // namespace
