/*
 * Plays runs of input snapshots through merge_key and merge_buttons and checks what each look
 * reports. Both keep what they remember in a TapMerge, so the calls on one instance depend on
 * their order, and each case starts with a fresh one.
 */
#include "editor/core/base/tap_merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One snapshot: what the driver holds now and whether a press was noted since
// the last one, and what the snapshot must show.
struct Look {
    bool held_now;
    bool pressed_since;
    bool shown;
};

TEST(TapMerge, KeysShowATapForOneFrameButNoRepeatOfAHeldKey) {
    // In the two-taps row the middle press follows a look that already showed the key, so it reads
    // false; that gap lets the third press show again.
    struct Case {
        const char* what;
        std::vector<Look> looks;
    } cases[] = {
        {"held", {{true, true, true}, {true, false, true}, {false, false, false}}},
        {"tap between two looks", {{false, true, true}, {false, false, false}}},
        {"two taps, each seen", {{false, true, true}, {false, true, false}, {false, true, true}}},
        {"repeat press of a held key, then released", {{true, true, true}, {false, true, false}}},
        {"nothing", {{false, false, false}}},
    };
    for (const Case& c : cases) {
        TapMerge m;
        for (size_t i = 0; i < c.looks.size(); ++i) {
            const Look& l = c.looks[i];
            EXPECT_EQ(merge_key(m, Key::S, l.held_now, l.pressed_since), l.shown) << c.what << ", look " << i;
        }
    }
}

TEST(TapMerge, KeysAreMergedEachOnItsOwn) {
    TapMerge m;
    EXPECT_TRUE(merge_key(m, Key::L, true, true));
    EXPECT_TRUE(merge_key(m, Key::R, false, true)) << "L held says nothing about R";
    EXPECT_FALSE(merge_key(m, Key::L, false, true));
    EXPECT_FALSE(merge_key(m, Key::R, false, false));
}

TEST(TapMerge, ButtonsShowAClickBetweenTwoLooks) {
    TapMerge m;
    EXPECT_EQ(merge_buttons(m, 0, 1), 1) << "a left click between looks is held for one frame";
    EXPECT_EQ(merge_buttons(m, 0, 0), 0);
    // Button values are bit masks: 2 is held and 3 was pressed, so bit 1 is added to the held bit
    // and gives 3.
    EXPECT_EQ(merge_buttons(m, 2, 3), 3) << "the right held, a left click besides";
    EXPECT_EQ(merge_buttons(m, 0, 2), 0) << "a press of a button the last look saw held is no click";
    EXPECT_EQ(merge_buttons(m, 0, 4), 4);
}

}  // namespace
