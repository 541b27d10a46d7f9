// What romsmith reports is what it did, and it replaces nothing of the
// user's: -all keeps edited map files and says what is on disk, the import
// refuses ROMs and folders it would damage, a dump stopped by the size limit
// writes nothing, and the reading actions work on a read-only ROM. Run
// through the built program on the sample cartridge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/import.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/cartridge.h"
#include "tests/converter/captured_console.h"
#include "tests/converter/sample_cartridge.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/nobody.h"
#include "tests/support/rom_image.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

SampleCartridge& sample() { return SampleCartridge::get(); }

const std::string pause_prompt = "Press any key to continue . . . \n";


void save(const std::string& path, const Bytes& bytes) { ASSERT_TRUE(write_file_atomic(path, bytes)); }

std::string hex2(unsigned v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

// Everything after the line that starts with `start`, up to the summary's end.
std::string line_starting(const std::string& out, const std::string& start) {
    const size_t at = out.find("\n" + start);
    if (at == std::string::npos) return "";
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

}  // namespace

// A folder of edited maps: -all keeps every file that differs from the ROM's
// map, leaves the equal ones untouched and writes only the missing ones;
// the summary counts each kind and names the kept files, and the run, the
// normal road of a folder being worked in, ends without a pause, status 0.
TEST(ExtractAllReport, KeepsEditedMapFilesAndLeavesEqualOnesUntouched) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const std::vector<uint8_t>& present = sample().present;
    ASSERT_GE(present.size(), 4u);
    const uint8_t edited = present[0], equal = present[1], missing = present[2];
    TempDir dir;
    save(dir.file("rom.bin"), sample().rom);
    for (uint8_t m : present)
        if (m != missing) save(dir.file(map_file_name(m)), sample().map_files[m]);
    Bytes edit = sample().map_files[edited];
    edit[28] = uint8_t(edit[28] + 1);  // one tile changed
    save(dir.file(map_file_name(edited)), edit);
    Bytes longer = sample().map_files[present[3]];
    longer.push_back(0);  // a different size is a difference too
    save(dir.file(map_file_name(present[3])), longer);
    // Left untouched: an equal file keeps its time stamp.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(dir.file(map_file_name(equal)), old_time);

    const ProgramResult r = romsmith({"rom.bin", "-all"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(line_starting(r.out, map_file_name(edited)),
              map_file_name(edited) + " kept: it differs from the ROM's map; move it away to extract it again");
    EXPECT_EQ(line_starting(r.out, map_file_name(present[3])),
              map_file_name(present[3]) + " kept: it differs from the ROM's map; move it away to extract it again");
    EXPECT_EQ(line_starting(r.out, map_file_name(equal)),
              map_file_name(equal) + " unchanged: it already holds the ROM's map");
    EXPECT_EQ(line_starting(r.out, "wrote map"), "wrote " + map_file_name(missing));
    const size_t n = present.size();
    const std::string summary = "\n1 of " + std::to_string(n) + " map files, ";
    const size_t s = r.out.find(summary);
    ASSERT_NE(s, std::string::npos) << r.out;
    const std::string tail = r.out.substr(s + summary.size());
    const std::string counts =
        " resource file written; " + std::to_string(n - 3) + " map files unchanged; 2 map files kept\n";
    // The kept files by name, in map number order, last.
    const uint8_t first_kept = std::min(edited, present[3]), second_kept = std::max(edited, present[3]);
    const std::string kept = "kept as they were, because they differ from the ROM's map (your edits): " +
                             map_file_name(first_kept) + ", " + map_file_name(second_kept) + "\n";
    EXPECT_EQ(tail.substr(tail.find(" resource file written;")), counts + kept) << tail;
    EXPECT_EQ(r.out.find("Press any key"), std::string::npos) << "no pause";

    EXPECT_EQ(fixture::read_back(dir.file(map_file_name(edited))), edit);
    EXPECT_EQ(fixture::read_back(dir.file(map_file_name(present[3]))), longer);
    EXPECT_EQ(fixture::read_back(dir.file(map_file_name(missing))), sample().map_files[missing]);
    EXPECT_EQ(fixture::read_back(dir.file(map_file_name(equal))), sample().map_files[equal]);
    EXPECT_EQ(fs::last_write_time(dir.file(map_file_name(equal))), old_time);

    // Moved away, the edited files are extracted again; then every file is in place.
    fs::remove(dir.file(map_file_name(edited)));
    fs::remove(dir.file(map_file_name(present[3])));
    const ProgramResult again = romsmith({"rom.bin", "-all"}, dir);
    EXPECT_NE(again.out.find("\nwrote " + map_file_name(edited) + "\n"), std::string::npos) << again.out;
    const ProgramResult third = romsmith({"rom.bin", "-all"}, dir);
    EXPECT_EQ(third.status, 0) << third.out;
    EXPECT_NE(third.out.find("\n0 of " + std::to_string(n) + " map files, "), std::string::npos) << third.out;
    EXPECT_NE(third.out.find(" resource file written; " + std::to_string(n) + " map files unchanged\n"),
              std::string::npos)
        << third.out;
    EXPECT_EQ(third.out.find("Press any key"), std::string::npos) << third.out;
}

// A map whose enemy header has no end mark is written without its enemies:
// the line says so, the summary counts it apart, and the run ends with 1.
TEST(ExtractAllReport, AMapWithoutItsEnemiesIsNamedAndCountedApart) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const uint8_t map = sample().present.at(0);
    Bytes rom = sample().rom;
    RomReader reads(rom);
    const uint32_t enemies = load_level_header(reads, map).enemy_layout;
    rom.at(enemies + 14) = 0;
    rom.at(enemies + 15) = 0;
    TempDir dir;
    save(dir.file("rom.bin"), rom);

    const ProgramResult r = romsmith({"rom.bin", "-all"}, dir);
    EXPECT_EQ(r.status, 1) << r.out;
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%06X", enemies);
    const std::string block = "\nwrote " + map_file_name(map) +
                              " without its enemies (the enemy header could not be read); the import refuses it "
                              "until its enemy layout is mended\n"
                              "  ERROR: End of enemy header not found. (art_load[3] = 0x0000)\n"
                              "  map 0x" + hex2(map) + ": enemy header at ROM offset " + offset + "\n";
    EXPECT_NE(r.out.find(block), std::string::npos) << r.out;
    const size_t n = sample().present.size();
    const std::string summary =
        "\n" + std::to_string(n - 1) + " of " + std::to_string(n) + " map files, ";
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" resource file written; 1 map file without enemies\n" + pause_prompt), std::string::npos)
        << r.out;

    Result<MapFile> written = parse_map_file(fixture::read_back(dir.file(map_file_name(map))), map_file_name(map));
    ASSERT_TRUE(written) << written.message();
    EXPECT_TRUE(written.value().enemies.empty());
}

