// romsmith -all on the sample cartridge: the same files as -map, -theme and
// -resource one by one, one line per file and a summary, no pause when all
// went well, and one pause and exit status 1 when a file could not be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "converter/level_report.h"
#include "rom/block_codec.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/theme_file.h"
#include "tests/converter/sample_cartridge.h"

namespace {

SampleCartridge& sample() { return SampleCartridge::get(); }

const std::string pause_prompt = "Press any key to continue . . . ";

// The themes the sample's present maps use, from their level headers.
std::set<uint8_t> used_themes() {
    std::set<uint8_t> themes;
    RomReader rom(sample().rom);
    for (uint8_t m : sample().present) {
        const uint8_t t = load_level_header(rom, m).map_theme();
        if (t >= 1 && t <= 10) themes.insert(t);
    }
    return themes;
}

// The lines -all shows under a map file of the sample: the unknown block
// entries its block layout holds (the sample's only findings), as the block
// decoder reports them.
std::string findings(uint8_t map) {
    RomReader rom(sample().rom);
    const LevelHeader h = load_level_header(rom, map);
    const DecodedBlocks blocks = decode_block_grid(sample().rom, h.block_layout, h.width, h.height, all_block_types);
    std::string shown;
    char line[64];
    for (const UnknownBlock& u : blocks.unknown) {
        std::snprintf(line, sizeof line, "  Found block-type 0x%02X at 0x%06X\n", u.code, u.position);
        shown += line;
    }
    EXPECT_EQ(blocks.more_unknown, 0u);
    return shown;
}

ProgramResult run_all(const TempDir& dir) {
    EXPECT_TRUE(write_file_atomic(dir.file("rom.bin").c_str(), sample().rom));
    return run_program(romsmith_path(), {"rom.bin", "-all"}, dir.path);
}

Bytes file(const TempDir& dir, const std::string& name) {
    Bytes b;
    EXPECT_TRUE(read_file(dir.file(name).c_str(), b)) << name;
    return b;
}

}  // namespace

TEST(ExtractAll, WritesEveryMapItsThemesAndTheResourceFile) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    TempDir dir;
    const ProgramResult r = run_all(dir);
    EXPECT_EQ(r.status, 0) << r.out;

    std::string expected = "\n";
    for (uint8_t m : sample().present) {
        expected += "wrote " + map_file_name(m) + "\n" + findings(m);
        EXPECT_EQ(file(dir, map_file_name(m)), sample().map_files[m]) << map_file_name(m);
    }
    const std::set<uint8_t> themes = used_themes();
    for (uint8_t t : themes) {
        expected += "wrote " + theme_file_name(t) + "\n";
        EXPECT_EQ(file(dir, theme_file_name(t)), sample().theme_files[t]) << theme_file_name(t);
    }
    expected += "wrote tessrin.dat\n";
    EXPECT_EQ(file(dir, "tessrin.dat"), sample().resource_file);
    const size_t maps = sample().present.size();
    expected += "\n" + std::to_string(maps) + " of " + std::to_string(maps) + " map files, " +
                std::to_string(themes.size()) + " of " + std::to_string(themes.size()) +
                " theme files and 1 of 1 resource file written\n";
    EXPECT_EQ(r.out, expected);

    // Nothing else but the record of the ROM: maps the ROM does not hold
    // leave no file and no word.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.path().filename() != "rom.bin";
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("rom.txt")));
    EXPECT_EQ(files, maps + themes.size() + 1 + 1);
}

TEST(ExtractAll, AFileThatCannotBeWrittenIsCountedAndPausesOnceAtTheEnd) {
    // A folder where one map file should go: that file fails, the others are
    // written as usual.
    TempDir dir;
    const uint8_t blocked = sample().present.at(1);
    std::filesystem::create_directory(dir.file(map_file_name(blocked)));
    const ProgramResult r = run_all(dir);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string failed = map_file_name(blocked) + " not written\n  ERROR: ";
    EXPECT_NE(r.out.find(failed), std::string::npos) << r.out;
    const size_t maps = sample().present.size();
    const std::string summary = std::to_string(maps - 1) + " of " + std::to_string(maps) + " map files, ";
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    const std::string end = " resource file written; 1 failed\n" + pause_prompt + "\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;
    EXPECT_EQ(r.out.find(pause_prompt), r.out.size() - end.size() + end.find(pause_prompt)) << "one pause only";
    for (uint8_t m : sample().present) {
        if (m != blocked) {
            EXPECT_EQ(file(dir, map_file_name(m)), sample().map_files[m]) << map_file_name(m);
        }
    }
    EXPECT_EQ(file(dir, "tessrin.dat"), sample().resource_file);
}
