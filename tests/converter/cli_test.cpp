// The converter's command line: the normaliser as a table of argument lists,
// the hex parser, and the built romsmith run on small ROM images.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "converter/cli.h"
#include "converter/import.h"
#include "formats/bytes.h"
#include "rom/background_codec.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/enemy_codec.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

using Args = std::vector<std::string>;

namespace {

struct Expect {
    CommandLine::Status status;
    int level = 0xFF, map = 0xFF, theme = 0xFF, block = 0xFF;
    int32_t decompress = -1;
    int resource = 0, import = 0;
    const char* message = "";
    int all = 0;
};

Expect ok(int level, int map, int theme, int block = 0xFF, int32_t decompress = -1, int resource = 0, int import = 0) {
    return {CommandLine::ok, level, map, theme, block, decompress, resource, import, ""};
}
Expect all(int map = 0xFF) {
    Expect e = ok(0xFF, map, 0xFF);
    e.all = 1;
    return e;
}
// The usage text, after a line saying why ("" for the text alone).
Expect usage(const char* reason = "") {
    Expect e{CommandLine::usage};
    e.message = reason;
    return e;
}
Expect range(const char* message) {
    Expect e{CommandLine::out_of_range};
    e.message = message;
    return e;
}

const char* const level_range = "level is out of range; only levels between 00 and 69 are allowed";
const char* const map_range = "map is out of range; only maps between 0 and 7D are allowed";
const char* const theme_range = "theme is out of range; only themes between 1 and A are allowed";
const char* const block_range = "block is out of range; only blocks between 00 and 10 are allowed";

}  // namespace

