/*
 * Tests the editing of one block's properties, held in a five-byte entry: the type with its flags,
 * then four bytes whose meaning depends on the type. Most tests call the functions directly with
 * tables of entries: step_block_property changes the property a selector points at,
 * wrap_property_selector keeps that selector within the type's rows, and property_rows gives the
 * text and numbers of the panel. The last two tests drive the same steps with keys through a
 * Session, where the block view decides whether a key reaches the block or the tile.
 */
#include <gtest/gtest.h>

#include <array>

#include "editor/core/tools/blocks/block_props.h"
#include "tests/support/editor_session.h"

namespace {

using Entry = std::array<uint8_t, 5>;

// The entry is taken by value because step_block_property writes into the array it is given; the
// tables stay as they are. View 2 is the default since collision blocks have their panel rows only
// there.
Entry step(Entry e, int selector, bool up, uint8_t view = 2) {
    step_block_property(e.data(), selector, up, view);
    return e;
}

std::string name_of(const Entry& e, uint8_t view = 2) {
    // Some types have no rows at all, so the list must be tested before its first row is read.
    auto rows = property_rows(e.data(), view);
    return rows.empty() ? "" : rows[0].text;
}

struct TypeStep {
    Entry before;
    bool up;
    uint8_t view;
    Entry after;
};

// Selector 0 is the type. Bit 0x80 marks a block and 0x20 a hidden one, and the cycle runs through
// types 0 to 7, 9 to 12 and, in view 2, collision (0x10). Hidden blocks stay hidden as they cycle,
// except on reaching collision: 0xA0 minus gives 0x90. A new type starts with its data cleared,
// but a ghost gets DELAY 1.
TEST(BlockProps, TypeCycling) {
    const TypeStep cases[] = {
        {{0x87, 0, 0, 0, 0}, true, 2, {0x89, 0, 0, 0, 0}},     // SHIFTING -> MUSHROOM (8 skipped)
        {{0x89, 0, 0, 0, 0}, false, 2, {0x87, 0, 0, 0, 0}},    // MUSHROOM -> SHIFTING
        {{0x82, 5, 6, 7, 8}, true, 2, {0x83, 1, 0, 0, 0}},     // ICE -> GHOST with DELAY 1
        {{0x80, 0, 0, 0, 0}, false, 1, {0x8C, 0, 0, 0, 0}},    // ROCK -> DRILL
        {{0x80, 0, 0, 0, 0}, false, 2, {0x90, 0, 0, 0, 0}},    // ROCK -> COLLISION
        {{0xA0, 0, 0, 0, 0}, false, 1, {0xAC, 0, 0, 0, 0}},    // hidden ROCK -> hidden DRILL
        {{0xA0, 0, 0, 0, 0}, false, 2, {0x90, 0, 0, 0, 0}},    // hidden ROCK -> visible COLLISION
        {{0x90, 3, 0, 0, 0}, true, 0, {0x80, 0, 0, 0, 0}},     // COLLISION -> ROCK, every view
        {{0x90, 3, 0, 0, 0}, true, 1, {0x80, 0, 0, 0, 0}},
        {{0x90, 3, 0, 0, 0}, true, 2, {0x80, 0, 0, 0, 0}},
        {{0x90, 3, 0, 0, 0}, false, 2, {0x8C, 0, 0, 0, 0}},    // COLLISION -> DRILL
        {{0x8C, 9, 0, 0, 0}, true, 2, {0x90, 0, 0, 0, 0}},     // DRILL -> COLLISION in view 2
        {{0xAC, 9, 0, 0, 0}, true, 1, {0xA0, 0, 0, 0, 0}},     // hidden DRILL -> hidden ROCK
        {{0x84, 9, 9, 9, 9}, false, 2, {0x83, 1, 0, 0, 0}},    // TELEPAD -> GHOST with DELAY 1
        {{0x85, 0, 0, 0, 0}, false, 2, {0x84, 0, 0, 0, 0}},    // IRON -> TELEPAD
        {{0x88, 1, 2, 3, 4}, true, 2, {0x88, 1, 2, 3, 4}},     // type 8 never changes
        {{0x8D, 1, 2, 3, 4}, false, 2, {0x8D, 1, 2, 3, 4}},    // nor 13 to 15
        {{0xCF, 1, 2, 3, 4}, true, 2, {0xCF, 1, 2, 3, 4}},
    };
    for (const TypeStep& c : cases) {
        EXPECT_EQ(step(c.before, 0, c.up, c.view), c.after)
            << "type " << std::hex << int(c.before[0]) << (c.up ? " plus" : " minus") << " view " << int(c.view);
    }
}

TEST(BlockProps, CyclingForwardVisitsEveryNamedTypeOnce) {
    for (uint8_t view : {uint8_t(1), uint8_t(2)}) {
        Entry e{0x80, 0, 0, 0, 0};
        std::vector<std::string> seen;
        do {
            seen.push_back(name_of(e, 2));
            // The limit of 20 ends the loop if a faulty cycle never comes back to ROCK BLOCK.
            e = step(e, 0, true, view);
        } while (e[0] != 0x80 && seen.size() < 20);
        // Types 0 to 7 and 9 to 12 make 12 names; view 2 adds the collision block.
        EXPECT_EQ(seen.size(), view == 2 ? 13u : 12u);
        EXPECT_EQ(seen.back(), view == 2 ? "COLLISION BLOCK" : "DRILL BLOCK");
        // And backward returns the same way.
        for (size_t i = seen.size(); i-- > 0;) {
            // The loop above ended on rock again, so the first step back must give the last name
            // seen, and the final one rock.
            e = step(e, 0, false, view);
            EXPECT_EQ(name_of(e, 2), seen[i]);
        }
    }
}

struct ValueStep {
    const char* what;
    Entry before;
    int selector;
    bool up;
    Entry after;
};

// In a ghost, byte 1 is the delay, bytes 2 and 3 the show time with the low byte first, and byte 4
// the hide time. In a telepad, byte 1 is the map, byte 2 the y position and bytes 3 and 4 the x
// position, low byte first. So selector 3 changes x in the last two bytes, and selector 4 changes
// y in byte 2.
TEST(BlockProps, PropertySteps) {
    // Each number wraps within its own range: show time at 0x07FF, x at 0x01FF, the prize at 14,
    // and the delay from 255 to 1 because stepping skips 0. A prize shares its byte with the
    // disguised bit 0x10, which must survive: 0x1E plus one is 0x10. Yes/no properties flip
    // whichever key is used, so 0x0F with bit 1 flipped gives 0x0E.
    const ValueStep cases[] = {
        {"delay 255 + 1", {0x83, 255, 0, 0, 0}, 2, true, {0x83, 1, 0, 0, 0}},
        {"delay 1 - 1", {0x83, 1, 0, 0, 0}, 2, false, {0x83, 255, 0, 0, 0}},
        {"show time 0x00FF + 1", {0x83, 1, 0xFF, 0x00, 0}, 3, true, {0x83, 1, 0x00, 0x01, 0}},
        {"show time 0x07FF + 1", {0x83, 1, 0xFF, 0x07, 0}, 3, true, {0x83, 1, 0x00, 0x00, 0}},
        {"show time 0 - 1", {0x83, 1, 0x00, 0x00, 0}, 3, false, {0x83, 1, 0xFF, 0x07, 0}},
        {"hide time", {0x83, 1, 0, 0, 255}, 4, true, {0x83, 1, 0, 0, 0}},
        {"x pos 0x01FF + 1", {0x84, 0, 0, 0xFF, 0x01}, 3, true, {0x84, 0, 0, 0x00, 0x00}},
        {"x pos 0 - 1", {0x84, 0, 0, 0x00, 0x00}, 3, false, {0x84, 0, 0, 0xFF, 0x01}},
        {"warp map", {0x84, 0, 0, 0, 0}, 2, false, {0x84, 255, 0, 0, 0}},
        {"y pos", {0x84, 0, 7, 0, 0}, 4, true, {0x84, 0, 8, 0, 0}},
        {"prize 14 + 1 keeps disguised", {0x81, 0x1E, 0, 0, 0}, 3, true, {0x81, 0x10, 0, 0, 0}},
        {"prize 0 - 1", {0x81, 0x10, 0, 0, 0}, 3, false, {0x81, 0x1E, 0, 0, 0}},
        {"disguised", {0x81, 0x03, 0, 0, 0}, 2, false, {0x81, 0x13, 0, 0, 0}},
        {"hidden flips both ways", {0x85, 0, 0, 0, 0}, 1, false, {0xA5, 0, 0, 0, 0}},
        {"hidden off", {0xA2, 0, 0, 0, 0}, 1, true, {0x82, 0, 0, 0, 0}},
        {"L cannon", {0x8A, 0, 0, 0, 0}, 2, true, {0x8A, 8, 0, 0, 0}},
        {"U drill", {0x8C, 0x0F, 0, 0, 0}, 5, true, {0x8C, 0x0E, 0, 0, 0}},
        {"collision shape up", {0x90, 3, 0, 0, 0}, 1, true, {0x90, 0, 0, 0, 0}},
        {"collision shape down", {0x90, 0, 0, 0, 0}, 1, false, {0x90, 3, 0, 0, 0}},
        {"collision selector 2 does nothing", {0x90, 1, 0, 0, 0}, 2, true, {0x90, 1, 0, 0, 0}},
        {"rock selector 2 does nothing", {0x80, 0, 0, 0, 0}, 2, true, {0x80, 0, 0, 0, 0}},
    };
    for (const ValueStep& c : cases) EXPECT_EQ(step(c.before, c.selector, c.up), c.after) << c.what;
}

// The selector is the index of a panel row. Past the last row it returns to 0, and below 0 it goes
// to the last, so -1 becomes 5 on a drill with its six rows. The hidden bit makes no difference to
// the count.
TEST(BlockProps, SelectorWrap) {
    struct Case {
        uint8_t type;
        int8_t before, after;
    } cases[] = {
        {0x80, 2, 0}, {0x80, -1, 1}, {0xA0, 1, 1}, {0x81, 4, 0}, {0x81, -1, 3}, {0x83, 5, 0},
        {0x84, -1, 4}, {0x8A, 6, 0}, {0x8C, -1, 5}, {0x90, 2, 0}, {0xB0, -1, 1},
        {0x00, 7, 7},   // empty squares leave the selector alone
        {0x88, -3, -3}, {0x8E, 9, 9},
    };
    for (const Case& c : cases) {
        // The function changes the selector in place, so it works on a copy of the table's value.
        int8_t sel = c.before;
        wrap_property_selector(sel, c.type);
        EXPECT_EQ(sel, c.after) << "type " << std::hex << int(c.type) << " selector " << std::dec << int(c.before);
    }
}

TEST(BlockProps, PanelRows) {
    // The show time is stored low byte first: 0x34 and 0x02 read as 0x0234.
    const Entry ghost{0x83, 0x10, 0x34, 0x02, 0x05};
    auto rows = property_rows(ghost.data(), 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, "GHOST BLOCK");
    EXPECT_EQ(rows[1].text, "NO");
    EXPECT_EQ(rows[3].label, "SHOW TIME");
    EXPECT_TRUE(rows[3].is_number);
    EXPECT_EQ(rows[3].number, 0x0234);
    EXPECT_EQ(rows[4].number, 5);

    // The rows do not follow the bytes: X POS comes from the last two, 0x22 and 0x01, and stands
    // before Y POS from byte 2.
    const Entry telepad{0xA4, 0x0A, 0x33, 0x22, 0x01};
    rows = property_rows(telepad.data(), 2);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].text, "YES");
    EXPECT_EQ(rows[2].number, 0x0A);
    EXPECT_EQ(rows[3].number, 0x0122);
    EXPECT_EQ(rows[4].label, "Y POS");
    EXPECT_EQ(rows[4].number, 0x33);

    // 0x1E holds two properties: bit 0x10 is disguised, and the low four bits, 14, choose the last
    // prize.
    const Entry prize{0x81, 0x1E, 0, 0, 0};
    rows = property_rows(prize.data(), 2);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].text, "YES");
    EXPECT_EQ(rows[3].text, "10 DIAMONDS");

    // 0x05 is bits 4 and 1. Bit 1 belongs to the last row and bit 2, which is clear, to the row
    // before it.
    const Entry drill{0x8C, 0x05, 0, 0, 0};
    rows = property_rows(drill.data(), 2);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].label, "U DRILL");
    EXPECT_EQ(rows[5].text, "YES");
    EXPECT_EQ(rows[4].text, "NO");

    const Entry collision{0x90, 2, 0, 0, 0};
    EXPECT_TRUE(property_rows(collision.data(), 1).empty()) << "no collision panel outside view 2";
    rows = property_rows(collision.data(), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "COLLISION BLOCK");
    EXPECT_EQ(rows[1].text, "UPWARD SLOPE");

    // An empty square and the types without a name give no panel, in line with the steps and the
    // selector, which leave them alone.
    for (uint8_t t : {uint8_t(0x00), uint8_t(0x88), uint8_t(0x8D), uint8_t(0x8F)}) {
        const Entry e{t, 0, 0, 0, 0};
        EXPECT_TRUE(property_rows(e.data(), 2).empty()) << std::hex << int(t);
    }
}

