// The folder the programs read tessrin.dat and the themes from before the
// map's: their own, or the suite's data folder when installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/base/program_path.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramDataFolder, InstalledProgramsUseTheSuitesDataFolder) {
    TempDir root;
    fs::create_directories(root.file("usr/bin"));
    fs::create_directories(root.file("usr/share/zorvan-tools"));
    fs::create_directories(root.file("opt/tools/bin"));
    fs::create_directories(root.file("build/bin"));
    fs::create_directories(root.file("build/share"));
    const struct {
        std::string executable_folder, data_folder;
    } cases[] = {
        {root.file("usr/bin/"), root.file("usr/share/zorvan-tools/")},
        {root.file("opt/tools/bin/"), root.file("opt/tools/bin/")},  // no share/zorvan-tools beside
        {root.file("build/bin/"), root.file("build/bin/")},          // a share without the suite's folder
        {root.file("usr/"), root.file("usr/")},                      // not a bin folder
        {"", ""},                                                    // the current folder
    };
    for (const auto& c : cases) EXPECT_EQ(program_data_folder(c.executable_folder), c.data_folder);
}

}  // namespace
