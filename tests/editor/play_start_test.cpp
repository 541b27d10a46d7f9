// F5's play.bin starts at the first level that plays the map being edited;
// when none does, the message line says play starts at level 0; a map made
// larger than the ROM's own is warned of on the message line and in full on
// standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/import_folder.h"
#include "editor/core/model/load.h"
#include "formats/map_folder.h"
#include "rom/layout.h"
#include "tests/support/editor_session.h"
#include "tests/support/play_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace play_support;

Session open_map(const PlayFolder& f, const std::string& map) {
    Document doc;
    EXPECT_EQ(load_document(doc.map, doc.graphics, f.folder + "/", map.c_str(), nullptr, MapAccess::read_write), "");
    doc.view.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    doc.view.help_shown = 0;
    return Session(std::move(doc));
}

uint32_t starting_level(const Bytes& rom) {
    return uint32_t(rom.at(import_base) << 24 | rom.at(import_base + 1) << 16 | rom.at(import_base + 2) << 8 |
                    rom.at(import_base + 3));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(PlayStart, PlayBinStartsAtTheFirstLevelPlayingTheEditedMap) {
    PlayFolder f;
    Session s = open_map(f, f.map);
    const int map = map_number_of(fs::path(f.map).filename().string());
    ASSERT_GE(map, 0);
    const std::optional<uint8_t> level = first_level_playing(uint8_t(map));
    ASSERT_TRUE(level.has_value());
    ASSERT_NE(*level, 0) << "a map that level 0 does not play shows the field";
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    EXPECT_EQ(starting_level(bytes_of(f.play())), *level);
    EXPECT_EQ(message_at(s.doc.message, s.tick), "PLAY. " + std::string("MAP01.ZVM") + " IMPORTED, EMULATOR STARTED");
}

TEST(PlayStart, AMapNoLevelPlaysStartsAtLevelZeroAndSaysSo) {
    PlayFolder f;
    ASSERT_FALSE(first_level_playing(0x06).has_value());
    const std::string unplayed = f.folder + "/map06.zvm";
    fs::copy_file(f.map, unplayed);
    Session s = open_map(f, unplayed);
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    EXPECT_EQ(starting_level(bytes_of(f.play())), 0u);
    const std::string shown = message_at(s.doc.message, s.tick);
    EXPECT_NE(shown.find("NO LEVEL PLAYS MAP06.ZVM, PLAY STARTS AT LEVEL 0."), std::string::npos) << shown;
    EXPECT_NE(joined(s.platform.standard_error).find("NO LEVEL PLAYS map06.zvm, PLAY STARTS AT LEVEL 0."),
              std::string::npos);
}

// F6 makes the map wider than any of the ROM's own; F5 saves it, play.bin
// holds the new width, and the warning names the map.
TEST(PlayStart, AGridLargerThanTheRomsOwnIsWarnedOf) {
    PlayFolder f;
    Session s = open_map(f, f.map);
    const uint8_t width = s.doc.map.file.width;
    s.tap(Key::F6);
    s.frame();
    while (s.doc.level.size.width * s.doc.level.size.height < 46) s.tap(Key::Right);
    s.tap(Key::Enter);
    s.frame();
    ASSERT_GT(s.doc.map.file.width, width);
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    const std::string shown = message_at(s.doc.message, s.tick);
    EXPECT_NE(shown.find("SAVED AND IMPORTED, EMULATOR STARTED. WARNING."), std::string::npos) << shown;
    const std::string err = joined(s.platform.standard_error);
    EXPECT_NE(err.find("WARNING: map01.zvm: its grid of"), std::string::npos) << err;
    EXPECT_NE(err.find("the game is not known to hold a larger level"), std::string::npos) << err;
}

// A hidden collision block has no code in the ROM's block stream: F5 imports
// the map all the same and says which block the ROM cannot hold.
TEST(PlayStart, BlocksTheRomCannotHoldAreWarnedOf) {
    PlayFolder f;
    MapFile m = parse_map_file(bytes_of(f.map), f.map).value();
    size_t square = 0;
    while (m.blocks[square * block_entry_size] != 0) ++square;
    m.blocks[square * block_entry_size] = uint8_t(block_type_flag | block_hidden | block_collision);
    ASSERT_TRUE(write_file_atomic(f.map, write_map_file(m, map_header_size_five_words).value()));
    Session s = open_map(f, f.map);
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    const std::string shown = message_at(s.doc.message, s.tick);
    EXPECT_NE(shown.find("IMPORTED, EMULATOR STARTED. WARNING."), std::string::npos) << shown;
    const std::string err = joined(s.platform.standard_error);
    EXPECT_NE(err.find("WARNING: map01.zvm: the ROM cannot hold 1 block as the map file has it: 1 hidden collision "
                       "block is left out"),
              std::string::npos)
        << err;
}

}  // namespace
