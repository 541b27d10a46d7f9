// F5 in the running editor, frame by frame, on a map of a folder that
// romsmith -all filled from the sample cartridge, with the stand-in emulator
// named by TESSRIN_EMULATOR: the save is S's own, play.bin is what romsmith
// -import makes, and what happened is shown on the message line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "converter/import_folder.h"
#include "editor/core/model/load.h"
#include "formats/map_folder.h"
#include "rom/layout.h"
#include "editor/core/base/message_line.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/model/save.h"
#include "tests/support/editor_session.h"
#include "tests/support/play_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace play_support;

// The folder's map opened as tessrin opens it (graphics from the folder),
// help dismissed.
Session open_session(const PlayFolder& f) {
    Document doc;
    const std::string problem =
        load_document(doc.map, doc.graphics, f.folder + "/", f.map.c_str(), nullptr, MapAccess::read_write);
    EXPECT_EQ(problem, "");
    doc.view.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    doc.view.help_shown = 0;
    return Session(std::move(doc));
}

// One tile edit with the keys: square (2, 1) goes up by one.
void edit_a_tile(Session& s) {
    s.frame(Session::at_square(2, 1));
    s.tap(Key::Equals);
    s.frame();
    ASSERT_TRUE(s.doc.history.unsaved);
}

std::string map_name(const PlayFolder& f) { return upper(fs::path(f.map).filename().string()); }

std::string title_of(const Session& s) { return window_title(s.doc.map, s.doc.input.tile_brush, s.doc.history, s.doc.interaction.tool); }

// With unsaved work F5 saves as S does (the same file, history, title and
// sign of a save), then plays; without, it saves nothing. Either way the
// emulator plays what romsmith -import makes of the folder as it stands,
// and the message line says so.
TEST(PlayKey, SavesAsSDoesThenPlaysTheFolder) {
    for (bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved ? "unsaved" : "saved");
        PlayFolder f;
        const Bytes map_before = bytes_of(f.map);
        Session s = open_session(f);
        Session by_s = open_session(f);
        if (unsaved) {
            edit_a_tile(s);
            edit_a_tile(by_s);
            by_s.tap(Key::S);
        }
        const std::string title_before = title_of(s);
        const uint32_t pressed = s.tick;
        s.tap(Key::F5);

        EXPECT_EQ(message_at(s.doc.message, s.tick),
                  "PLAY. " + map_name(f) + (unsaved ? " SAVED AND IMPORTED" : " IMPORTED") + ", EMULATOR STARTED");
        EXPECT_EQ(s.doc.message.posted_at, pressed);
        EXPECT_FALSE(s.doc.history.unsaved);
        if (unsaved) {
            EXPECT_EQ(title_of(s), title_of(by_s));
            EXPECT_EQ(s.doc.history.edited_or_saved, by_s.doc.history.edited_or_saved);
            EXPECT_EQ(s.platform.events, by_s.platform.events);
            Bytes saved;
            ASSERT_EQ(build_saved_map(s.doc.map, saved), "");
            EXPECT_EQ(bytes_of(f.map), saved);
            EXPECT_NE(saved, map_before);
        } else {
            EXPECT_EQ(title_of(s), title_before);
            EXPECT_TRUE(s.platform.events.empty()) << s.platform.events.front();
            EXPECT_EQ(bytes_of(f.map), map_before);
        }
        ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
        EXPECT_EQ(text_of(f.emulator_dir + "/count"), "1");
        EXPECT_TRUE(fs::equivalent(text_of(f.emulator_dir + "/arg"), f.play()));
        // -import's ROM, but for the starting level (the edited map's first
        // level) and the checksum that follows it.
        Bytes expected = imported_by_romsmith(f.rom_bytes, f.folder);
        const Bytes played = bytes_of(f.play());
        ASSERT_EQ(played.size(), expected.size());
        expected[import_base + 3] = *first_level_playing(uint8_t(map_number_of(fs::path(f.map).filename().string())));
        expected[rom_checksum_at] = played[rom_checksum_at];
        expected[rom_checksum_at + 1] = played[rom_checksum_at + 1];
        EXPECT_EQ(played, expected);
        EXPECT_EQ(bytes_of(f.rom), f.rom_bytes);

        // The next frames show the message on the map view's last text row,
        // and only there; held on, F5 does not play again.
        s.frames(3, Input().keys({Key::F5}));
        EXPECT_EQ(s.doc.message.posted_at, pressed);
        const Canvas shown = s.back;
        s.doc.message = MessageLine();
        s.frame();
        EXPECT_NE(shown.pixels, s.back.pixels);
        const int row = s.doc.view.map_view_height - 8;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.at(x, y) != s.back.at(x, y)) {
                    ASSERT_TRUE(y >= row && x < s.doc.view.map_view_width) << x << ", " << y;
                }
    }
}

// A save that fails shows its message as S's does, F5 stops there with it on
// the message line: the work stays unsaved, nothing is imported or started.
TEST(PlayKey, AFailedSaveStopsWithItsMessage) {
    PlayFolder f;
    Session s = open_session(f);
    Session by_s = open_session(f);
    edit_a_tile(s);
    edit_a_tile(by_s);
    // Something at the map's name that is no file: the save refuses it.
    fs::remove(f.map);
    fs::create_directory(f.map);
    by_s.tap(Key::S);
    const std::string title = title_of(s);
    s.tap(Key::F5);
    ASSERT_EQ(by_s.platform.messages().size(), 1u);
    EXPECT_EQ(s.platform.events, by_s.platform.events);
    EXPECT_EQ(message_at(s.doc.message, s.tick), to_font_alphabet(by_s.platform.messages()[0]));
    EXPECT_TRUE(s.doc.history.unsaved);
    EXPECT_EQ(title_of(s), title);
    EXPECT_FALSE(fs::exists(f.play()));
    EXPECT_FALSE(fs::exists(f.emulator_dir + "/arg"));
    EXPECT_TRUE(fs::is_directory(f.map));
}

// Under the help screen, the tile picker or the unsaved-changes box F5 does
// nothing: no save, no play.bin, no message.
TEST(PlayKey, DoesNothingUnderHelpPickerOrQuitBox) {
    const struct {
        const char* what;
        void (*set_up)(Session&);
    } cases[] = {
        {"help", [](Session& s) { s.doc.view.help_shown = 1; }},
        {"tile picker", [](Session& s) { s.tap(Key::T); }},
        {"unsaved-changes box",
         [](Session& s) {
             s.tap(Key::Esc);
             s.frame();
         }},
    };
    PlayFolder f;
    const Bytes map_before = bytes_of(f.map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s = open_session(f);
        edit_a_tile(s);
        c.set_up(s);
        s.platform.events.clear();
        s.tap(Key::F5);
        s.frames(2);
        EXPECT_EQ(s.doc.message.text, "");
        EXPECT_TRUE(s.doc.history.unsaved);
        EXPECT_TRUE(s.platform.events.empty()) << s.platform.events.front();
        EXPECT_EQ(bytes_of(f.map), map_before);
        EXPECT_FALSE(fs::exists(f.play()));
    }
}

}  // namespace
