#include <gtest/gtest.h>

#include "editor/core/undo.h"
#include "tests/support/editor_session.h"

namespace {

TEST(Undo, EmptyHistoryDoesNothing) {
    Document doc = make_test_document(1, 1);
    doc.tiles[3] = 9;
    EXPECT_FALSE(undo_pop(doc));
    EXPECT_EQ(doc.undo_count, 0);
    EXPECT_EQ(doc.tiles[3], 9);
}

TEST(Undo, HundredAndOneEditsKeepTheLastHundred) {
    Document doc = make_test_document(1, 1);
    for (uint16_t i = 0; i < 101; ++i) {
        undo_push(doc, i, uint8_t(i + 1));  // square i held i + 1 before its edit
        doc.tiles[i] = 0xEE;
    }
    EXPECT_EQ(doc.undo_count, 100);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(undo_pop(doc));
    EXPECT_EQ(doc.undo_count, 0);
    EXPECT_FALSE(undo_pop(doc));
    EXPECT_EQ(doc.tiles[0], 0xEE) << "the first edit fell out of the history";
    for (int i = 1; i < 101; ++i) EXPECT_EQ(doc.tiles[size_t(i)], i + 1) << "square " << i;
}

TEST(Undo, NewestFirst) {
    Document doc = make_test_document(1, 1);
    undo_push(doc, 7, 1);
    undo_push(doc, 7, 2);
    doc.tiles[7] = 3;
    undo_pop(doc);
    EXPECT_EQ(doc.tiles[7], 2);
    undo_pop(doc);
    EXPECT_EQ(doc.tiles[7], 1);
}

TEST(Undo, CoalescingComparesOnlyTheNewestEntry) {
    Document doc = make_test_document(1, 1);
    undo_push_coalescing(doc, 5, 1);
    undo_push_coalescing(doc, 5, 2);
    EXPECT_EQ(doc.undo_count, 1);
    undo_push_coalescing(doc, 6, 3);
    undo_push_coalescing(doc, 5, 4);
    EXPECT_EQ(doc.undo_count, 3);
}

TEST(Undo, EntryOutsideTheLayoutIsDroppedUntouched) {
    Document doc = make_test_document(1, 1);
    const std::vector<uint8_t> before = doc.tiles;
    undo_push(doc, 60000, 4);
    EXPECT_TRUE(undo_pop(doc));
    EXPECT_EQ(doc.tiles, before);
    EXPECT_EQ(doc.undo_count, 0);
}

// Through the keys: holding Plus on one square, pastes, and undo after save.
TEST(Undo, HeldPlusMakesOneEntryAndOneUndoRestoresIt) {
    Session s(make_test_document(1, 1));
    s.doc.tiles[s.doc.square_index(2, 3)] = 40;
    s.frame(Session::at_square(2, 3));
    s.frames(5, Session::at_square(2, 3).keys({Key::PlusPad}));
    EXPECT_EQ(s.doc.tiles[s.doc.square_index(2, 3)], 45);
    EXPECT_EQ(s.doc.undo_count, 1);
    s.tap(Key::U);
    EXPECT_EQ(s.doc.tiles[s.doc.square_index(2, 3)], 40);
    EXPECT_EQ(s.doc.undo_count, 0);
}

TEST(Undo, PastesNeverCoalesce) {
    Session s(make_test_document(1, 1));
    const size_t sq = s.doc.square_index(1, 1);
    s.doc.tiles[sq] = 10;
    s.doc.clipboard = 20;
    s.frame(Session::at_square(1, 1).keys({Key::P}));
    s.doc.clipboard = 30;
    s.tap(Key::P);
    EXPECT_EQ(s.doc.tiles[sq], 30);
    EXPECT_EQ(s.doc.undo_count, 2);
    s.tap(Key::U);
    s.tap(Key::U);
    EXPECT_EQ(s.doc.tiles[sq], 10);
}

TEST(Undo, RestoresWhereverTheCameraIs) {
    Session s(make_test_document(3, 3));
    const size_t sq = s.doc.square_index(0, 0);
    s.frame(Session::at_square(0, 0).keys({Key::Asterisk}));
    EXPECT_EQ(s.doc.tiles[sq], 16);
    s.frames(10, Input().keys({Key::Right}).mouse(300, 300));
    ASSERT_EQ(s.doc.camera_x, 10);
    s.tap(Key::U);
    EXPECT_EQ(s.doc.tiles[sq], 0);
    EXPECT_EQ(s.doc.camera_x, 10);
}

}  // namespace
