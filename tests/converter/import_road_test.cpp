// The road a level designer takes, through the programs on the sample
// cartridge: -all fills a folder, maps are left out of it, and -import into a
// fresh copy warns of exactly the levels that the ROM could play before and
// cannot after, as -levels shows them on both ROMs. Levels the sample never
// could play (it holds only some of the game's maps) are never counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/converter/sample_cartridge.h"

namespace {

namespace fs = std::filesystem;

SampleCartridge& sample() { return SampleCartridge::get(); }

// One line of -levels: the level, its name and the map it plays, and whether
// the ROM holds that map.
struct Listed {
    std::string name;
    unsigned map = 0;
    bool played = false;
};

// -levels of a ROM, read back by level number.
std::map<unsigned, Listed> levels_of(const std::string& rom, const std::string& dir) {
    const ProgramResult r = run_program(romsmith_path(), {rom, "-levels"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    std::map<unsigned, Listed> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t map_at = line.find("  map ");
        if (line.size() < 4 || map_at == std::string::npos) continue;
        Listed l;
        l.name = line.substr(4, map_at - 4);
        l.name.erase(l.name.find_last_not_of(' ') + 1);
        l.map = unsigned(std::stoul(line.substr(map_at + 6, 2), nullptr, 16));
        l.played = line.compare(line.size() - 6, 6, "no map") != 0;
        out[unsigned(std::stoul(line.substr(0, 2), nullptr, 16))] = l;
    }
    EXPECT_EQ(out.size(), 106u) << r.out;
    return out;
}

std::string hex2(unsigned v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

std::string romsmith_name() {
    const std::string path = romsmith_path();
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".exe") == 0 ? "romsmith.exe" : "romsmith";
}

// The warning the import must end with for these lost levels (by number).
std::string expected_warning(const std::map<unsigned, Listed>& before, const std::vector<unsigned>& lost) {
    if (lost.empty()) return "";
    std::string w = lost.size() == 1
                        ? "\nWARNING: 1 level can no longer be played: its map had no map file in this folder.\n"
                        : "\nWARNING: " + std::to_string(lost.size()) +
                              " levels can no longer be played: their maps had no map file in this folder.\n";
    for (size_t i = 0; i < lost.size() && i < 3; ++i) {
        const Listed& l = before.at(lost[i]);
        w += "  level " + hex2(lost[i]) + " " + l.name + " (map " + hex2(l.map) + ")\n";
    }
    if (lost.size() > 3) w += "  and " + std::to_string(lost.size() - 3) + " more\n";
    return w + "To import every map, run \"" + romsmith_name() +
           " <original ROM> -all\" in this folder first (it keeps\n"
           "the map files you edited and adds the others), then import into a fresh copy of that ROM.\n";
}

TEST(ImportRoad, WarnsOfExactlyTheLevelsThatLostTheirMap) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    TempDir road;
    ASSERT_TRUE(write_file_atomic(road.file("sample.bin"), sample().rom));
    fs::create_directory(road.file("all"));
    const ProgramResult all = run_program(romsmith_path(), {"../sample.bin", "-all"}, road.file("all"));
    ASSERT_EQ(all.status, 0) << all.out;
    const std::map<unsigned, Listed> before = levels_of("sample.bin", road.path);
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](const auto& l) { return !l.second.played; }), 0)
        << "the sample has levels it cannot play, which no import may count";

    // The levels each present map is played by, from -levels alone.
    std::map<unsigned, std::vector<unsigned>> played_by;
    for (const auto& [level, l] : before)
        if (l.played) played_by[l.map].push_back(level);
    ASSERT_GE(played_by.size(), 4u);
    std::vector<unsigned> maps;
    for (const auto& p : played_by) maps.push_back(p.first);
    const unsigned level00_map = before.at(0).map;

    const struct {
        const char* what;
        std::vector<unsigned> left_out;
    } cases[] = {
        {"the whole folder -all wrote: no warning", {}},
        {"the map of level 00 missing", {level00_map}},
        {"one map missing, another", {maps.back()}},
        {"four maps missing: three named, the rest counted", {maps[0], maps[1], maps[2], maps[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const auto& e : fs::directory_iterator(road.file("all"))) {
            const std::string name = e.path().filename().string();
            bool left_out = false;
            for (unsigned m : c.left_out) left_out = left_out || name == map_file_name(uint8_t(m));
            if (!left_out) fs::copy_file(e.path(), dir.file(name));
        }
        ASSERT_TRUE(write_file_atomic(dir.file("play.bin"), sample().rom));  // a fresh copy
        const ProgramResult r = run_program(romsmith_path(), {"play.bin", "-import"}, dir.path);
        ASSERT_EQ(r.status, 0) << r.out;

        std::vector<unsigned> lost;
        for (unsigned m : c.left_out) lost.insert(lost.end(), played_by[m].begin(), played_by[m].end());
        std::sort(lost.begin(), lost.end());
        const size_t done = r.out.find("\ndone!\n");
        ASSERT_NE(done, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(done + 7), expected_warning(before, lost));
        EXPECT_EQ(r.out.find("WARNING") == std::string::npos, lost.empty()) << r.out;

        // -levels on the imported ROM agrees: "no map" for the levels that had
        // none before and for the lost ones, for no other.
        const std::map<unsigned, Listed> after = levels_of("play.bin", dir.path);
        for (const auto& [level, l] : before) {
            const bool is_lost = std::find(lost.begin(), lost.end(), level) != lost.end();
            EXPECT_EQ(after.at(level).played, l.played && !is_lost) << "level " << hex2(level);
        }
    }
}

}  // namespace
