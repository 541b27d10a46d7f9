#pragma once
// F5's play-test on a folder that romsmith -all filled from the sample
// cartridge, for the tests of the play-test and of the F5 key: the ROM in
// roms/, the folder, and a stand-in emulator named by TESSRIN_EMULATOR (a
// script that records its arguments and copies the ROM it was given, then
// stays a few seconds as an emulator would; the folder ends it when it goes).
// Header only: it builds on the sample cartridge of the test program.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#ifndef _WIN32
#include <signal.h>
#endif

#include "converter/import.h"
#include "editor/core/base/message_line.h"
#include "editor/core/tools/playtest/play_test.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/converter/captured_console.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/program_run.h"

namespace play_support {

namespace fs = std::filesystem;

inline Bytes bytes_of(const std::string& path) {
    Bytes b;
    read_file(path.c_str(), b);
    return b;
}

inline std::string text_of(const std::string& path) {
    const Bytes b = bytes_of(path);
    return std::string(b.begin(), b.end());
}

// The message line's letters: every name in upper case.
inline std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline bool wait_for(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// What the romsmith program's -import run in the folder says and makes.
inline bool romsmith_import(const std::string& rom_path, const std::string& folder) {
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
inline Bytes imported_by_romsmith(const Bytes& rom, const std::string& folder) {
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
    StartedProgram started;  // the stand-in f5 started last
    std::vector<std::string> told;  // what the play-test wrote to standard error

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
                                   "echo $$ > \"$here/pid\"\n"
                                   ": > \"$here/done\"\n"
                                   "exec sleep 5\n";
        fs::permissions(stand_in, fs::perms(0755));
        variable = std::make_unique<EmulatorVariable>(stand_in);
    }

    // Ends what the stand-in left running: the one f5 holds, and one that
    // the editor's own F5 started (by the process id it wrote).
    ~PlayFolder() {
        end_started(started);
        const std::string pid = text_of(emulator_dir + "/pid");
        if (!pid.empty() && std::stol(pid) > 1) ::kill(pid_t(std::stol(pid)), SIGTERM);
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
            EmulatorStart s = start_emulator(rom_path, "");
            started = s.program;
            return s;
        };
        p.end_running = [this] { end_started(started); };
        p.tell = [this](const std::string& text) { told.push_back(text); };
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

}  // namespace play_support