TEST(CommandLine, Normalisation) {
    const std::pair<Args, Expect> cases[] = {
        {{"romsmith"}, usage()},
        {{"romsmith", "rom.bin"}, usage()},
        {{"romsmith", "rom.bin", "-resource"}, ok(0xFF, 0xFF, 0xFF, 0xFF, -1, 1, 0)},
        {{"romsmith", "rom.bin", "-import"}, ok(0xFF, 0xFF, 0xFF, 0xFF, -1, 0, 1)},
        {{"romsmith", "rom.bin", "-import", "-map", "05"}, ok(0xFF, 0x05, 0xFF, 0xFF, -1, 0, 1)},
        {{"romsmith", "rom.bin", "-map", "05", "-import"}, ok(0xFF, 0x05, 0xFF, 0xFF, -1, 0, 1)},
        {{"romsmith", "rom.bin", "-map", "05", "-theme", "3", "-info", "10"}, ok(0x10, 0x05, 0x03)},
        {{"romsmith", "rom.bin", "-info", "6A"}, range(level_range)},
        {{"romsmith", "rom.bin", "-info", "69"}, ok(0x69, 0xFF, 0xFF)},
        {{"romsmith", "rom.bin", "-info", "7"}, ok(0x07, 0xFF, 0xFF)},
        {{"romsmith", "rom.bin", "-info", "123"}, ok(0x12, 0xFF, 0xFF)},
        {{"romsmith", "rom.bin", "-theme", "10"}, ok(0xFF, 0xFF, 0x01)},
        {{"romsmith", "rom.bin", "-theme", "0"}, range(theme_range)},
        {{"romsmith", "rom.bin", "-theme", "B"}, range(theme_range)},
        {{"romsmith", "rom.bin", "-theme", "a"}, ok(0xFF, 0xFF, 0x0A)},
        {{"romsmith", "rom.bin", "-map", "7D"}, ok(0xFF, 0x7D, 0xFF)},
        {{"romsmith", "rom.bin", "-map", "7e"}, range(map_range)},
        {{"romsmith", "rom.bin", "-map", "01", "-block", "FF"}, ok(0xFF, 0x01, 0xFF, 0xFF)},
        {{"romsmith", "rom.bin", "-map", "01", "-block", "10"}, ok(0xFF, 0x01, 0xFF, 0x10)},
        {{"romsmith", "rom.bin", "-map", "01", "-block", "11"}, range(block_range)},
        {{"romsmith", "rom.bin", "-block", "03"}, ok(0xFF, 0xFF, 0xFF, 0x03)},
        {{"romsmith", "rom.bin", "-decompress", "992e4"}, ok(0xFF, 0xFF, 0xFF, 0xFF, 0x992E4)},
        {{"romsmith", "rom.bin", "-decompress", "1234567"}, ok(0xFF, 0xFF, 0xFF, 0xFF, 0x123456)},
        {{"romsmith", "rom.bin", "-Map", "05"}, usage("unknown option \"-Map\"")},
        {{"romsmith", "rom.bin", "-resource", "-map", "01", "-import"},
         usage("two flags, \"-resource\" and \"-import\"; one run takes one")},
        {{"romsmith", "rom.bin", "-resource", "-import", "-map", "01"},
         usage("two flags, \"-resource\" and \"-import\"; one run takes one")},
        {{"romsmith", "rom.bin", "-map", "-info"}, usage("\"-info\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", "05", "-map", "7F"}, ok(0xFF, 0x05, 0xFF)},
        {{"romsmith", "rom.bin", "-info", "01", "-info", "02", "-info", "03"}, ok(0x01, 0xFF, 0xFF)},
        // A second flag word at a value position is read as a value, and refused.
        {{"romsmith", "rom.bin", "-resource", "-map", "-import"},
         usage("\"-import\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-info", "01", "05"}, usage("unknown option \"05\"")},
        // -all is a flag like the others: looked for after them, one flag per run.
        {{"romsmith", "rom.bin", "-all"}, all()},
        {{"romsmith", "rom.bin", "-map", "05", "-all"}, all(0x05)},
        {{"romsmith", "rom.bin", "-all", "-import"}, usage("two flags, \"-all\" and \"-import\"; one run takes one")},
        {{"romsmith", "rom.bin", "-all", "-map", "-import"}, usage("missing value for option \"-map\"")},
        {{"romsmith", "rom.bin", "-resource", "-map", "-all"}, usage("\"-all\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-All"}, usage("unknown option \"-All\"")},
        {{"romsmith", "rom.bin", "-info", "01", "-map", "02", "-theme", "3", "-block", "04"},
         usage("too many options; one run takes up to three valued options and one flag")},
        {{"romsmith", "rom.bin", "-info", "01", "-map", "02", "-theme", "3", "-import"}, ok(0x01, 0x02, 0x03, 0xFF, -1, 0, 1)},
        {{"romsmith", "rom.bin", "-info", "01", "-map", "02", "-theme", "3", "-import", "-x"},
         usage("unknown option \"-x\"")},
        // Range checks go in the order level, map, theme, block.
        {{"romsmith", "rom.bin", "-map", "80", "-info", "70"}, range(level_range)},
        {{"romsmith", "rom.bin", "-block", "20", "-theme", "0"}, range(theme_range)},
        // Every character read (up to the value's width) must be a hexadecimal
        // digit, and there must be one; later characters are ignored.
        {{"romsmith", "rom.bin", "-map", "x5"}, usage("\"x5\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", "0x1"}, usage("\"0x1\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", "zz"}, usage("\"zz\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", ""}, usage("\"\" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", "1 "}, usage("\"1 \" is not a hexadecimal value for -map")},
        {{"romsmith", "rom.bin", "-map", "1"}, ok(0xFF, 0x01, 0xFF)},
        {{"romsmith", "rom.bin", "-map", "7dz"}, ok(0xFF, 0x7D, 0xFF)},
        {{"romsmith", "rom.bin", "-theme", "3x"}, ok(0xFF, 0xFF, 0x03)},
        {{"romsmith", "rom.bin", "-theme", "x"}, usage("\"x\" is not a hexadecimal value for -theme")},
        {{"romsmith", "rom.bin", "-map", "01", "-block", "xF"}, usage("\"xF\" is not a hexadecimal value for -block")},
        {{"romsmith", "rom.bin", "-info", "1g"}, usage("\"1g\" is not a hexadecimal value for -info")},
        {{"romsmith", "rom.bin", "-decompress", "z"}, usage("\"z\" is not a hexadecimal value for -decompress")},
        {{"romsmith", "rom.bin", "-decompress", "0x992e4"},
         usage("\"0x992e4\" is not a hexadecimal value for -decompress")},
        {{"romsmith", "rom.bin", "-decompress", "0992e4z"}, ok(0xFF, 0xFF, 0xFF, 0xFF, 0x992E4)},
        // A value is read before its range is checked.
        {{"romsmith", "rom.bin", "-info", "7z"}, usage("\"7z\" is not a hexadecimal value for -info")},
        // What is missing or wrong is said before the usage text.
        {{"romsmith", "rom.bin", "-frobnicate"}, usage("unknown option \"-frobnicate\"")},
        {{"romsmith", "rom.bin", "-info"}, usage("missing value for option \"-info\"")},
        {{"romsmith", "rom.bin", "-map", "01", "-theme"}, usage("missing value for option \"-theme\"")},
        {{"romsmith", "rom.bin", "-import", "05"}, usage("unknown option \"05\"")},
        {{"romsmith", "rom.bin", "-import", "-all", "-resource"},
         usage("two flags, \"-import\" and \"-all\"; one run takes one")},
    };
    for (const auto& [args, e] : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        CommandLine cl = parse_command_line(args);
        ASSERT_EQ(cl.status, e.status);
        EXPECT_EQ(cl.message, e.message);
        if (e.status != CommandLine::ok) continue;
        EXPECT_EQ(cl.rom_path, "rom.bin");
        EXPECT_EQ(cl.settings.level, e.level);
        EXPECT_EQ(cl.settings.map, e.map);
        EXPECT_EQ(cl.settings.theme, e.theme);
        EXPECT_EQ(cl.settings.block_filter, e.block);
        EXPECT_EQ(cl.settings.decompress_address, e.decompress);
        EXPECT_EQ(cl.settings.resource, e.resource);
        EXPECT_EQ(cl.settings.import, e.import);
        EXPECT_EQ(cl.settings.all, e.all);
    }
}

