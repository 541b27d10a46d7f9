#include "converter/cli.h"

#include "converter/decompress_dump.h"
#include "converter/extract_all.h"
#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "converter/import.h"
#include "converter/level_list.h"
#include "converter/level_report.h"
#include "converter/output.h"
#include "formats/program_names.h"
#include "zt_version.h"
#include "rom/cartridge.h"
#include "rom/compression.h"

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Looked for in this order; only the first one found is taken.
struct FlagWord {
    const char* word;
    uint8_t Settings::*flag;
};
constexpr FlagWord flag_words[] = {{"-resource", &Settings::resource},
                                   {"-import", &Settings::import},
                                   {"-all", &Settings::all},
                                   {"-levels", &Settings::levels}};
constexpr const char* option_words[5] = {"-info", "-map", "-theme", "-block", "-decompress"};

bool is_option_word(const std::string& s) {
    for (const char* w : option_words)
        if (s == w) return true;
    return false;
}

bool is_flag_word(const std::string& s) {
    for (const FlagWord& w : flag_words)
        if (s == w.word) return true;
    return false;
}

// Why an argument list does not fit the rules, read as a user reads it:
// flags stand alone, every option word takes the argument after it. "" when
// the list has no argument after the ROM path.
std::string usage_reason(const std::vector<std::string>& a) {
    const size_t n = a.size();
    const std::string* flag = nullptr;
    int options = 0;
    for (size_t i = 2; i < n; ++i) {
        if (is_flag_word(a[i])) {
            if (flag) return "two flags, \"" + *flag + "\" and \"" + a[i] + "\"; one run takes one";
            flag = &a[i];
        } else if (is_option_word(a[i])) {
            if (i + 1 >= n || is_option_word(a[i + 1]) || is_flag_word(a[i + 1]))
                return "missing value for option \"" + a[i] + "\"";
            ++options;
            ++i;
        } else {
            return "unknown option \"" + a[i] + "\"";
        }
    }
    if (options > 3) return "too many options; one run takes up to three valued options and one flag";
    return "";
}

}  // namespace

std::optional<uint32_t> parse_hex(const std::string& text, size_t width) {
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < width && i < text.size(); ++i) {
        const int d = hex_digit(text[i]);
        if (d < 0) return std::nullopt;
        value = (value << 4) | uint32_t(d);
    }
    return value;
}

namespace {

// An odd count means one flag word stands at an option position; only the
// first one found is taken out of a. False when there is none.
bool take_flag(std::vector<std::string>& a, Settings& s) {
    for (const FlagWord& w : flag_words) {
        for (size_t p = 2; p <= 8 && p < a.size(); p += 2) {
            if (a[p] == w.word) {
                s.*w.flag = 1;
                a.erase(a.begin() + long(p));
                return true;
            }
        }
    }
    return false;
}

// One valued option: its word, the digits it reads, and the check of its range.
struct ValuedOption {
    const char* word;
    size_t width;
    // Stores the value; returns the range message, or nullptr when it fits.
    const char* (*store)(Settings& s, uint32_t v);
};

constexpr ValuedOption valued_options[] = {
    {"-info", 2,
     [](Settings& s, uint32_t v) -> const char* {
         s.level = uint8_t(v);
         return s.level > last_level ? "level is out of range; only levels between 00 and 69 are allowed" : nullptr;
     }},
    {"-map", 2,
     [](Settings& s, uint32_t v) -> const char* {
         s.map = uint8_t(v);
         return s.map > last_map ? "map is out of range; only maps between 0 and 7D are allowed" : nullptr;
     }},
    {"-theme", 1,
     [](Settings& s, uint32_t v) -> const char* {
         s.theme = uint8_t(v);
         return s.theme == 0 || s.theme > 0x0A ? "theme is out of range; only themes between 1 and A are allowed"
                                               : nullptr;
     }},
    {"-block", 2,
     [](Settings& s, uint32_t v) -> const char* {
         s.block_filter = uint8_t(v);
         return s.block_filter > 0x10 && s.block_filter != 0xFF
                    ? "block is out of range; only blocks between 00 and 10 are allowed"
                    : nullptr;
     }},
    {"-decompress", 6,
     [](Settings& s, uint32_t v) -> const char* {
         s.decompress_address = int32_t(v);
         return nullptr;
     }},
};

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> a = args;
    Settings& s = cl.settings;
    auto usage = [&cl, &args]() {
        cl.status = CommandLine::usage;
        cl.message = usage_reason(args);
        return cl;
    };

    bool flag_found = false;
    if (a.size() % 2 == 1) {
        flag_found = take_flag(a, s);
        if (!flag_found) return usage();
    }
    const size_t n = a.size();
    if (!(n == 4 || n == 6 || n == 8 || (n == 2 && flag_found))) return usage();
    for (size_t p = 2; p < n; p += 2)
        if (!is_option_word(a[p])) return usage();