// A ROM whose program references mix the game's tables and the import's:
// -all warns first, with the line the other reading actions print.
TEST(ExtractAllReport, WarnsOfMixedReferencesLikeTheOtherReadingActions) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    Bytes rom = sample().rom;
    const PointerPatch& p = import_pointer_patches[0];
    put_be32(rom, p.offset, p.value);
    TempDir dir, other;
    save(dir.file("rom.bin"), rom);
    save(other.file("rom.bin"), rom);
    const ProgramResult map = romsmith({"rom.bin", "-map", hex2(sample().present.at(0))}, other);
    const std::string warning = map.out.substr(0, map.out.find('\n') + 1);
    ASSERT_EQ(warning.rfind("WARNING: \"rom.bin\": not a Zorvan cartridge: its references mix", 0), 0u) << map.out;
    const ProgramResult all = romsmith({"rom.bin", "-all"}, dir);
    EXPECT_EQ(all.out.rfind(warning + "\nwrote map", 0), 0u) << all.out;
}

// A ROM cut short (shorter than its header's ROM end address + 1): the
// import refuses it before reading a map file; the reading actions warn and go on.
TEST(CutShortRom, TheImportRefusesItAndTheReadingActionsWarn) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    const uint32_t end = get_be32(sample().rom, rom_end_address_at);
    ASSERT_EQ(end + 1, sample().rom.size());
    const struct {
        size_t size;
        bool whole;
    } cases[] = {{0x80000, false}, {end, false}, {size_t(end) + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        const Bytes rom(sample().rom.begin(), sample().rom.begin() + long(c.size));
        save(dir.file("rom.bin"), rom);
        const uint8_t map = sample().present.at(0);
        save(dir.file(map_file_name(map)), sample().map_files[map]);
        const std::string problem = "\"rom.bin\": cut short: " + std::to_string(c.size) +
                                    " bytes, while the ROM end address in its header (0x1A4) is 0xFFFFF, 1048576 bytes";
        const ProgramResult import = romsmith({"rom.bin", "-import"}, dir);
        const ProgramResult info = romsmith({"rom.bin", "-info", "01"}, dir);
        if (c.whole) {
            EXPECT_EQ(import.status, 0) << import.out;
            EXPECT_EQ(info.out.find("cut short"), std::string::npos) << info.out;
            continue;
        }
        EXPECT_EQ(import.status, 1);
        EXPECT_EQ(import.out, "ERROR: " + problem + "\n") << import.out;
        EXPECT_EQ(fixture::read_back(dir.file("rom.bin")), rom);
        EXPECT_EQ(info.out.rfind("WARNING: " + problem + "\n\nLEVEL:         0x01\n", 0), 0u) << info.out;
    }
}

