// F5's play-test as the Windows editor runs it, for the Windows tests under
// wine (where keys do not reach Allegro): plays the map named on the command
// line with the import romsmith -import runs and the emulator
// TESSRIN_EMULATOR names, and prints the message line.
//   play-check.exe MAP
#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/core/tools/playtest/play_test.h"
#include "editor/core/base/program_path.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: play-check MAP\n");
        return 2;
    }
    const std::string program_folder = folder_of(program_path(argv[0]));
    PlayTest p;
    p.map_path = argv[1];
    p.import_maps = import_for_play;
    p.start_emulator = [&program_folder](const std::string& rom) { return start_emulator(rom, program_folder); };
    std::printf("%s\n", play_test(p).c_str());
    return 0;
}