    s.level = s.map = s.theme = 0xFF;
    for (const ValuedOption& o : valued_options) {
        // The value of an option: the argument after the first position holding its word.
        const std::string* text = nullptr;
        for (size_t p = 2; p < n && !text; p += 2)
            if (a[p] == o.word) text = &a[p + 1];
        if (!text) continue;
        const std::optional<uint32_t> v = parse_hex(*text, o.width);
        if (!v) {
            cl.status = CommandLine::usage;
            cl.message = "\"" + *text + "\" is not a hexadecimal value for " + o.word;
            return cl;
        }
        if (const char* range = o.store(s, *v)) {
            cl.status = CommandLine::out_of_range;
            cl.message = range;
            return cl;
        }
    }

    cl.rom_path = a[1];
    cl.status = CommandLine::ok;
    return cl;
}

void print_banner(Console& con) {
    con.print("\n\nT-W, by Quillanemoor\nRomsmith: Data converter for Zorvan\n%s\n\n", __DATE__);
}

namespace {

void print_usage_lines(Console& con) {
    print_banner(con);
    static constexpr const char* lines[] = {
        "USAGE: " ROMSMITH_PROGRAM " [rom.bin] [options]",
        " -info XX\t\tDisplay header data for level XX",
        " -map XX\t\tDump data for map XX",
        "   -block XX\t\tIgnore all blocks in map dump but XX",
        " -theme X\t\tDump data for theme X",
        " -decompress XXXXXX\tDump data at address XXXXXX",
        " -resource\t\tCreate the \"tessrin.dat\" file needed by Tessrin",
        " -import\t\tImport all \"mapXX.zvm\" files to the ROM",
        "\nAll numbers must be in hexadecimal format\n",
        " -all\t\t\tDump every map, the themes they use and \"tessrin.dat\"",
    };
    for (const char* line : lines) con.print("%s\n", line);
}

}  // namespace

void print_usage(Console& con) {
    print_usage_lines(con);
    con.pause();
}

int run_program_option(const std::vector<std::string>& args, Console& con) {
    if (args.size() != 2) return -1;
    if (args[1] == "--version") {
        con.print("%s %s\n", ROMSMITH_PROGRAM, ZT_VERSION);
        return 0;
    }
    if (args[1] == "--help") {
        // Asked for, so no pause: the usage and the two options of their own.
        print_usage_lines(con);
        con.print("%s\n", " --help\t\t\tThis text\n --version\t\tThe version of " ROMSMITH_PROGRAM);
        return 0;
    }
    return -1;
}

int run_romsmith(const std::vector<std::string>& args, Run& run) {
    if (const int status = run_program_option(args, run.con); status >= 0) return status;
    CommandLine cl = parse_command_line(args);
    if (cl.status == CommandLine::usage) {
        if (!cl.message.empty()) run.con.error("%s", cl.message.c_str());
        print_usage(run.con);
        return 1;
    }
    if (cl.status == CommandLine::out_of_range) {
        run.con.error("%s", cl.message.c_str());
        run.con.pause();
        return 1;
    }
    run.settings = cl.settings;
    const Settings& s = run.settings;
    // Only the import writes into the ROM: it is opened for writing before
    // any action runs, so that a ROM it cannot write stops the run at once.
    if (Status loaded = load_rom(run.rom, cl.rom_path, s.import != 0); !loaded) {
        run.con.error("%s", loaded.message().c_str());
        run.con.pause();
        return 1;
    }
    run.level_name.clear();

    // The read-only actions go on with a file that is not the game's
    // cartridge, but say so first; the import refuses it.
    const bool reads =
        s.map != 0xFF || s.theme != 0xFF || s.level != 0xFF || s.decompress_address != -1 || s.resource || s.all ||
        s.levels;
    const Status cartridge = check_cartridge(run.rom.bytes, run.rom.path);
    if (reads && !cartridge) run.con.print("WARNING: %s\n", cartridge.message().c_str());
    // An import alone on a file that is no cartridge gets its one error from
    // the import, not a second one about the tables it does not hold.
    const std::optional<uint32_t> tables_past_end = build_map_present_table(run);
    if (reads || cartridge) report_read_past_end(run.con, tables_past_end, "while looking for the maps");
    // -all reports what it left undone (a map file kept) without an error line.
    bool all_done = true;
    if (s.map != 0xFF) {
        extract_map(run, s.map, s.block_filter);
    }
    if (s.theme != 0xFF) {
        extract_theme(run, s.theme);
    }
    if (s.level != 0xFF) {
        report_level(run, s.level);
    }
    if (s.decompress_address != -1) {
        decompress_dump(run, uint32_t(s.decompress_address));
    }
    if (s.resource) {
        extract_resource(run);
    }
    if (s.all) {
        all_done = extract_all(run);
    }
    if (s.levels) {
        list_levels(run);
    }
    if (s.import) {
        import_maps(run);
    }
    run.level_name.clear();
    return run.con.errors == 0 && all_done ? 0 : 1;
}
