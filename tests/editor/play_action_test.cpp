// F5's play-test on a folder that romsmith -all filled from the sample
// cartridge: the map saved when it must be, play.bin made from the recorded
// ROM by the import romsmith -import runs, and a stand-in emulator (a script
// that records its arguments and copies the ROM it was given) started on it.
// Every refusal stops before the emulator, leaves the ROM as it was and
// play.bin as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "converter/import.h"
#include "editor/core/message_line.h"
#include "editor/core/play_test.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/layout.h"
#include "rom/rom_record.h"
#include "tests/converter/captured_console.h"
#include "tests/converter/sample_cartridge.h"

namespace {

namespace fs = std::filesystem;

Bytes bytes_of(const std::string& path) {
    Bytes b;
    read_file(path.c_str(), b);
    return b;
}

std::string text_of(const std::string& path) {
    const Bytes b = bytes_of(path);
    return std::string(b.begin(), b.end());
}

bool wait_for(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// What the romsmith program's -import run in the folder says and makes.
bool romsmith_import(const std::string& rom_path, const std::string& folder) {
    const std::string rom = fs::absolute(rom_path).string();
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    CapturedRun cr;
    bool ok = false;
    if (load_rom(cr.run.rom, rom, true)) {
        import_maps(cr.run);
        ok = cr.run.con.errors == 0;
    }
    fs::current_path(here);
    return ok;
}

// What romsmith -import makes of a fresh copy of rom with the folder's maps.
Bytes imported_by_romsmith(const Bytes& rom, const std::string& folder) {
    TempDir t;
    EXPECT_TRUE(write_file_atomic(t.file("copy.bin"), rom));
    EXPECT_TRUE(romsmith_import(t.file("copy.bin"), folder));
    return bytes_of(t.file("copy.bin"));
}

// TESSRIN_EMULATOR set for one test.
struct EmulatorVariable {
    std::string old;
    bool had = false;
    explicit EmulatorVariable(const std::string& value) {
        if (const char* v = std::getenv("TESSRIN_EMULATOR")) {
            had = true;
            old = v;
        }
        setenv("TESSRIN_EMULATOR", value.c_str(), 1);
    }
    ~EmulatorVariable() {
        if (had) setenv("TESSRIN_EMULATOR", old.c_str(), 1);
        else unsetenv("TESSRIN_EMULATOR");
    }
};

// The sample's ROM in roms/, a folder filled by romsmith -all (its name given
// by the test), and the stand-in emulator named by TESSRIN_EMULATOR.
struct PlayFolder {
    TempDir root;
    std::string rom, folder, map, emulator_dir;
    Bytes rom_bytes;
    int saves = 0, starts = 0;
    std::string save_says;  // what the save returns
    std::unique_ptr<EmulatorVariable> variable;

    explicit PlayFolder(const std::string& folder_name = "maps") {
        const SampleCartridge& s = SampleCartridge::get();
        rom = root.file("roms/zorvan.bin");
        folder = root.file(folder_name);
        emulator_dir = root.file("emu");
        fs::create_directories(fs::path(rom).parent_path());
        fs::create_directories(folder);
        fs::create_directories(emulator_dir);
        rom_bytes = s.rom;
        EXPECT_TRUE(write_file_atomic(rom, rom_bytes));
        const ProgramResult r = run_program(romsmith_path(), {rom, "-all"}, folder);
        EXPECT_EQ(r.status, 0) << r.out;
        map = folder + "/" + map_file_name(s.present.at(1));
        const std::string stand_in = emulator_dir + "/stand-in";
        std::ofstream(stand_in) << "#!/bin/sh\n"
                                   "here=$(dirname \"$0\")\n"
                                   "printf '%s' \"$#\" > \"$here/count\"\n"
                                   "printf '%s' \"$1\" > \"$here/arg\"\n"
                                   "cp \"$1\" \"$here/played.bin\"\n"
                                   ": > \"$here/done\"\n";
        fs::permissions(stand_in, fs::perms(0755));
        variable = std::make_unique<EmulatorVariable>(stand_in);
    }

    std::string play() { return folder + "/play.bin"; }

    std::string f5(bool unsaved) {
        PlayTest p;
        p.map_path = map;
        p.unsaved = unsaved;
        p.save = [this] { ++saves; return save_says; };
        p.import_maps = import_for_play;
        p.start_emulator = [this](const std::string& rom_path) {
            ++starts;
            return start_emulator(rom_path, "");
        };
        const std::string said = play_test(p);
        EXPECT_TRUE(in_font_alphabet(said)) << said;
        EXPECT_LE(said.size(), MESSAGE_MAX_CHARS) << said;
        return said;
    }

    // Nothing of ours left in the folder: no scratch copy.
    void expect_no_scratch() {
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
    }

    // A refusal: the message, no emulator, the ROM and play.bin as they were.
    void expect_refused(const std::string& said, const std::string& message, const Bytes& play_before) {
        EXPECT_EQ(said, message);
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(bytes_of(rom), rom_bytes);
        EXPECT_EQ(bytes_of(play()), play_before);
        expect_no_scratch();
    }

    // Edits the map as the editor's save would: its first tile changed.
    void edit_map() {
        Bytes m = bytes_of(map);
        Result<MapFile> parsed = parse_map_file(m, map);
        ASSERT_TRUE(parsed) << parsed.message();
        const size_t tiles = load_le16(&m[18]);
        m[tiles] = uint8_t(m[tiles] + 1);
        ASSERT_TRUE(write_file_atomic(map, m));
    }
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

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
