// The folder of a path with the separators of Linux ("/") and of Windows
// ("\\" and "/"): the rule that finds tessrin.dat and the theme files next to
// the program on either system.
#include <gtest/gtest.h>

#include "editor/core/base/program_path.h"

namespace {

struct FolderCase {
    const char* path;
    const char* on_linux;
    const char* on_windows;
};

const FolderCase FOLDER_CASES[] = {
    {"tessrin", "", ""},
    {"/tessrin", "", ""},  // the only separator is the first character
    {"\\tessrin.exe", "", ""},
    {"./tessrin", "./", "./"},
    {"/usr/local/bin/tessrin", "/usr/local/bin/", "/usr/local/bin/"},
    {"C:\\Games\\Zorvan\\tessrin.exe", "", "C:\\Games\\Zorvan\\"},
    {"C:/Games/Zorvan/tessrin.exe", "C:/Games/Zorvan/", "C:/Games/Zorvan/"},
    {"C:\\Games/Zorvan\\tessrin.exe", "C:\\Games/", "C:\\Games/Zorvan\\"},
    {"..\\tools\\", "", "..\\tools\\"},
    {"Z:\\tmp\\back\\slash/dir/tessrin", "Z:\\tmp\\back\\slash/dir/", "Z:\\tmp\\back\\slash/dir/"},
    {"", "", ""},
};

TEST(PathSeparators, FolderOfAPathOnLinuxAndOnWindows) {
    for (const FolderCase& c : FOLDER_CASES) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(c.path, "/"), c.on_linux);
        EXPECT_EQ(folder_of(c.path, "\\/"), c.on_windows);
    }
}

TEST(PathSeparators, ThisSystemBuildsPathsWithASeparatorItReads) {
    EXPECT_NE(std::string(PATH_SEPARATORS).find(PATH_SEPARATOR), std::string::npos);
    EXPECT_EQ(folder_of(std::string("maps") + PATH_SEPARATOR + "map01.zvm"), std::string("maps") + PATH_SEPARATOR);
}

}  // namespace