// The keys: braces move the selector, Plus and Minus act on the block when it
// is shown, and U takes the change back.
TEST(BlockProps, KeysOnABlock) {
    // A drill has the most rows, which makes the later move to a rock block, with only two, force
    // a wrap. The tile 7 under it shows that Plus and U leave the tile alone.
    Document doc = make_test_document(1, 1);
    put_block(doc, 2, 2, {0x8C});
    doc.map.file.tiles[doc.map.square_index(2, 2)] = 7;
    Session s(std::move(doc));
    s.frame(Session::at_square(2, 2).keys({Key::OpenBrace}));
    EXPECT_EQ(s.doc.input.blocks.property_selector, 5) << "open brace from 0 wraps to U DRILL";
    // The pointer stays on the square of the last frame, so the key acts on (2, 2). Selector 5 is
    // the U DRILL bit, 0x01.
    s.tap(Key::PlusPad);
    EXPECT_EQ(block_of(s.doc, 2, 2)[1], 0x01);
    EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(2, 2)], 7);
    EXPECT_EQ(undo_steps(s.doc.history), 1);
    s.tap(Key::U);
    EXPECT_EQ(block_of(s.doc, 2, 2)[1], 0x00) << "the property change is undone";
    EXPECT_EQ(s.doc.map.file.tiles[s.doc.map.square_index(2, 2)], 7);

    // Moving to a rock block wraps the selector to 0 in that frame.
    put_block(s.doc, 3, 2, {0x80});
    // Selector 5 is past a rock block's last row, 1, and so returns to 0.
    s.frame(Session::at_square(3, 2));
    EXPECT_EQ(s.doc.input.blocks.property_selector, 0);
}

TEST(BlockProps, BlockViewDecidesBetweenTileAndBlock) {
    Document doc = make_test_document(1, 1);
    put_block(doc, 0, 0, {0x90, 1});
    Session s(std::move(doc));
    s.doc.view.block_view = 0;
    s.frame(Session::at_square(0, 0).keys({Key::Equals}));
    EXPECT_EQ(s.doc.map.file.tiles[0], 1) << "view 0: Plus changes the tile";
    EXPECT_EQ(block_of(s.doc, 0, 0)[0], 0x90);
    // The same key on the same square now reaches the block instead of the tile. The collision
    // block has no panel rows in this view, yet its type still steps on to rock.
    s.doc.view.block_view = 1;
    s.tap(Key::Equals);
    EXPECT_EQ(s.doc.map.file.tiles[0], 1);
    EXPECT_EQ(block_of(s.doc, 0, 0)[0], 0x80) << "view 1: a collision block still cycles";
}

}  // namespace
