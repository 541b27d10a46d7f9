// F5's play-test as the Windows editor runs it, for the Windows tests under
// wine (where keys do not reach Allegro): plays the map named on the command
// line with romsmith's import and the emulator TESSRIN_EMULATOR names, and
// prints the message line.
//   play-check.exe MAP
#include <cstdio>
#include <filesystem>
#include <string>

#include "converter/import.h"
#include "editor/core/play_test.h"
#include "editor/core/program_path.h"

namespace {

// romsmith -import's action in the folder, its output kept for the first
// ERROR line.
ImportOutcome import_in(const std::string& rom_path, const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string rom = fs::absolute(rom_path).string();
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    Run run;
    std::string said;
    run.con.findings = &said;
    ImportOutcome out;
    if (Status loaded = load_rom(run.rom, rom, true); !loaded) {
        said = "ERROR: " + loaded.message() + "\n";
    } else {
        import_maps(run);
        out.ok = run.con.errors == 0;
    }
    fs::current_path(here);
    const size_t at = said.find("ERROR: ");
    if (at != std::string::npos) out.first_error = said.substr(at, said.find('\n', at) - at);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: play-check MAP\n");
        return 2;
    }
    const std::string program_folder = folder_of(program_path(argv[0]));
    PlayTest p;
    p.map_path = argv[1];
    p.import_maps = import_in;
    p.start_emulator = [&program_folder](const std::string& rom) { return start_emulator(rom, program_folder); };
    std::printf("%s\n", play_test(p).c_str());
    return 0;
}
