// The converter's command-line normaliser: any argument list (the input's
// NUL-separated words after the program name) is either usage, a range
// refusal with its message, or settings that are all within their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/cli.h"
#include "converter/level_report.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"romsmith"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word.push_back(char(data[i]));
        }
    }
    if (!word.empty()) args.push_back(word);

    const CommandLine cl = parse_command_line(args);
    switch (cl.status) {
    case CommandLine::usage: break;
    case CommandLine::out_of_range: FUZZ_CHECK(!cl.message.empty()); break;
    case CommandLine::ok: {
        const Settings& s = cl.settings;
        FUZZ_CHECK(args.size() >= 3);
        FUZZ_CHECK(cl.rom_path == args[1]);
        FUZZ_CHECK(s.level == 0xFF || s.level <= last_level);
        FUZZ_CHECK(s.map == 0xFF || s.map <= last_map);
        FUZZ_CHECK(s.theme == 0xFF || (s.theme >= 1 && s.theme <= 10));
        FUZZ_CHECK(s.block_filter == 0xFF || s.block_filter <= 0x10);
        break;
    }
    }
    return 0;
}
