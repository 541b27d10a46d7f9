// -levels: one line per level, checked against the -info report of each level
// of the sample cartridge, and the line's columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "converter/level_list.h"
#include "formats/bytes.h"
#include "rom/layout.h"
#include "tests/support/program_run.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The value after a field's label in an -info report ("NAME:          ...").
std::string field(const std::string& report, const std::string& label) {
    const size_t at = report.find("\n" + label + ":");
    if (at == std::string::npos) return "";
    const size_t from = report.find_first_not_of(' ', at + label.size() + 2);
    return report.substr(from, report.find('\n', from) - from);
}

std::string hex2(int v) {
    char s[4];
    std::snprintf(s, sizeof s, "%02X", unsigned(v));
    return s;
}

}  // namespace

// Every line says what -info says of its level: the name, the map, the map's
// size in screens (with its rows) and theme, or "no map" where -info warns
// that the map is not there.
TEST(LevelList, AgreesWithTheInfoReportOfEveryLevel) {
    TempDir dir;
    const ProgramResult built = run_program(std::string(ZT_BIN_DIR) + "/make-sample-rom", {"sample.bin"}, dir.path);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const ProgramResult listed = run_program(romsmith_path(), {"sample.bin", "-levels"}, dir.path);
    ASSERT_EQ(listed.status, 0) << listed.out;
    const std::vector<std::string> lines = lines_of(listed.out);
    ASSERT_EQ(lines.size(), size_t(level_count)) << listed.out;

    int absent = 0, with_attributes = 0, without_attributes = 0;
    for (int level = 0; level < level_count; ++level) {
        SCOPED_TRACE("level " + hex2(level));
        const ProgramResult info = run_program(romsmith_path(), {"sample.bin", "-info", hex2(level)}, dir.path);
        ASSERT_EQ(info.status, 0) << info.out;
        const std::string& line = lines[size_t(level)];
        const std::string name = field(info.out, "NAME");
        ASSERT_EQ(line.rfind(hex2(level) + "  " + name + " ", 0), 0u) << line;

        // After the padded name: "map MM", then "no map" or the size and the theme.
        std::istringstream rest(line.substr(4 + name.size()));
        std::string word, map;
        rest >> word >> map;
        EXPECT_EQ(word, "map");
        EXPECT_EQ("0x" + map, field(info.out, "MAP"));
        std::string tail;
        std::getline(rest >> std::ws, tail);
        if (info.out.find("WARNING: map 0x" + map + " does not exist") != std::string::npos) {
            EXPECT_EQ(tail, "no map");
            ++absent;
            continue;
        }
        const std::string width = field(info.out, "LEVEL X"), height = field(info.out, "LEVEL Y");
        std::string size = width.substr(0, width.find(' ')) + " x " + height.substr(0, height.find(' ')) + " screens";
        if (const size_t plus = height.find(" + "); plus != std::string::npos)
            size += height.substr(plus, height.find(" rows") + 5 - plus);
        const std::string theme = field(info.out, "MAP THEME");
        ASSERT_EQ(tail.rfind(size + " ", 0), 0u) << tail;
        // The theme, then chase and weather as the report's ATTRIBUTES words
        // them, and nothing after the theme when neither is set.
        std::istringstream after_size(tail.substr(size.size()));
        std::string theme_word, attributes;
        after_size >> theme_word;
        EXPECT_EQ(theme_word, theme.substr(0, theme.find(' ')));
        std::getline(after_size >> std::ws, attributes);
        EXPECT_EQ(attributes, field(info.out, "ATTRIBUTES")) << line;
        if (attributes.empty()) {
            EXPECT_EQ(tail.substr(tail.size() - theme_word.size()), theme_word) << "no trailing blanks: " << line;
        }
        ++(attributes.empty() ? without_attributes : with_attributes);
    }
    // The sample holds levels of both kinds.
    EXPECT_GT(absent, 0);
    EXPECT_LT(absent, level_count);
    EXPECT_GT(with_attributes, 0);
    EXPECT_GT(without_attributes, 0);
}

TEST(LevelList, ColumnsAndTheSizeWithRows) {
    LevelEntry e;
    e.level = 0x1B;
    e.name = "Road";
    e.map = 0x0E;
    e.map_present = true;
    e.header.width = 12;
    e.header.height = 2;
    e.header.extra_rows = 2;
    e.header.attributes[1] = 0x03;
    EXPECT_EQ(level_list_line(e, 8, 23), "1B  Road      map 0E  12 x 2 screens + 4 rows  hill");
    e.header.extra_rows = 0;
    EXPECT_EQ(level_list_line(e, 4, 13), "1B  Road  map 0E  12 x 2 screens  hill");
    // Chase and weather follow the theme, padded to the widest theme; a
    // level without them ends at its theme whatever the width.
    EXPECT_EQ(level_list_line(e, 4, 13, 6), "1B  Road  map 0E  12 x 2 screens  hill");
    struct Attributes {
        uint8_t first, second;
        const char* tail;
    };
    const Attributes attributes[] = {
        {0x83, 0x03, "hill    chase"},
        {0x03, 0x13, "hill    lava"},
        {0x03, 0x23, "hill    weather"},
        {0x83, 0x33, "hill    chase; weather + hail"},
        {0x7F, 0xC3, "hill"},  // the other bits are no attributes
    };
    for (const Attributes& a : attributes) {
        e.header.attributes[0] = a.first;
        e.header.attributes[1] = a.second;
        EXPECT_EQ(level_list_line(e, 4, 13, 6), std::string("1B  Road  map 0E  12 x 2 screens  ") + a.tail);
    }
    e.map_present = false;
    EXPECT_EQ(level_list_line(e, 6, 24), "1B  Road    map 0E  no map");
}

// A file that ends before the level tables: the lines are printed from the
// zeros read past its end, and the error says where it ended.
TEST(LevelList, ARomCutBeforeItsTablesFails) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("short.bin"), Bytes(0x1000, 0)));
    const ProgramResult r = run_program(romsmith_path(), {"short.bin", "-levels"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ERROR: the ROM ends before offset 0x"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", read by the level list\n"), std::string::npos) << r.out;
}

// -levels is a flag: it goes with valued options, not with another flag.
TEST(LevelList, IsAFlagOfItsOwn) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), Bytes(0x1000, 0)));
    const ProgramResult two = run_program(romsmith_path(), {"rom.bin", "-levels", "-all"}, dir.path);
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.out.rfind("ERROR: two flags, \"-levels\" and \"-all\"; one run takes one\n", 0), 0u) << two.out;
    const ProgramResult with_info = run_program(romsmith_path(), {"rom.bin", "-info", "00", "-levels"}, dir.path);
    EXPECT_NE(with_info.out.find("LEVEL:         0x00\n"), std::string::npos) << with_info.out;
    EXPECT_NE(with_info.out.find("\n69  "), std::string::npos) << with_info.out;
}
