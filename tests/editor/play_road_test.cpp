// F5's road to a running game: the record read with its kinds of trouble,
// the levels the import lost named, and the emulator watched: one that ends
// at once is reported with how it ended, one that stays is held so that the
// next F5 ends it before starting another.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>

#include "converter/import_warning.h"
#include "editor/core/base/message_line.h"
#include "editor/core/model/load.h"
#include "editor/core/tools/playtest/play_test.h"
#include "formats/map_file.h"
#include "rom/level_entry.h"
#include "tests/support/editor_session.h"
#include "tests/support/play_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace play_support;

bool alive(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

// A stand-in emulator that says why it cannot run and ends at once.
std::string failing_stand_in(PlayFolder& f, const std::string& script) {
    const std::string path = f.root.file("emu/quits");
    std::ofstream(path) << "#!/bin/sh\n" << script;
    fs::permissions(path, fs::perms(0755));
    return path;
}

// An emulator that ends within the window did not start: the message line
// says how it ended and its last line of standard error, standard error gets
// it whole, and play.bin is ready all the same.
TEST(PlayRoad, AnEmulatorThatEndsAtOnceIsReportedNotStarted) {
    const struct {
        const char* script;
        std::string message, told_end;
    } cases[] = {
        {"echo starting >&2\necho 'Unable to open SDL audio' >&2\nexit 1\n",
         "PLAY.BIN READY. QUITS EXITED WITH STATUS 1. UNABLE TO OPEN SDL AUDIO",
         " exited with status 1: Unable to open SDL audio"},
        {"exit 0\n", "PLAY.BIN READY. QUITS EXITED WITH STATUS 0", " exited with status 0"},
        {"kill -SEGV $$\n", "PLAY.BIN READY. QUITS WAS ENDED BY SIGNAL 11 SEGMENTATION FAULT",
         " was ended by signal 11 (Segmentation fault)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        PlayFolder f;
        const std::string quits = failing_stand_in(f, c.script);
        EmulatorVariable v(quits);
        EXPECT_EQ(f.f5(false), c.message);
        EXPECT_TRUE(f.started.empty());
        ASSERT_EQ(f.told.size(), 1u);
        EXPECT_EQ(f.told[0], quits + c.told_end);
        EXPECT_EQ(bytes_of(f.play()), imported_by_romsmith(f.rom_bytes, f.folder));
    }
}

// One that stays is started and held; the next F5 ends it before it makes
// play.bin again, and starts a new one.
TEST(PlayRoad, F5TwiceEndsTheFirstEmulator) {
    PlayFolder f;
    const std::string name = upper(fs::path(f.map).filename().string());
    EXPECT_EQ(f.f5(false), "PLAY. " + name + " IMPORTED, EMULATOR STARTED");
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    const long first = std::stol(text_of(f.emulator_dir + "/pid"));
    EXPECT_TRUE(still_running(f.started));
    fs::remove(f.emulator_dir + "/done");

    EXPECT_EQ(f.f5(false), "PLAY. " + name + " IMPORTED, EMULATOR STARTED");
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    const long second = std::stol(text_of(f.emulator_dir + "/pid"));
    EXPECT_NE(first, second);
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(alive(second));
    EXPECT_TRUE(still_running(f.started));
    EXPECT_TRUE(f.told.empty());
}

// The same through the editor's F5 key: the document holds the emulator.
TEST(PlayRoad, TheF5KeyEndsTheEmulatorItStartedBeforeTheNext) {
    PlayFolder f;
    Document doc;
    ASSERT_EQ(load_document(doc.map, doc.graphics, f.folder + "/", f.map.c_str(), nullptr, MapAccess::read_write),
              "");
    doc.view.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    doc.view.help_shown = 0;
    Session s(std::move(doc));
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    const long first = std::stol(text_of(f.emulator_dir + "/pid"));
    EXPECT_FALSE(s.doc.playing.emulator.empty());
    fs::remove(f.emulator_dir + "/done");
    s.frames(2);
    s.tap(Key::F5);
    ASSERT_TRUE(wait_for(f.emulator_dir + "/done"));
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(alive(std::stol(text_of(f.emulator_dir + "/pid"))));
    EXPECT_NE(message_at(s.doc.message, s.tick).find("EMULATOR STARTED"), std::string::npos);
    end_started(s.doc.playing.emulator);
}

// A record that is not the two lines -all writes is damaged, whatever is
// wrong in it: F5 says so (not that the ROM changed) and standard error gets
// the reason naming rom.txt.
TEST(PlayRoad, ADamagedRecordIsNamedDamaged) {
    const char* cases[] = {
        "checksum \npath /x/zorvan.bin\n",  // empty checksum: not read as 0000
        "checksum 12\npath /x/zorvan.bin\n",
        "checksum 12345\npath /x/zorvan.bin\n",
        "checksum 12G4\npath /x/zorvan.bin\n",
        "checksum 1234\n",  // no path line
        "checksum 1234\npath relative.bin\n",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        PlayFolder f;
        std::ofstream(f.folder + "/rom.txt", std::ios::binary | std::ios::trunc) << text;
        f.expect_refused(f.f5(false), "PLAY. ROM.TXT BESIDE THE MAP IS DAMAGED", {});
        ASSERT_EQ(f.told.size(), 1u);
        EXPECT_NE(f.told[0].find("rom.txt"), std::string::npos) << f.told[0];
    }
}

// The levels named are exactly those the ROM could play and play.bin cannot:
// the ones whose map file was taken out of the folder. A complete folder says
// nothing of lost levels.
TEST(PlayRoad, AMissingMapNamesTheLevelsThatLostIt) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete folder" : "one map missing");
        PlayFolder f;
        const SampleCartridge& sample = SampleCartridge::get();
        const uint8_t gone = sample.present.at(0);
        std::vector<LostLevel> expected;
        if (!complete) {
            fs::remove(f.folder + "/" + map_file_name(gone));
            for (int l = 0; l <= 0x69; ++l) {
                const LevelEntry e = read_level_entry(f.rom_bytes, uint8_t(l));
                if (e.map_present && e.map == gone) expected.push_back({uint8_t(l), e.map, e.name});
            }
            ASSERT_FALSE(expected.empty());
        }
        const std::string name = upper(fs::path(f.map).filename().string());
        std::string note;
        if (!complete) {
            note = expected.size() == 1 ? ". LEVEL " : ". LEVELS ";
            for (size_t i = 0; i < expected.size() && i < lost_levels_named; ++i) {
                char n[8];
                std::snprintf(n, sizeof n, "%s%02X", i ? ", " : "", expected[i].level);
                note += n;
            }
            if (expected.size() > lost_levels_named)
                note += " AND " + std::to_string(expected.size() - lost_levels_named) + " MORE";
            note += expected.size() == 1 ? " LOST ITS MAP" : " LOST THEIR MAP";
        }
        EXPECT_EQ(f.f5(false), "PLAY. " + name + " IMPORTED, EMULATOR STARTED" + note);
        if (complete) {
            EXPECT_TRUE(f.told.empty());
        } else {
            ASSERT_EQ(f.told.size(), 1u);
            std::string whole = levels_lost_warning(expected);
            whole.pop_back();
            EXPECT_EQ(f.told[0], whole);
        }
    }
}

}  // namespace
