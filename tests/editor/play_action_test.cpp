// F5's play-test on a folder that romsmith -all filled from the sample
// cartridge: the map saved when it must be, play.bin made from the recorded
// ROM by the import romsmith -import runs, and a stand-in emulator (a script
// that records its arguments and copies the ROM it was given) started on it.
// Every refusal stops before the emulator, leaves the ROM as it was and
// play.bin as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/core/base/message_line.h"
#include "editor/core/tools/playtest/play_test.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/layout.h"
#include "rom/rom_record.h"
#include "tests/support/play_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace play_support;

// Without unsaved work nothing is saved; the emulator gets the one argument
// play.bin and plays what romsmith -import makes of the folder. With unsaved
// work the save comes first and the import sees it.
TEST(PlayTest, ImportsTheFolderIntoPlayBinAndStartsTheEmulator) {
    for (bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved ? "unsaved" : "saved");
        PlayFolder f;
        const std::string name = upper(fs::path(f.map).filename().string());
        const Bytes unedited = imported_by_romsmith(f.rom_bytes, f.folder);
        if (unsaved) f.edit_map();  // the map as the save leaves it, before F5's own save is counted
        const std::string said = f.f5(unsaved);
        EXPECT_EQ(said, "PLAY. " + name + (unsaved ? " SAVED AND IMPORTED" : " IMPORTED") + ", EMULATOR STARTED");
        EXPECT_EQ(f.saves, unsaved ? 1 : 0);
        EXPECT_EQ(f.starts, 1);
        ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
        EXPECT_EQ(text_of(f.emulator_dir + "/count"), "1");
        EXPECT_TRUE(fs::equivalent(text_of(f.emulator_dir + "/arg"), f.play()));
        EXPECT_TRUE(fs::path(text_of(f.emulator_dir + "/arg")).is_absolute());
        const Bytes play = bytes_of(f.play());
        EXPECT_EQ(bytes_of(f.emulator_dir + "/played.bin"), play);
        EXPECT_EQ(play, imported_by_romsmith(f.rom_bytes, f.folder));
        EXPECT_EQ(play == unedited, !unsaved);
        EXPECT_EQ(bytes_of(f.rom), f.rom_bytes);  // the ROM is never written
        f.expect_no_scratch();
    }
}

TEST(PlayTest, AFailedSaveStopsWithItsMessage) {
    PlayFolder f;
    f.save_says = "ERROR: \"map01.zvm\" cannot be written";
    f.expect_refused(f.f5(true), "ERROR. 'MAP01.ZVM' CANNOT BE WRITTEN", {});
    EXPECT_EQ(f.saves, 1);
    EXPECT_FALSE(fs::exists(f.play()));
}

// Each refusal says which; a play.bin from an earlier F5 stays as it was.
TEST(PlayTest, RefusesAMissingRecordMissingChangedOrSelfRecordedRom) {
    const Bytes earlier = {'o', 'l', 'd'};
    const struct {
        const char* what;
        std::function<void(PlayFolder&)> make;
        std::string message;
    } cases[] = {
        {"no record", [](PlayFolder& f) { fs::remove(f.folder + "/rom.txt"); },
         "PLAY. NO ROM.TXT BESIDE THE MAP, ROMSMITH ALL WRITES IT"},
        {"damaged record", [](PlayFolder& f) { std::ofstream(f.folder + "/rom.txt") << "checksum 12\n"; },
         "PLAY. ROM.TXT BESIDE THE MAP IS DAMAGED"},
        {"ROM missing", [](PlayFolder& f) { fs::rename(f.rom, f.rom + ".moved"); },
         "PLAY. THE RECORDED ROM ZORVAN.BIN IS MISSING"},
        {"ROM changed",
         [](PlayFolder& f) {
             f.rom_bytes[0x300] ^= 0x01;
             ASSERT_TRUE(write_file_atomic(f.rom, f.rom_bytes));
         },
         ""},
        {"ROM is play.bin",
         [](PlayFolder& f) {
             const RomRecord r = rom_record_of(f.play(), bytes_of(f.play()));
             ASSERT_TRUE(write_rom_record(f.folder, r));
         },
         "PLAY. THE RECORDED ROM IS PLAY.BIN ITSELF, EXTRACT AGAIN"},
        {"play.bin leads to the ROM",
         [](PlayFolder& f) {
             fs::remove(f.play());
             fs::create_symlink(f.rom, f.play());
         },
         "PLAY. THE RECORDED ROM IS PLAY.BIN ITSELF, EXTRACT AGAIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayFolder f;
        ASSERT_TRUE(write_file_atomic(f.play(), earlier));
        c.make(f);
        std::string message = c.message;
        if (message.empty()) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "PLAY. ZORVAN.BIN HAS CHANGED, CHECKSUM %04X NOT %04X",
                          cartridge_checksum(f.rom_bytes.data(), f.rom_bytes.size()),
                          cartridge_checksum(SampleCartridge::get().rom.data(), SampleCartridge::get().rom.size()));
            message = expected;
        }
        const bool linked = fs::is_symlink(f.play());
        const std::string said = f.f5(false);
        if (fs::exists(f.rom + ".moved")) {
            EXPECT_FALSE(fs::exists(f.rom));
            fs::rename(f.rom + ".moved", f.rom);
        }
        f.expect_refused(said, message, linked ? f.rom_bytes : earlier);
    }
}

