// The import as a function: a folder of map files other than the current one,
// its outcome as data, and that the program's report is that outcome printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/import.h"
#include "formats/bytes.h"
#include "rom/layout.h"
#include "rom/level_entry.h"
#include "tests/converter/captured_console.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/program_run.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

// A folder holding a copy of the sample ROM ("rom.bin") and, in the folder
// maps_in ("" for the same folder), the sample's map files.
struct ImportSetup {
    TempDir dir;
    std::string maps;
    explicit ImportSetup(const std::string& maps_in) {
        maps = maps_in.empty() ? dir.path : dir.file(maps_in);
        std::filesystem::create_directories(maps);
        EXPECT_TRUE(write_file_atomic(rom(), sample().rom));
        for (const auto& f : sample().map_files)
            EXPECT_TRUE(write_file_atomic(maps + "/" + map_file_name(f.first), f.second));
    }
    std::string rom() const { return dir.file("rom.bin"); }
    Bytes rom_bytes() const {
        Bytes b;
        EXPECT_TRUE(read_file(rom().c_str(), b));
        return b;
    }
};

std::string first_error_in(const std::string& out) {
    const size_t at = out.find("ERROR: ");
    if (at == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at);
}

}  // namespace

// The maps of the sample cartridge imported from a folder that is not the
// current one give the ROM the program gives when run in a folder holding
// them, and the program's report is the outcome printed.
TEST(ImportFolder, AnotherFolderGivesTheProgramsRomAndReport) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    ASSERT_FALSE(sample().present.empty());
    ImportSetup by_function("edited maps");
    const ImportOutcome outcome = import_folder(by_function.rom(), by_function.maps);
    EXPECT_TRUE(outcome.ok()) << first_error_line(outcome);
    EXPECT_EQ(first_error_line(outcome), "");
    EXPECT_TRUE(outcome.rom_written);
    ASSERT_EQ(outcome.maps.size(), sample().present.size());
    for (size_t i = 0; i < outcome.maps.size(); ++i) {
        EXPECT_EQ(outcome.maps[i].map, sample().present[i]);
        EXPECT_EQ(outcome.maps[i].problem, -1);
    }
    // The layouts follow the level headers, one after another at even offsets.
    uint32_t next = import_headers_at + level_header_size * uint32_t(outcome.maps.size());
    for (const ImportedMap& m : outcome.maps)
        for (const PlacedLayout& l : m.layouts) {
            EXPECT_EQ(l.at, next) << int(m.map);
            next += l.size + l.size % 2;
        }

    ImportSetup by_program("");
    const ProgramResult r = run_program(romsmith_path(), {"rom.bin", "-import"}, by_program.dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(by_function.rom_bytes(), by_program.rom_bytes());
    EXPECT_NE(by_function.rom_bytes(), sample().rom);
    CapturedRun printed;
    print_import(printed.run.con, outcome);
    EXPECT_EQ(printed.output(), r.out);
    EXPECT_EQ(printed.run.con.errors, 0);
}

// Every refusal stops the import with the ROM file as it was, and the first
// error line is the one the program prints for the same folder.
TEST(ImportFolder, RefusalsAsDataWithTheProgramsFirstErrorLine) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const uint8_t first = sample().present.front();
    const std::string first_name = map_file_name(first);
    struct Case {
        const char* name;
        ImportProblem::Kind kind;
        void (*spoil)(const ImportSetup& s, const std::string& first_name);
    };
    const Case cases[] = {
        {"a damaged map file", ImportProblem::damaged_map,
         [](const ImportSetup& s, const std::string& n) {
             ASSERT_TRUE(write_file_atomic(s.maps + "/" + n, Bytes{'Z', 'M', 'A', 'P'}));
         }},
        {"two files for one map", ImportProblem::two_files_for_a_map,
         [](const ImportSetup& s, const std::string& n) {
             std::string upper = n;
             for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
             std::filesystem::copy_file(s.maps + "/" + n, s.maps + "/" + upper);
         }},
        {"no map file", ImportProblem::no_map_files,
         [](const ImportSetup& s, const std::string&) {
             for (const auto& f : sample().map_files) std::filesystem::remove(s.maps + "/" + map_file_name(f.first));
         }},
        {"not the game's cartridge", ImportProblem::not_a_cartridge,
         [](const ImportSetup& s, const std::string&) {
             ASSERT_TRUE(write_file_atomic(s.rom(), Bytes(0x100000, 0)));
         }},
        {"no ROM file", ImportProblem::rom_unreadable,
         [](const ImportSetup& s, const std::string&) { std::filesystem::remove(s.rom()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same spoiled folder twice: one for the function, one for the program.
        ImportSetup by_function("maps"), by_program("");
        c.spoil(by_function, first_name);
        c.spoil(by_program, first_name);
        const bool had_rom = std::filesystem::exists(by_function.rom());
        const Bytes before = had_rom ? by_function.rom_bytes() : Bytes();

        const ImportOutcome outcome = import_folder(by_function.rom(), by_function.maps);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.problems.front().kind, c.kind);
        EXPECT_FALSE(outcome.rom_written);
        if (had_rom) {
            EXPECT_EQ(by_function.rom_bytes(), before);
        }

        // The program, run in its folder on a ROM of the same path length, prints the same first line
        // (only "the current folder" is said of the folder it runs in).
        const ProgramResult r = run_program(romsmith_path(), {by_program.rom(), "-import"}, by_program.dir.path);
        EXPECT_EQ(r.status, 1);
        // (and the map files it reads are named without a folder).
        std::string expected = first_error_line(outcome);
        auto replace_all = [&expected](const std::string& from, const std::string& to) {
            for (size_t at = 0; (at = expected.find(from, at)) != std::string::npos; at += to.size())
                expected.replace(at, from.size(), to);
        };
        replace_all("the folder \"" + by_function.maps + "\"", "the current folder");
        replace_all(by_function.maps + "/", "");
        replace_all(by_function.dir.path, by_program.dir.path);
        EXPECT_EQ(expected, first_error_in(r.out)) << r.out;
    }
}

// What the import lost is data: the levels, in order, that the ROM could play
// before and cannot after, each with the map it played and its name, for the
// editor's play-test to show as it likes. A folder without two of the sample's
// maps loses exactly the levels that play them; a whole folder loses none.
TEST(ImportFolder, TheLevelsLostAreData) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    ASSERT_GE(sample().present.size(), 2u);
    ImportSetup whole("maps");
    const ImportOutcome complete = import_folder(whole.rom(), whole.maps);
    ASSERT_TRUE(complete.ok()) << first_error_line(complete);
    EXPECT_TRUE(complete.levels_lost.empty());

    const uint8_t gone[2] = {sample().present.front(), sample().present.back()};
    ImportSetup partial("maps");
    for (uint8_t m : gone) std::filesystem::remove(partial.maps + "/" + map_file_name(m));
    const ImportOutcome outcome = import_folder(partial.rom(), partial.maps);
    ASSERT_TRUE(outcome.ok()) << first_error_line(outcome);
    std::vector<int> expected;
    for (int level = 0; level < level_count; ++level)
        if (import_level_order[level] == gone[0] || import_level_order[level] == gone[1]) expected.push_back(level);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(outcome.levels_lost.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const LostLevel& l = outcome.levels_lost[i];
        EXPECT_EQ(l.level, expected[i]);
        EXPECT_EQ(l.map, import_level_order[expected[i]]);
        EXPECT_EQ(l.name, read_level_entry(sample().rom, l.level).name);
        EXPECT_FALSE(l.name.empty());
    }
}