// Map file names are read whatever their case; two names for one map stop
// the import before anything is written, naming both.
TEST(MapFileNames, AnyCaseIsReadAndTwoFilesForOneMapAreRefused) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    // Two maps whose numbers have a letter digit, so that their names can differ in case.
    std::vector<uint8_t> lettered;
    for (uint8_t m : sample().present)
        if ((m & 0x0F) >= 0x0A || (m >> 4) >= 0x0A) lettered.push_back(m);
    ASSERT_GE(lettered.size(), 2u);
    const uint8_t a = lettered[0], b = lettered[1];
    TempDir dir;
    save(dir.file("rom.bin"), sample().rom);
    std::string upper_b = "MAP" + hex2(b) + ".ZVM";
    save(dir.file("map" + hex2(a) + ".zvm"), sample().map_files[a]);  // e.g. map2E.zvm
    save(dir.file(upper_b), sample().map_files[b]);
    save(dir.file("map7E.zvm"), sample().map_files[a]);       // no map 0x7E: not a map file
    save(dir.file("map2e.zvm.bak"), sample().map_files[a]);   // another name
    const ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("map" + hex2(a) + ".zvm\nmap" + hex2(b) + ".zvm\nstarting level\n", 0), 0u) << r.out;
    const Bytes imported = fixture::read_back(dir.file("rom.bin"));
    for (uint8_t m : {a, b}) EXPECT_NE(get_be16(imported, import_map_pointers + 2u * m), 0) << int(m);

    if (!program_runner().empty()) return;  // Windows folders hold one file for names that differ in case
    TempDir twice;
    save(twice.file("rom.bin"), sample().rom);
    std::string lower_b = upper_b;
    for (char& c : lower_b) c = char(std::tolower(static_cast<unsigned char>(c)));
    save(twice.file(upper_b), sample().map_files[b]);
    save(twice.file(lower_b), sample().map_files[b]);
    save(twice.file(map_file_name(a)), sample().map_files[a]);
    const ProgramResult refused = romsmith({"rom.bin", "-import"}, twice);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "ERROR: 2 map files for map " + hex2(b) + ": \"" + upper_b + "\" and \"" + lower_b +
                               "\"; keep one of them\n\nnothing was imported; the ROM file is unchanged\n");
    EXPECT_EQ(fixture::read_back(twice.file("rom.bin")), sample().rom);
}

// Level data past the 4 MiB the console addresses is refused before
// anything is written, with how far it is over. (The tile layouts are made
// as large as a map file allows by the encoder handed to the import.)
TEST(ImportLimits, LevelDataPastTheAddressSpaceIsRefused) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    const uint8_t map = sample().present.at(0);
    const Bytes file = sample().map_files[map];
    // 65535 bytes, the most a tile layout may take: with its padding and its
    // level header 65564 bytes a map, so 48 maps pass the 3 MiB from 0x100170
    // to 0x400000 whatever their other layouts, and 46 fit.
    const auto big = [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(0xFFFF, 0); };
    for (const int maps : {46, 48}) {
        SCOPED_TRACE(maps);
        for (int m = 0; m < map_count; ++m) fs::remove(map_file_name(uint8_t(m)));
        for (int m = 0; m < maps; ++m) save(map_file_name(uint8_t(m)), file);
        CapturedRun cr;
        cr.run.rom.path = "rom.bin";
        cr.run.rom.bytes = sample().rom;
        save("rom.bin", sample().rom);
        import_maps(cr.run, big);
        const std::string out = cr.output();
        if (maps == 46) {
            EXPECT_EQ(cr.run.con.errors, 0) << out;
            EXPECT_NE(out.find("done!"), std::string::npos);
            const Bytes rom = fixture::read_back("rom.bin");
            EXPECT_LE(rom.size(), 0x400000u);
            continue;
        }
        EXPECT_EQ(cr.run.con.errors, 1) << out;
        const size_t at = out.find("ERROR: the level data of these maps would end at 0x");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        unsigned long long ends = 0, over = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "ERROR: the level data of these maps would end at 0x%llX, %llu bytes past",
                              &ends, &over),
                  2)
            << line;
        EXPECT_GT(ends, 0x400000u);
        EXPECT_EQ(over, ends - 0x400000u);
        EXPECT_NE(line.find("past the 4 MiB (0x400000) that the console can address; nothing was imported; the ROM "
                            "file is unchanged"),
                  std::string::npos)
            << line;
        EXPECT_EQ(out.find("starting level"), std::string::npos);
        EXPECT_EQ(fixture::read_back("rom.bin"), sample().rom);
    }
    ASSERT_EQ(chdir(here), 0);
}

