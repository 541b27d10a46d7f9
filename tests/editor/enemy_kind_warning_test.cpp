// Adding an enemy of a kind no enemy of the map has: the level's art_load
// bytes were made for the kinds it had, so the game may lack its graphics.
// The enemy is added all the same and the message line (and standard error)
// says so; a kind the map has already is added without a word.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/model/enemy_list.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "tests/support/editor_session.h"

namespace {

// One press and release, a frame each.
void tap(Session& s, Key k) {
    s.frame(Input().keys({k}));
    s.frame();
}

TEST(EnemyKindWarning, ANewKindIsAddedWithAWarningAKnownOneQuietly) {
    const std::string warning =
        "ENEMY ADDED. NO ENEMY OF THIS KIND WAS ON THE MAP, THE LEVEL MAY NOT LOAD ITS GRAPHICS.";
    const struct {
        int downs;  // the picker's highlight: kind 0 and down from there
        std::string message;
    } cases[] = {{2, ""}, {9, warning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        Document doc = make_test_document(2, 2);
        EnemyList list;
        list.has_header = true;
        list.enemies = {Enemy{2, 7, 0x0044, 0, 0}};
        doc.map.file.enemies = write_enemy_section(list);
        Session s(std::move(doc));
        s.frame(Session::at_square(5, 6));
        tap(s, Key::E);
        ASSERT_TRUE(layer_open(s.doc.interaction, Layer::enemy_picker));
        for (int i = 0; i < c.downs; ++i) tap(s, Key::Down);
        tap(s, Key::Enter);
        Result<EnemyList> after = parse_enemy_section(s.doc.map.file.enemies);
        ASSERT_TRUE(bool(after));
        ASSERT_EQ(after.value().enemies.size(), 2u);
        EXPECT_EQ(after.value().enemies[1].kind, c.downs);
        EXPECT_EQ(s.doc.message.text, c.message);
    }
}

}  // namespace
