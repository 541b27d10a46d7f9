/*
 * Checks how held keys, modifiers and the previous frame's keys decide which commands fire, and
 * that the help pages agree with the same key table. The first two tests need no editor: they
 * build input snapshots and ask command_fired directly, once against expected answers and once
 * across the key and modifier combinations. The last test runs whole frames through a Session, so
 * it also covers what paging the help does to the drawn picture.
 */
#include "editor/core/input/key_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/core/draw/help.h"
#include "editor/core/input/input.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

struct FireCase {
    const char* what;
    Command command;
    std::vector<Key> held;
    // Only the main key has to be listed to make a press count as old: the Ctrl C row puts C here
    // without Ctrl and still expects no second firing.
    std::vector<Key> held_before;
    bool fires;
};

InputSnapshot holding(const std::vector<Key>& keys) {
    InputSnapshot in;
    for (Key k : keys) in.press(k);
    return in;
}

TEST(KeyTable, ModifiersAndOncePerPress) {
    // Rows use left and right modifiers in turn because either side has to count. Undo and Save
    // with their key already held expect true, so a limit on their repeat rate is not looked for
    // in command_fired; NextHelpPage with PgDn already held expects false.
    const FireCase cases[] = {
        {"plain U", Command::Undo, {Key::U}, {}, true},
        {"plain U with Shift", Command::Undo, {Key::U, Key::LShift}, {}, false},
        {"plain U with right Ctrl", Command::Undo, {Key::U, Key::RCtrl}, {}, false},
        {"Shift U redoes", Command::Redo, {Key::U, Key::RShift}, {}, true},
        {"U alone does not redo", Command::Redo, {Key::U}, {}, false},
        {"Shift Ctrl U does not redo", Command::Redo, {Key::U, Key::LShift, Key::LCtrl}, {}, false},
        {"an any binding ignores Ctrl", Command::Save, {Key::S, Key::LCtrl}, {}, true},
        {"Ctrl takes C from the tile copy", Command::CopyTile, {Key::C, Key::LCtrl}, {}, false},
        {"Shift leaves C to the tile copy", Command::CopyTile, {Key::C, Key::LShift}, {}, true},
        {"Ctrl C copies the region", Command::CopyRegion, {Key::C, Key::RCtrl}, {}, true},
        {"Ctrl C acts once per press", Command::CopyRegion, {Key::C, Key::RCtrl}, {Key::C}, false},
        {"plain C copies no region", Command::CopyRegion, {Key::C}, {}, false},
        {"Ctrl takes P from the tile paste", Command::PasteTile, {Key::P, Key::LCtrl}, {}, false},
        {"a held arrow scrolls", Command::CameraDown, {Key::Down}, {Key::Down}, true},
        {"Ctrl takes the arrows", Command::CameraDown, {Key::Down, Key::LCtrl}, {}, false},
        {"Ctrl arrow steps once per press", Command::StepDown, {Key::Down, Key::LCtrl}, {Key::Down}, false},
        {"Ctrl arrow steps", Command::StepDown, {Key::Down, Key::LCtrl}, {}, true},
        {"with Ctrl an arrow keeps the help open", Command::CloseHelp, {Key::Left, Key::RCtrl}, {}, false},
        {"T opens the picker once per press", Command::TilePicker, {Key::T}, {Key::T}, false},
        {"second binding of a command", Command::TileUp, {Key::Equals}, {}, true},
        {"a held key acts in every frame", Command::Save, {Key::S}, {Key::S}, true},
        {"a throttled key held on", Command::Undo, {Key::U}, {Key::U}, true},
        {"once: first frame of a press", Command::NextHelpPage, {Key::PgDn}, {}, true},
        {"once: key still held", Command::NextHelpPage, {Key::PgDn}, {Key::PgDn}, false},
        {"once: another key was held before", Command::NextHelpPage, {Key::PgDn}, {Key::PgUp}, true},
        {"nothing held", Command::Quit, {}, {Key::Esc}, false},
    };
    for (const FireCase& c : cases) {
        // Declared inside the loop so that each row starts with nothing held before; a key left
        // over from an earlier row would suppress a once-per-press command.
        bool before[key_count] = {};
        for (Key k : c.held_before) before[int(k)] = true;
        EXPECT_EQ(command_fired(c.command, holding(c.held), before), c.fires) << c.what;
    }
}