// A dump that the 65535-byte limit stops while the decoder's end rule would
// read another code: reported like the other oversize outputs, no file.
TEST(DecompressLimit, AStreamStoppedAtTheLimitWritesNothing) {
    TempDir dir;
    RomImage img;
    // One literal, 256 copies of 255 bytes and one of 254: exactly 65535
    // bytes; then a literal that the limit keeps out.
    std::string flags = "1";
    for (int i = 0; i < 257; ++i) flags += "0100011";
    flags += "1";
    Bytes stream = {0x00, uint8_t((flags.size() + 7) / 8)};
    for (size_t i = 0; i < flags.size(); i += 8) {
        uint8_t b = 0;
        for (size_t k = 0; k < 8; ++k) b = uint8_t((b << 1) | (i + k < flags.size() && flags[i + k] == '1'));
        stream.push_back(b);
    }
    stream.push_back(0x41);
    for (int i = 0; i < 256; ++i) stream.insert(stream.end(), {0x01, 0xFF});
    stream.insert(stream.end(), {0x01, 0xFE, 0x42});
    const uint32_t at = img.append_data(stream);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    char address[16], name[32];
    std::snprintf(address, sizeof address, "%X", at);
    std::snprintf(name, sizeof name, "0x%X.dat", at);
    const ProgramResult r = romsmith({"rom.bin", "-decompress", address}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(std::string("ERROR: the data at 0x") + address + " does not fit in 65535 bytes; \"" + name +
                         "\" is not written\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir.file(name)));
}

// A ROM the user may only read: every reading action works on it; with
// -import the ROM is opened for writing before any action runs, and nothing
// runs. Permission bits do not stop root, so the program runs as nobody.
TEST(ReadOnlyRom, ReadingActionsWorkAndTheImportStopsTheRunAtOnce) {
    ASSERT_EQ(sample().build_status, 0) << sample().build_output;
    if (const std::string why = nobody_unavailable(); !why.empty()) GTEST_SKIP() << why;
    const ProgramCopy romsmith_copy(romsmith_path());
    const uint8_t map = sample().present.at(0);
    RomReader reads(sample().rom);
    char stream[16], dump[24];
    std::snprintf(stream, sizeof stream, "%X", load_level_header(reads, map).tile_layout);
    std::snprintf(dump, sizeof dump, "0x%s.dat", stream);
    const struct {
        Args args;
        std::vector<std::string> files;  // written by the action
    } cases[] = {
        {{"-info", "01"}, {}},
        {{"-map", hex2(map)}, {map_file_name(map)}},
        {{"-theme", "1"}, {"theme1.zvt"}},
        {{"-resource"}, {"tessrin.dat"}},
        {{"-decompress", stream}, {dump}},
        {{"-all"}, {map_file_name(map), "tessrin.dat"}},
    };
    auto run_as_user = [&](const TempDir& dir, const Args& args) {
        Args all{"rom.bin"};
        all.insert(all.end(), args.begin(), args.end());
        return run_as_nobody(romsmith_copy.path, all, dir.path);
    };
    auto prepare = [](const TempDir& dir) {
        save(dir.file("rom.bin"), sample().rom);
        fs::permissions(dir.file("rom.bin"), fs::perms(0444));
        // The folder is the user's; the ROM stays root's, readable only.
        ASSERT_TRUE(give_to_nobody(dir.path));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        TempDir dir;
        prepare(dir);
        const ProgramResult r = run_as_user(dir, c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
        for (const std::string& f : c.files) EXPECT_TRUE(fs::exists(dir.file(f))) << f;
        EXPECT_EQ(fixture::read_back(dir.file("rom.bin")), sample().rom);
    }
    TempDir dir;
    prepare(dir);
    const ProgramResult r = run_as_user(dir, {"-map", hex2(map), "-import"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ERROR: cannot open file \"rom.bin\"\n" + pause_prompt);
    EXPECT_FALSE(fs::exists(dir.file(map_file_name(map))));
    EXPECT_EQ(fixture::read_back(dir.file("rom.bin")), sample().rom);
}
