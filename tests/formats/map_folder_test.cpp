// The map-file name rule and the listing of a folder by map number.
#include "formats/map_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bytes.h"
#include "tests/support/program_run.h"

// Checks that a map number is read from the whole file name, as two hex digits in either case up
// to 7D, with -1 for the other names tried, and that a folder listing groups names by that number.
// The listing runs on real files in a temporary folder.
TEST(MapFolder, MapNumberOfAName) {
    struct Case {
        const char* name;
        int map;
    };
    const Case cases[] = {
        {"map00.zvm", 0x00}, {"map2E.zvm", 0x2E}, {"MAP2e.ZVM", 0x2E}, {"map7d.zvm", 0x7D},
        {"map7e.zvm", -1},   {"mapff.zvm", -1},   {"mapXY.zvm", -1},   {"map2e.zvm.bak", -1},
        {"map2e.zvt", -1},   {"map2.zvm", -1},    {"xmap2e.zvm", -1},  {"", -1},
        {"map 2.zvm", -1},   {"map-1.zvm", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(map_number_of(c.name), c.map) << c.name;
}

TEST(MapFolder, ListsAFoldersMapFilesByNumber) {
    TempDir dir;
    // The two spellings of 0A need a file system that tells case apart; otherwise the second write
    // replaces the first and slot 0x0A holds one name.
    for (const char* name : {"map01.zvm", "MAP0A.ZVM", "map0a.zvm", "map7E.zvm", "notes.txt", "map01.zvm.bak"})
        ASSERT_TRUE(write_file_atomic(dir.file(name), Bytes{1}));
    const std::vector<std::vector<std::string>> names = map_files_by_number(dir.path);
    ASSERT_EQ(names.size(), size_t(map_file_numbers));
    for (int m = 0; m < map_file_numbers; ++m) {
        if (m == 0x01) EXPECT_EQ(names[size_t(m)], std::vector<std::string>{"map01.zvm"});
        else if (m == 0x0A) EXPECT_EQ(names[size_t(m)], (std::vector<std::string>{"MAP0A.ZVM", "map0a.zvm"}));
        else EXPECT_TRUE(names[size_t(m)].empty()) << m;
    }
    EXPECT_EQ(path_in_folder(dir.path, "map01.zvm"), dir.path + "/map01.zvm");
    // The folders "." and "" both leave the name bare, with no "./" or "/" in front.
    EXPECT_EQ(path_in_folder(".", "map01.zvm"), "map01.zvm");
    EXPECT_EQ(path_in_folder("", "map01.zvm"), "map01.zvm");
    // A folder that is not there holds no map files.
    for (const std::vector<std::string>& n : map_files_by_number(dir.file("gone"))) EXPECT_TRUE(n.empty());
}