TEST(CommandLine, HexParsing) {
    struct Case {
        const char* text;
        size_t width;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {"", 2, std::nullopt},     {"7", 2, 7},           {"1f", 2, 0x1F},      {"Ab", 2, 0xAB},
        {"123", 2, 0x12},          {"g1", 2, std::nullopt}, {"1g", 2, std::nullopt}, {"gg", 2, std::nullopt},
        {"992E4", 6, 0x992E4},     {"FFFFFF", 6, 0xFFFFFF}, {"10", 1, 1},         {"-info", 2, std::nullopt},
        {"0x992e4", 6, std::nullopt}, {"1g", 1, 1},        {" 1", 2, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_hex(c.text, c.width), c.value) << c.text;
}

namespace {

// The romsmith under test is the Windows build.
bool testing_windows_build() {
    const std::string path = romsmith_path();
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
}

// The usage text with the build date line replaced by DATE. The Windows
// build names itself romsmith.exe, as the user types it there.
std::string usage_text() {
    return "\n\nT-W, by Quillanemoor\nRomsmith: Data converter for Zorvan\nDATE\n\n"
           "USAGE: " + std::string(testing_windows_build() ? "romsmith.exe" : "romsmith") + " [rom.bin] [options]\n"
           " -info XX\t\tDisplay header data for level XX\n"
           " -map XX\t\tDump data for map XX\n"
           "   -block XX\t\tIgnore all blocks in map dump but XX\n"
           " -theme X\t\tDump data for theme X\n"
           " -decompress XXXXXX\tDump data at address XXXXXX\n"
           " -resource\t\tCreate the \"tessrin.dat\" file needed by Tessrin\n"
           " -import\t\tImport all \"mapXX.zvm\" files to the ROM\n"
           "\nAll numbers must be in hexadecimal format\n\n"
           " -all\t\t\tDump every map, the themes they use and \"tessrin.dat\"\n"
           "Press any key to continue . . . \n";
}

std::string mask_date(const std::string& out) {
    static const std::regex date("\n[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}\n");
    return std::regex_replace(out, date, "\nDATE\n", std::regex_constants::format_first_only);
}


// A ROM image with one named level on map 0x05 and a compressed stream at a known place.
RomImage small_rom(uint32_t* stream_at, std::vector<uint8_t>* raw) {
    RomImage img;
    img.set_named_level_count(2);
    img.set_level_name(1, {0x7E, 0x00, 0x6D, 0x69, 0x73, 0x74, 0xFF}, 0);
    img.set_bonuses(1, 3, 45);
    img.set_level_map(1, 0x05);
    LevelHeader h = make_level_header(2, 1, 2);
    h.end_x = 0x260;
    img.set_map(0x05, h);
    raw->clear();
    for (int i = 0; i < 600; ++i) raw->push_back(uint8_t(i % 7 == 0 ? 0x31 : i % 3));
    *stream_at = img.append_stream(*raw);
    return img;
}

const char* const level_1_report =
    "\nLEVEL:         0x01\nNAME:          Of Mist\n\nPATH BONUS:    3000 points\nSPEED BONUS:   45 seconds\n"
    "\nMAP:           0x05\nLEVEL X:       2 screens (0x0280 px)\nLEVEL Y:       1 screens (0x00E0 px)\n"
    "MAP THEME:     ice (0x2)\nATTRIBUTES:    \n"
    "START X:       0x0000 px\nSTART Y:       0x0000 px\nEND X:         0x0260 px\nEND Y:         0x0000 px\n"
    "\nTOTAL SCREENS: 2\nGRID SIZE:     560 squares\n\n\n";

}  // namespace

// With no argument, or only the ROM, the usage text alone; otherwise one
// line first that says what is wrong. Nothing is read or written.
TEST(Romsmith, UsageTextAndExitStatus) {
    TempDir dir;
    const struct {
        Args args;
        const char* reason;
    } cases[] = {
        {{}, ""},
        {{"rom.bin"}, ""},
        {{"rom.bin", "-Map", "05"}, "ERROR: unknown option \"-Map\"\n"},
        {{"rom.bin", "-frobnicate"}, "ERROR: unknown option \"-frobnicate\"\n"},
        {{"rom.bin", "-info"}, "ERROR: missing value for option \"-info\"\n"},
        {{"rom.bin", "-all", "-import"}, "ERROR: two flags, \"-all\" and \"-import\"; one run takes one\n"},
        {{"rom.bin", "-map", "0x1"}, "ERROR: \"0x1\" is not a hexadecimal value for -map\n"},
        {{"rom.bin", "-map", "zz"}, "ERROR: \"zz\" is not a hexadecimal value for -map\n"},
        {{"rom.bin", "-map", ""}, "ERROR: \"\" is not a hexadecimal value for -map\n"},
        {{"rom.bin", "-map", "-all"}, "ERROR: \"-all\" is not a hexadecimal value for -map\n"},
        {{"rom.bin", "-decompress", "0x992e4"}, "ERROR: \"0x992e4\" is not a hexadecimal value for -decompress\n"},
        {{"rom.bin", "-theme", "g"}, "ERROR: \"g\" is not a hexadecimal value for -theme\n"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "] ";
        SCOPED_TRACE(joined);
        ProgramResult r = romsmith(c.args, dir);
        EXPECT_EQ(mask_date(r.out), c.reason + usage_text());
        EXPECT_EQ(r.status, 1);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// Values read strictly: only as many characters as the value has digits,
// every one of them a digit. The runs below need a ROM and act on it.
TEST(Romsmith, ValuesReadUpToTheirWidth) {
    TempDir dir;
    uint32_t at;
    std::vector<uint8_t> raw;
    ASSERT_TRUE(small_rom(&at, &raw).save(dir.file("rom.bin")));
    // (Levels other than 01 have no name in this image: only the level line is looked at.)
    ProgramResult twelve = romsmith({"rom.bin", "-info", "123"}, dir);
    EXPECT_EQ(twelve.out.find("\nLEVEL:         0x12\n"), 0u) << twelve.out;
    ProgramResult seven = romsmith({"rom.bin", "-info", "7"}, dir);
    EXPECT_EQ(seven.out.find("\nLEVEL:         0x07\n"), 0u) << seven.out;
    ProgramResult one = romsmith({"rom.bin", "-info", "1"}, dir);
    EXPECT_EQ(one.out, level_1_report);
}

TEST(Romsmith, RangeErrorsPauseAndTouchNoFile) {
    TempDir dir;
    struct Case {
        Args args;
        const char* message;
    };
    const Case cases[] = {
        {{"missing.bin", "-info", "6A"}, level_range},
        {{"missing.bin", "-map", "7E"}, map_range},
        {{"missing.bin", "-theme", "B"}, theme_range},
        {{"missing.bin", "-map", "00", "-block", "11"}, block_range},
    };
    for (const Case& c : cases) {
        ProgramResult r = romsmith(c.args, dir);
        EXPECT_EQ(r.out, std::string("ERROR: ") + c.message + "\nPress any key to continue . . . \n");
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Romsmith, MissingRom) {
    TempDir dir;
    ProgramResult r = romsmith({"missing.bin", "-info", "01"}, dir);
    EXPECT_EQ(r.out, "ERROR: cannot open file \"missing.bin\"\nPress any key to continue . . . \n");
    EXPECT_EQ(r.status, 1);
}

TEST(Romsmith, InfoReport) {
    TempDir dir;
    uint32_t at;
    std::vector<uint8_t> raw;
    ASSERT_TRUE(small_rom(&at, &raw).save(dir.file("rom.bin")));
    ProgramResult r = romsmith({"rom.bin", "-info", "01"}, dir);
    EXPECT_EQ(r.out, level_1_report);
    EXPECT_EQ(r.status, 0);
}

TEST(Romsmith, DecompressDumpAfterTheReport) {
    TempDir dir;
    uint32_t at;
    std::vector<uint8_t> raw;
    RomImage img = small_rom(&at, &raw);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    char address[16], name[32];
    std::snprintf(address, sizeof address, "%x", at);
    std::snprintf(name, sizeof name, "0x%X.dat", at);
    // Actions run in their fixed order, not in the order given.
    ProgramResult r = romsmith({"rom.bin", "-decompress", address, "-info", "01"}, dir);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.out.substr(0, std::string(level_1_report).size()), level_1_report);
    std::string dump = r.out.substr(std::string(level_1_report).size());
    const std::string writing = "\nWriting data as \"" + std::string(name) + "\"...\n\n";
    EXPECT_EQ(dump.substr(0, writing.size()), writing);
    EXPECT_NE(dump.find("  DECOMPRESSED DATA SIZE: "), std::string::npos);

    // Without a target the decoder runs on past the end code by its end rule;
    // the file holds what the decoder produced, which starts with the input.
    Bytes written;
    ASSERT_TRUE(read_file(dir.file(name).c_str(), written));
    ASSERT_GE(written.size(), raw.size());
    EXPECT_EQ(Bytes(written.begin(), written.begin() + long(raw.size())), raw);
    char size_line[64];
    std::snprintf(size_line, sizeof size_line, "  DECOMPRESSED DATA SIZE: %zu bytes\n", written.size());
    EXPECT_NE(dump.find(size_line), std::string::npos) << dump;
}

TEST(Romsmith, DecompressDumpExactly) {
    TempDir dir;
    RomImage img;
    // One literal and the end code, then a byte 01 that the decoder's end
    // rule reads as the distance of one more 2-byte copy.
    img.put_bytes(0x992E4, {0x00, 0x01, 0xA3, 0x07, 0x00, 0x00, 0x01});
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    ProgramResult r = romsmith({"rom.bin", "-decompress", "992e4"}, dir);
    EXPECT_EQ(r.out,
              "\nWriting data as \"0x992E4.dat\"...\n\n"
              "  COMPRESSED DATA SIZE:   7 bytes\n"
              "  DECOMPRESSED DATA SIZE: 3 bytes\n"
              "  RATIO:                  42.9 %\n\n");
    EXPECT_EQ(r.status, 0);
    Bytes written;
    ASSERT_TRUE(read_file(dir.file("0x992E4.dat").c_str(), written));
    EXPECT_EQ(written, (Bytes{0x07, 0x07, 0x07}));
}

TEST(Romsmith, ShortRomReportsTheReadPastTheEnd) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("short.bin").c_str(), Bytes(0x1000, 0)));
    ProgramResult r = romsmith({"short.bin", "-decompress", "800"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ERROR: the ROM ends before offset 0x"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Writing data as \"0x800.dat\""), std::string::npos);
}

// A stream that starts past the end, or runs off it, leaves no dump: not a
// new empty one, and an earlier dump of the same name stays as it was.
TEST(Romsmith, DecompressPastTheEndWritesNothing) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("short.bin").c_str(), Bytes(0x1000, 0)));
    const Bytes earlier = {1, 2, 3};
    ASSERT_TRUE(write_file_atomic(dir.file("0x1000.dat").c_str(), earlier));
    const struct {
        const char* address;
        const char* name;
        const char* message;
    } cases[] = {
        {"1000", "0x1000.dat", "ERROR: the ROM (4096 bytes) ends before offset 0x1000, read by the decompression; "
                               "\"0x1000.dat\" is not written\n"},
        {"FFFFFF", "0xFFFFFF.dat", "ERROR: the ROM (4096 bytes) ends before offset 0xFFFFFF, read by the "
                                   "decompression; \"0xFFFFFF.dat\" is not written\n"},
        // The flag-size word straddles the end.
        {"FFF", "0xFFF.dat", "ERROR: the ROM (4096 bytes) ends before offset 0x1000, read by the decompression; "
                             "\"0xFFF.dat\" is not written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ProgramResult r = romsmith({"short.bin", "-decompress", c.address}, dir);
        EXPECT_EQ(r.status, 1);
        const size_t at = r.out.find(c.message);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ERROR", at + 1), std::string::npos) << "reported twice: " << r.out;
    }
    Bytes kept;
    ASSERT_TRUE(read_file(dir.file("0x1000.dat").c_str(), kept));
    EXPECT_EQ(kept, earlier);
    Bytes none;
    EXPECT_FALSE(read_file(dir.file("0xFFFFFF.dat").c_str(), none));
    EXPECT_FALSE(read_file(dir.file("0xFFF.dat").c_str(), none));
}