// What stands at play.bin's name and is no file stays, and nothing is imported.
TEST(PlayTest, APlayBinThatIsNoFileIsRefused) {
    PlayFolder f;
    fs::create_directory(f.play());
    f.expect_refused(f.f5(false), "PLAY. PLAY.BIN NOT MADE, A FOLDER, NOT A FILE", {});
    EXPECT_TRUE(fs::is_directory(f.play()));
}

// A map the import refuses: its first ERROR line is the message, no
// emulator starts, and play.bin is not left half-made: absent, or as the
// earlier F5 left it.
TEST(PlayTest, AFailingImportLeavesPlayBinAsItWas) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier play.bin" : "no play.bin yet");
        PlayFolder f;
        Bytes before;
        if (earlier) {
            ASSERT_EQ(f.f5(false).rfind("PLAY. ", 0), 0u);
            ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
            before = bytes_of(f.play());
            f.starts = 0;
        }
        const std::string damaged = f.folder + "/" + map_file_name(SampleCartridge::get().present.at(0));
        Bytes m = bytes_of(damaged);
        m[0] = 'X';
        ASSERT_TRUE(write_file_atomic(damaged, m));
        const std::string said = f.f5(false);
        const std::string name = fs::path(damaged).filename().string();
        f.expect_refused(said, to_font_alphabet("ERROR: cannot import the map file \"" + name +
                                                "\": header at byte 0: missing \"ZMAP\" magic"),
                         before);
        EXPECT_EQ(fs::exists(f.play()), earlier);
    }
}

// The emulator cannot start: play.bin is made all the same, and the message
// says so and why.
TEST(PlayTest, PlayBinIsReadyWhenTheEmulatorCannotRun) {
    PlayFolder f;
    std::ofstream(f.root.file("emu/not a program")) << "x";
    EmulatorVariable v(f.root.file("emu/not a program"));
    EXPECT_EQ(f.f5(false), "PLAY.BIN READY. EMULATOR NOT A PROGRAM CANNOT RUN");
    EXPECT_EQ(bytes_of(f.play()), imported_by_romsmith(f.rom_bytes, f.folder));
}

// A folder whose name a shell would split and run: the stand-in gets
// play.bin's path as its one argument and nothing runs.
TEST(PlayTest, NoCharacterOfThePathRunsAnything) {
    TempDir probe;
    const std::string pwned = probe.file("pwned");
    PlayFolder f("it's \"my\" maps; $(touch " + pwned + ") `touch pwned2` & x");
    const std::string said = f.f5(false);
    EXPECT_NE(said.find("EMULATOR STARTED"), std::string::npos) << said;
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    EXPECT_EQ(text_of(f.emulator_dir + "/count"), "1");
    EXPECT_EQ(text_of(f.emulator_dir + "/arg"), fs::absolute(f.play()).string());
    EXPECT_EQ(bytes_of(f.emulator_dir + "/played.bin"), bytes_of(f.play()));
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_FALSE(fs::exists(f.root.file("pwned2")));
    EXPECT_FALSE(fs::exists("pwned2"));
}

}  // namespace
