// The message line's model: what the font can draw, how any text is brought
// to it, and how long a message stays.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/base/message_line.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

TEST(MessageLine, TextIsBroughtToTheFontsAlphabet) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"PLAY. MAP05.ZVM IMPORTED, EMULATOR STARTED", "PLAY. MAP05.ZVM IMPORTED, EMULATOR STARTED"},
        {"ERROR: \"map05.zvm\": enemy layout at byte 356: too short",
         "ERROR. 'MAP05.ZVM'. ENEMY LAYOUT AT BYTE 356. TOO SHORT"},
        {"  /home/me/my_maps/map0a.zvm  ", "HOME ME MY MAPS MAP0A.ZVM"},
        {"a (b) - c ; d\t\n\r$(x)", "A B C. D X"},
        {"don't stop? no!", "DON'T STOP? NO!"},
        {"caf\xc3\xa9 \x01\x7f\xff", "CAF"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_font_alphabet(c.in), c.out) << c.in;
        EXPECT_TRUE(in_font_alphabet(to_font_alphabet(c.in))) << c.in;
    }
    // Every byte: the result is always drawable.
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_TRUE(in_font_alphabet(to_font_alphabet(all)));
    EXPECT_FALSE(in_font_alphabet("map05.zvm"));
    EXPECT_FALSE(in_font_alphabet("A-B"));
    EXPECT_TRUE(in_font_alphabet("A.B, C! D? E'F 0123456789"));
}

TEST(MessageLine, LongTextIsCutToOneLine) {
    const std::string fits(MESSAGE_MAX_CHARS, 'A');
    EXPECT_EQ(to_font_alphabet(fits), fits);
    // Cut where a space would end the kept part: the space goes too.
    const std::string longer = std::string(MESSAGE_MAX_CHARS - 4, 'B') + " CDEFGHIJ";
    EXPECT_EQ(to_font_alphabet(longer), std::string(MESSAGE_MAX_CHARS - 4, 'B') + "...");
    const std::string words = std::string(MESSAGE_MAX_CHARS, 'W') + "X";
    EXPECT_EQ(to_font_alphabet(words), std::string(MESSAGE_MAX_CHARS - 3, 'W') + "...");
}

TEST(MessageLine, ShownForThreeSecondsOrUntilTheNext) {
    MessageLine line;
    EXPECT_EQ(message_at(line, 0), "");
    post_message(line, "saved", 100);
    EXPECT_EQ(message_at(line, 100), "SAVED");
    EXPECT_EQ(message_at(line, 100 + 3 * 60 - 1), "SAVED");
    EXPECT_EQ(message_at(line, 100 + 3 * 60), "");
    post_message(line, "first", 1000);
    post_message(line, "second", 1001);
    EXPECT_EQ(message_at(line, 1002), "SECOND");
    EXPECT_EQ(message_at(line, 1001 + MESSAGE_TICKS), "");
    // Across the tick count's wrap-around.
    post_message(line, "wrapped", 0xFFFFFFF0u);
    EXPECT_EQ(message_at(line, 0x10), "WRAPPED");
    EXPECT_EQ(message_at(line, MESSAGE_TICKS), "");
}

TEST(MessageLine, OnlyTheCharactersTheFontDrawsAsThemselves) {
    EXPECT_TRUE(in_font_alphabet("SAVED. 12 MAPS, OK! WHY? IT'S"));
    EXPECT_TRUE(in_font_alphabet(""));
    for (const char* bad : {"saved", "A-B", "A:B", "A*B", "\"A\"", "A\nB", "A/B", "A_B"})
        EXPECT_FALSE(in_font_alphabet(bad)) << bad;
}

}  // namespace

// In the running editor: the message's cells on the last text row of the map
// view, and after three seconds the frame of an editor that said nothing.
TEST(MessageLine, DrawnOnTheMapViewsLastTextRowWhileShown) {
    const Document doc = fixture::load_document(fixture::make_map(3, 2, 1));
    Session said(doc), quiet(doc);
    post_message(said.doc.message, "SAVED", said.tick);
    said.frame();
    quiet.frame();
    const int y = said.doc.view.map_view_height - 8;
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(fixture::cell_shows_glyph(said.back, unsigned("SAVED"[k] - 'A'), 8 + 8 * k, y, 0x81)) << k;
    EXPECT_NE(said.back.pixels, quiet.back.pixels);

    said.frames(int(MESSAGE_TICKS));
    quiet.frames(int(MESSAGE_TICKS));
    EXPECT_EQ(said.back.pixels, quiet.back.pixels);
}