// A file that is no ROM of the game, or a copy cut short: every extraction
// reads past its end. The files it would write hold zeros that are not in
// the ROM, so none is written and files of the same names stay as they were.
TEST(Romsmith, ExtractionPastTheRomEndWritesNothing) {
    const struct {
        Args args;
        const char* name;
        const char* during;
    } cases[] = {
        {{"short.bin", "-map", "01"}, "map01.zvm", "map extraction"},
        {{"short.bin", "-theme", "1"}, "theme1.zvt", "theme extraction"},
        {{"short.bin", "-resource"}, "tessrin.dat", "resource extraction"},
    };
    for (bool earlier_file : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (earlier_file ? " over an earlier file" : ""));
            TempDir dir;
            ASSERT_TRUE(write_file_atomic(dir.file("short.bin").c_str(), Bytes(0x1000, 0)));
            const Bytes earlier = {'k', 'e', 'e', 'p'};
            if (earlier_file) {
                ASSERT_TRUE(write_file_atomic(dir.file(c.name).c_str(), earlier));
            }
            ProgramResult r = romsmith(c.args, dir);
            EXPECT_EQ(r.status, 1);
            const size_t at = r.out.find("ERROR: the ROM (4096 bytes) ends before offset 0x", r.out.find("Writing"));
            ASSERT_NE(at, std::string::npos) << r.out;
            const std::string tail = std::string(", read by the ") + c.during + "; \"" + c.name + "\" is not written\n";
            EXPECT_EQ(r.out.find(tail, at), r.out.find('\n', at) + 1 - tail.size()) << r.out;
            Bytes kept;
            EXPECT_EQ(read_file(dir.file(c.name).c_str(), kept), earlier_file);
            if (earlier_file) {
                EXPECT_EQ(kept, earlier);
            }
        }
    }
}