TEST(KeyTable, EveryCommandHasKeysAndNoKeyIsBoundTwiceWithTheSameModifiers) {
    const CommandEntry* table = command_table();
    for (int i = 0; i < command_count; ++i) {
        EXPECT_GT(table[i].chord_count, 0) << "command " << int(table[i].command);
        // Compares addresses, not contents: the lookup must return this very element. Two entries
        // for one command would fail here too, as the lookup can return only one of them.
        EXPECT_EQ(&command_entry(table[i].command), &table[i]);
    }
    // Every key with every combination of Shift and Ctrl gives at most one
    // command. Closing the help shares the arrows, Enter and Space on purpose.
    const Key shifts[] = {Key::Count, Key::LShift};
    // Key::Count stands for no modifier, so two by two entries give four combinations for each
    // key.
    const Key ctrls[] = {Key::Count, Key::RCtrl};
    for (int k = 0; k < key_count; ++k) {
        const Key key = Key(k);
        // Taken as the main key, a modifier would change the combination under test: LShift in the
        // round without Shift would still hold Shift.
        if (key == Key::LShift || key == Key::RShift || key == Key::LCtrl || key == Key::RCtrl) continue;
        for (Key shift : shifts)
            for (Key ctrl : ctrls) {
                InputSnapshot in;
                in.press(key);
                if (shift != Key::Count) in.press(shift);
                if (ctrl != Key::Count) in.press(ctrl);
                std::vector<int> fired;
                for (int c = 0; c < command_count; ++c)
                    if (Command(c) != Command::CloseHelp && command_fired(Command(c), in, nullptr)) fired.push_back(c);
                // Zero is allowed, since a combination may be unbound; the vector only has to stay
                // below two.
                EXPECT_LE(fired.size(), 1u) << "key " << k << (shift != Key::Count ? " with Shift" : "")
                                            << (ctrl != Key::Count ? " with Ctrl" : "");
            }
    }
}

TEST(KeyTable, HelpRowsComeFromTheTable) {
    const char* keys[40];
    const char* texts[40];
    const int first = help_rows(1, keys, texts, 40);
    // Stops the test on a wrong count, because keys[19] below is set only if 20 rows were written.
    ASSERT_EQ(first, 20);
    EXPECT_STREQ(keys[0], "Arrows");
    EXPECT_STREQ(keys[19], "Esc");
    const int second = help_rows(2, keys, texts, 40);
    ASSERT_GE(second, 2);
    for (int i = 0; i < second; ++i) {
        EXPECT_LT(std::strlen(keys[i]), 19u) << keys[i];
        // Leaves a text 42 characters at most: one of 38 gives 20 + 38 = 58 and passes, one of 43
        // gives 63 and fails.
        EXPECT_LE(20 + std::strlen(texts[i]), 62u) << texts[i];
    }
    EXPECT_EQ(help_rows(1, keys, texts, 3), 3) << "never more rows than asked for";
}

TEST(KeyTable, PageDownShowsTheSecondHelpPageUntilF1OpensItAgain) {
    Session s(fixture::load_document(fixture::make_map(2, 2, 1)));
    s.doc.view.help_shown = 1;
    s.frame();
    // A copy, not a reference, because later frames draw into s.back again.
    const Canvas first = s.back;
    s.tap(Key::PgDn);
    s.frame();
    EXPECT_EQ(s.doc.view.help_page, 2);
    EXPECT_NE(s.back.pixels, first.pixels);
    // From page 2, PgDn and then PgUp in the very next frame must end on page 1.
    s.frame(Input().keys({Key::PgDn}));
    s.frame(Input().keys({Key::PgUp}));
    s.frame();
    EXPECT_EQ(s.doc.view.help_page, 1);
    EXPECT_EQ(s.back.pixels, first.pixels);
    // Leaves page 1 first, so that the final picture proves reopening resets the page.
    s.tap(Key::PgDn);
    s.tap(Key::F1);  // closes the help
    s.tap(Key::F1);  // opens it on its first page
    s.frame();
    EXPECT_EQ(s.doc.view.help_shown, 1);
    EXPECT_EQ(s.back.pixels, first.pixels);
}

}  // namespace
