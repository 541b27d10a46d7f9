// Moving between the maps of a folder: the next or previous map number
// present, or the reason to stay, in the font's own characters.
#include "editor/core/tools/maps/map_step.h"

#include <gtest/gtest.h>

#include "editor/core/base/message_line.h"

namespace {

using Dir = MapStepDirection;

// A step goes to the nearest number above or below the current one, whether or not the current one
// is in the list. From 0x0E forward the second 0x0E must not count as a neighbour, so the answer
// is 0x4A.
TEST(MapStep, NextAndPreviousSkipTheNumbersThatAreMissing) {
    const std::vector<int> present = {0x0E, 0x01, 0x4A, 0x05, 0x0E};  // unordered, one twice
    struct Case {
        std::optional<int> current;
        Dir dir;
        std::optional<int> want;
        const char* message;
    };
    const Case cases[] = {
        {0x01, Dir::next, 0x05, ""},
        {0x05, Dir::previous, 0x01, ""},
        {0x05, Dir::next, 0x0E, ""},
        {0x0E, Dir::next, 0x4A, ""},
        {0x4A, Dir::previous, 0x0E, ""},
        {0x4A, Dir::next, std::nullopt, "THIS IS THE LAST MAP."},
        {0x01, Dir::previous, std::nullopt, "THIS IS THE FIRST MAP."},
        // The open map's own file is not among them (say, renamed since).
        {0x07, Dir::next, 0x0E, ""},
        {0x07, Dir::previous, 0x05, ""},
        {0x00, Dir::previous, std::nullopt, "THIS IS THE FIRST MAP."},
        {0x7D, Dir::next, std::nullopt, "THIS IS THE LAST MAP."},
        {std::nullopt, Dir::next, std::nullopt, "THIS MAP'S FILE NAME HAS NO MAP NUMBER."},
    };
    for (const Case& c : cases) {
        const MapStep step = step_map(c.current, present, c.dir);
        const std::string where = "from " + (c.current ? std::to_string(*c.current) : std::string("no number")) +
                                  (c.dir == Dir::next ? " forward" : " back");
        // In these cases a step has either a map and no message, or no map and the reason to stay.
        EXPECT_EQ(step.map, c.want) << where;
        EXPECT_EQ(step.message, c.message) << where;
        EXPECT_TRUE(in_font_alphabet(step.message)) << where;
    }
}

// The open map's own number is no place to go, and an empty list ends the same way.
TEST(MapStep, AFolderWithTheOpenMapAloneHasNowhereToGo) {
    EXPECT_EQ(step_map(0x05, {0x05}, Dir::next).message, "THIS IS THE LAST MAP.");
    EXPECT_EQ(step_map(0x05, {}, Dir::previous).message, "THIS IS THE FIRST MAP.");
}

// Numbers are two hex digits in capitals, with a leading zero: 74 is 4A and 0 is 00.
TEST(MapStep, TheMessageForAMapThatCannotBeOpenedNamesItInHex) {
    EXPECT_EQ(map_not_opened_message(0x4A), "MAP 4A CANNOT BE OPENED.");
    EXPECT_EQ(map_not_opened_message(0x00), "MAP 00 CANNOT BE OPENED.");
    EXPECT_TRUE(in_font_alphabet(map_not_opened_message(0x7D)));
}

// Whether the editor moved decides between "SKIPPED" and "CANNOT BE OPENED". Maps are named in the
// order given, so 0D comes before 0C after a backward search, and an empty list gives an empty
// message.
TEST(MapStep, SkippedMapsAreNamedWithTheReasonWhenThereIsOne) {
    const struct {
        std::vector<int> maps;
        const char* reason;
        bool moved;
        const char* message;
    } cases[] = {
        {{0x0C}, "THEME 0.", true, "SKIPPED MAP 0C. THEME 0."},
        {{0x0C}, "THEME 0.", false, "MAP 0C CANNOT BE OPENED. THEME 0."},
        {{0x0C, 0x0D, 0x4A}, "", true, "SKIPPED MAPS 0C, 0D, 4A, THEY CANNOT BE OPENED."},
        {{0x0D, 0x0C}, "", false, "MAPS 0D, 0C CANNOT BE OPENED."},
        {{}, "", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maps_skipped_message(c.maps, c.reason, c.moved), c.message);
}

}  // namespace