// -import -map 05: the flag is taken out of the option positions, the map is
// extracted first and the import then reads the file just written; the level
// report afterwards still reads the tables the import leaves in place.
TEST(Romsmith, ExtractionRunsBeforeTheImport) {
    TempDir dir;
    RomImage img(0x100000);
    LevelHeader h = make_level_header(2, 1, 1);
    h.start_x = 0x30;
    std::vector<uint8_t> tiles(h.grid_squares());
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = uint8_t(i % 40 < 30 ? 0 : 0x12);
    h.tile_layout = img.append_stream(tiles);
    std::vector<uint8_t> squares(h.grid_squares() * block_entry_size, 0);
    squares[7 * block_entry_size] = 0x80;
    Result<Bytes> blocks = encode_block_layout(squares, h.width, h.height);
    ASSERT_TRUE(blocks.ok()) << blocks.problem().what;
    h.block_layout = img.append_data(blocks.value());
    h.background_layout = img.append_data(encode_background_layout({0xFF, 0xFF}, 1).value());
    Result<Bytes> enemies = encode_enemy_layout({0, 1, 0, 2, 0, 3, 0});
    ASSERT_TRUE(enemies.ok()) << enemies.problem().what;
    h.enemy_layout = img.append_data(enemies.value());
    img.put_pointer(h.enemy_layout, h.enemy_layout + 16);
    img.set_map(0x05, h);
    img.set_level_map(0x10, 0x05);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));

    ProgramResult r = romsmith({"rom.bin", "-import", "-map", "05"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    const size_t writing = r.out.find("Writing map as \"map05.zvm\"");
    const size_t importing = r.out.find("map05.zvm\n");
    ASSERT_NE(writing, std::string::npos) << r.out;
    ASSERT_NE(importing, std::string::npos) << r.out;
    EXPECT_LT(writing, importing);
    EXPECT_LT(importing, r.out.find("starting level\n"));

    Bytes rom;
    ASSERT_TRUE(read_file(dir.file("rom.bin").c_str(), rom));
    ASSERT_EQ(rom.size(), 0x200000u);
    auto raw = level_header_bytes(h);
    EXPECT_EQ(Bytes(rom.begin() + 0x100170, rom.begin() + 0x10017C), Bytes(raw.begin(), raw.begin() + 12));

    // The imported ROM is reported as the game plays it: through the import's
    // level order, in which another level plays map 05.
    const uint8_t* order = std::find(import_level_order, import_level_order + 106, 0x05);
    ASSERT_NE(order, import_level_order + 106);
    char level[3];
    std::snprintf(level, sizeof level, "%02X", unsigned(order - import_level_order));
    ProgramResult report = romsmith({"rom.bin", "-info", level}, dir);
    EXPECT_NE(report.out.find("MAP:           0x05\nLEVEL X:       2 screens"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("START X:       0x0030 px"), std::string::npos);
}
