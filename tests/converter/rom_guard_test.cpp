// The converter through the real program, on inputs a user may hand it by
// mistake: files that are no cartridge of the game, an import with no map
// file, map-file names carried by things that are no map file, oversized
// files, a dump that does not fit, and an endless list of unknown blocks.
// Whatever is refused leaves every file as it was and exits with status 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "converter/import.h"
#include "converter/level_report.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "rom/block_codec.h"
#include "rom/cartridge.h"
#include "rom/compression.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;


// A sound 1 x 1 map file with no blocks, a list background and no enemies.
Bytes good_map_file() {
    MapFile m;
    m.width = 1;
    m.height_byte = 1;
    m.attr1 = m.attr2 = 1;
    m.tiles.assign(m.grid_size(), 3);
    // Tiles and blocks share one index: square s has its tile at s and its block entry at s *
    // block_entry_size, so both arrays must cover the same grid.
    m.blocks.assign(m.grid_size() * block_entry_size, 0);
    m.background = {0xFF, 0xFF};
    m.enemies = {0, 0, 0, 0, 0, 0, 0};
    return write_map_file(m, map_header_size_five_words).value();
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Each search resumes one character after the start of the last match, so overlapping matches
    // count too: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One "ERROR: " line that is the given one, exit status 1, the ROM unchanged.
void expect_refused(const ProgramResult& r, const std::string& line, const TempDir& dir, const Bytes& rom_before) {
    // The ROM must be named rom.bin inside dir, since that is the file read back. The count rules
    // out a second error, and the line break after the message rules out extra text at its end.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(count_of(r.out, "ERROR: "), 1u) << r.out;
    EXPECT_NE(r.out.find("ERROR: " + line + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(fixture::read_back(dir.file("rom.bin")), rom_before);
}

TEST(CartridgeGuard, ImportRefusesFilesThatAreNoCartridgeOfTheGame) {
    // The fixed seed gives the same bytes on every run, so whether they happen to hold a header
    // cannot vary.
    std::mt19937 rng(20261215);
    Bytes random(0x100000);
    for (uint8_t& b : random) b = uint8_t(rng());
    const RomImage good;
    Bytes cut = good.bytes;
    // 0x40000 is 262144 bytes, 1086 short of the 263230 the message asks for. The header at 0x100
    // survives the cut, so the length is what gets reported.
    cut.resize(0x40000);
    Bytes no_header = good.bytes;
    no_header[0x100] = 'X';
    Bytes mixed = good.bytes;
    // The reference at 0x690 keeps the game's value, so the two disagree. The expected line shows
    // both: 0x4033A at 0x690 and 0x100004, which is import_base + 4, at 0x236C.
    put_be32(mixed, 0x236C, import_base + 4);  // one reference already the import's
    Bytes stray = good.bytes;
    put_be32(stray, 0x11A44, 0x12345678);
    Bytes spaced = good.bytes;
    // The leading space moves "SEGA" to 0x101. This copy is kept out of the refused cases and is
    // used for the accepted import at the end.
    std::copy_n(" SEGA", 5, spaced.begin() + 0x100);

    const std::string not_ours = "\"rom.bin\": not a Zorvan cartridge: ";
    struct Case { const char* name; Bytes rom; std::string line; };
    const Case cases[] = {
        {"a text file", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, not_ours + "no \"SEGA\" at 0x100 (no Mega Drive header)"},
        {"an empty file", Bytes{}, not_ours + "no \"SEGA\" at 0x100 (no Mega Drive header)"},
        {"1 MiB of zeros", Bytes(0x100000, 0), not_ours + "no \"SEGA\" at 0x100 (no Mega Drive header)"},
        {"random bytes", random, not_ours + "no \"SEGA\" at 0x100 (no Mega Drive header)"},
        {"no header", no_header, not_ours + "no \"SEGA\" at 0x100 (no Mega Drive header)"},
        {"cut before its tables", cut, not_ours + "262144 bytes, too short for the game's tables (263230 bytes)"},
        {"references of both kinds", mixed,
         not_ours + "its references mix the game's and the import's (0x690 holds 0x4033A, 0x236C holds 0x100004)"},
        {"a reference of neither kind", stray,
         not_ours + "the reference at 0x11A44 is 0x12345678, neither the game's 0x40342 nor the import's 0x100008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), c.rom));
        // With a sound map file in the folder the import has work to do, so a refusal can only
        // come from the ROM.
        ASSERT_TRUE(write_file_atomic(dir.file("map05.zvm"), good_map_file()));
        ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
        expect_refused(r, c.line, dir, c.rom);
        // The refusal has to come before any level is begun, not halfway through the import.
        EXPECT_EQ(r.out.find("starting level"), std::string::npos) << r.out;
    }

    // " SEGA" is a header too, and an imported ROM is imported again.
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), spaced));
    ASSERT_TRUE(write_file_atomic(dir.file("map05.zvm"), good_map_file()));
    // Round 0 starts from the game's own references, round 1 from the ones round 0 wrote. Both
    // must succeed and leave the reference at 0x690 on import_base.
    for (int round = 0; round < 2; ++round) {
        ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
        EXPECT_EQ(r.status, 0) << round << r.out;
        EXPECT_EQ(get_be32(fixture::read_back(dir.file("rom.bin")), 0x690), import_base);
    }
}

TEST(CartridgeGuard, ReadOnlyActionsWarnAndGoOn) {
    TempDir dir;
    const RomImage good;
    Bytes rom = good.bytes;
    // One changed letter spoils the header while the rest stays equal to good.bin, which is what
    // makes the two outputs comparable.
    rom[0x101] = 'X';
    ASSERT_TRUE(write_file_atomic(dir.file("rom.bin"), rom));
    ASSERT_TRUE(write_file_atomic(dir.file("good.bin"), good.bytes));
    const std::string warning =
        "WARNING: \"rom.bin\": not a Zorvan cartridge: no \"SEGA\" at 0x100 (no Mega Drive header)\n";
    for (const Args& args : {Args{"-info", "00"}, Args{"-map", "00"}, Args{"-resource"}, Args{"-decompress", "200"}}) {
        SCOPED_TRACE(args[0]);
        Args with_rom = {"rom.bin"};
        with_rom.insert(with_rom.end(), args.begin(), args.end());
        ProgramResult r = romsmith(with_rom, dir);
        // rfind with position 0 can match only at the very start, so the warning must be the first
        // thing printed.
        EXPECT_EQ(r.out.rfind(warning, 0), 0u) << r.out;
        // Everything after the warning is what the same action prints on a cartridge.
        with_rom[0] = "good.bin";
        ProgramResult same = romsmith(with_rom, dir);
        EXPECT_EQ(same.out.find("not a Zorvan cartridge"), std::string::npos) << same.out;
        EXPECT_EQ(r.out.substr(warning.size()), same.out);
        // The status is compared with the good ROM's and not with 0: the warning itself must not
        // change how an action ends.
        EXPECT_EQ(r.status, same.status);
    }
    EXPECT_EQ(fixture::read_back(dir.file("rom.bin")), rom);
}

TEST(ImportGuard, NoMapFileAtAllIsRefused) {
    TempDir dir;
    const RomImage good;
    ASSERT_TRUE(good.save(dir.file("rom.bin")));
    ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
    expect_refused(r, "no map file (\"map00.zvm\" to \"map7d.zvm\") in the current folder; the ROM file is unchanged",
                   dir, good.bytes);
}

// Things named like a map file that are no map file: refused by name, and
// nothing waits on them.
TEST(ImportGuard, MapFileNamesOnThingsThatAreNoMapFile) {
    // Lambdas without captures convert to these plain function pointers. An ASSERT inside one
    // leaves only the lambda; the test body carries on after it.
    struct Case { const char* name; void (*make)(const TempDir&); const char* what; };
    // A FIFO with no writer blocks a plain open for reading, and /dev/zero never reaches an end,
    // so a program that simply read these names would hang here instead of failing.
    const Case cases[] = {
        {"FIFO", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("map05.zvm").c_str(), 0600), 0); },
         "a FIFO, not a file"},
        {"dangling link", [](const TempDir& d) { fs::create_symlink("gone.zvm", d.file("map05.zvm")); },
         "a link to a file that does not exist"},
        {"folder", [](const TempDir& d) { fs::create_directory(d.file("map05.zvm")); }, "a folder, not a file"},
        {"link to /dev/zero", [](const TempDir& d) { fs::create_symlink("/dev/zero", d.file("map05.zvm")); },
         "a character device, not a file"},
        {"3 GiB sparse file",
         [](const TempDir& d) {
             ASSERT_TRUE(write_file_atomic(d.file("map05.zvm"), {}));
             // The file is grown without writing its contents, so it needs hardly any disk space
             // where sparse files are supported. The wide type matters: 3 << 30 is 3221225472, too
             // large for a 32-bit int.
             fs::resize_file(d.file("map05.zvm"), uintmax_t(3) << 30);
         },
         "3221225472 bytes, above the limit of 65535"},
        {"one byte above the format's limit",
         [](const TempDir& d) {
             Bytes f = good_map_file();
             // The start is still a sound map file; zeros pad it to 65536 bytes, exactly one over
             // the limit.
             f.resize(65536, 0);
             ASSERT_TRUE(write_file_atomic(d.file("map05.zvm"), f));
         },
         "65536 bytes, above the limit of 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RomImage good;
        ASSERT_TRUE(good.save(dir.file("rom.bin")));
        // A sound map02.zvm lies beside the bad map05.zvm. One bad file must stop the whole
        // import, with not even the good map reaching the ROM.
        ASSERT_TRUE(write_file_atomic(dir.file("map02.zvm"), good_map_file()));
        c.make(dir);
        ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
        expect_refused(r, std::string("cannot import the map file \"map05.zvm\": ") + c.what, dir, good.bytes);
    }
}

TEST(RomGuard, RomArgumentsThatAreNoFileAreRefusedUnread) {
    struct Case { const char* name; void (*make)(const TempDir&); const char* line; };
    const Case cases[] = {
        {"FIFO", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("rom.bin").c_str(), 0600), 0); },
         "\"rom.bin\": a FIFO, not a file"},
        {"folder", [](const TempDir& d) { fs::create_directory(d.file("rom.bin")); }, "\"rom.bin\": a folder, not a file"},
        {"dangling link", [](const TempDir& d) { fs::create_symlink("gone.bin", d.file("rom.bin")); },
         "\"rom.bin\": a link to a file that does not exist"},
        {"sparse file above 64 MiB",
         [](const TempDir& d) {
             ASSERT_TRUE(write_file_atomic(d.file("rom.bin"), {}));
             // 64 << 20 is 67108864, the limit itself, so one more byte is the smallest size that
             // must be refused.
             fs::resize_file(d.file("rom.bin"), (uintmax_t(64) << 20) + 1);
         },
         "\"rom.bin\": 67108865 bytes, above the limit of 67108864"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        // The folder holds no map file either, yet the error must be about the ROM, so the ROM
        // argument has to be checked first.
        ProgramResult r = romsmith({"rom.bin", "-import"}, dir);
        EXPECT_EQ(r.status, 1);
        // expect_refused does not fit here, as there is no ordinary ROM to read back. The whole
        // output is compared instead, including the closing pause line.
        EXPECT_EQ(r.out, std::string("ERROR: ") + c.line + "\nPress any key to continue . . . \n");
    }
}

// A stream of one literal and 257 copies of 255 bytes: 65536 bytes, one more
// than a file of the converter holds.
TEST(DecompressGuard, ADumpThatDoesNotFitWritesNoFile) {
    TempDir dir;
    RomImage img;
    Bytes stream = {0x00, 225};  // 1 + 257 x 7 flag bits = 225 bytes
    std::string flags = "1";
    // Seven flags go with each copy. With the literal's single flag that makes 1800 bits, which
    // fill 225 bytes with no padding.
    for (int i = 0; i < 257; ++i) flags += "0100011";
    for (size_t i = 0; i < flags.size(); i += 8) {
        uint8_t b = 0;
        // The first flag lands in the highest bit: the opening "1" and "0100011" pack to 10100011,
        // or 0xA3.
        for (size_t k = 0; k < 8; ++k) b = uint8_t((b << 1) | (i + k < flags.size() && flags[i + k] == '1'));
        stream.push_back(b);
    }
    // The data bytes follow all the flags: one for the literal, then two for each copy. Unpacked,
    // that is 1 + 257 * 255 = 65536 bytes.
    stream.push_back(0x41);
    for (int i = 0; i < 257; ++i) stream.insert(stream.end(), {0x01, 0xFF});
    const uint32_t at = img.append_data(stream);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));
    char address[16], name[32];
    // The address is passed as bare hex digits, while the dump's name carries 0x in front; both
    // must match the program's own wording in the error.
    std::snprintf(address, sizeof address, "%X", at);
    std::snprintf(name, sizeof name, "0x%X.dat", at);
    ProgramResult r = romsmith({"rom.bin", "-decompress", address}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(std::string("ERROR: the data at 0x") + address + " does not fit in 65535 bytes; \"" + name +
                         "\" is not written\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir.file(name)));

}

// A block layout of 40 entries of an unknown type: the first 32 are shown,
// each with its pause, then one line counts the rest.
TEST(BlockGuard, UnknownBlockEntriesStopPausingAfter32) {
    TempDir dir;
    RomImage img;
    LevelHeader h = make_level_header(2, 1, 1);
    h.tile_layout = img.append_stream(Bytes(h.grid_squares(), 0));
    std::string bits = "01000000 01100100 001000";  // mark 0x40, X 6 bits, Y 4 bits; type 8
    for (int k = 0; k < 40; ++k) {
        // X is written highest bit first, so k = 5 gives 000101, followed by four zero bits for Y.
        // The 40 entries therefore differ only in X, from 0 to 39.
        for (int b = 5; b >= 0; --b) bits += char('0' + ((k >> b) & 1));
        bits += "0000";
    }
    // The largest X above is 39, or 100111, so six set bits cannot be mistaken for one of the
    // entries.
    bits += "111111 111111";
    Bytes layout;
    for (size_t i = 0; i < bits.size();) {
        uint8_t b = 0;
        int n = 0;
        for (; n < 8 && i < bits.size(); ++i) {
            // Spaces only make the string readable; they are skipped without counting towards the
            // eight bits of a byte.
            if (bits[i] == ' ') continue;
            b = uint8_t((b << 1) | (bits[i] == '1'));
            ++n;
        }
        // A short last byte is moved up so its bits stay at the top. Here 22 + 400 + 12 = 434 bits
        // fill 54 bytes and leave two, so the 55th byte is 0xC0.
        layout.push_back(uint8_t(b << (8 - n)));
    }
    h.block_layout = img.append_data(layout);
    h.background_layout = img.append_data({0xFF, 0xFF});
    Bytes enemies(18, 0);
    enemies[14] = 0x7D;
    enemies[16] = 0x80;
    h.enemy_layout = img.append_data(enemies);
    // The enemy data begins with a pointer to its own byte 16. That address is known only after
    // append_data has placed the data, so it is patched in afterwards.
    img.put_pointer(h.enemy_layout, h.enemy_layout + 16);
    img.set_map(0x05, h);
    ASSERT_TRUE(img.save(dir.file("rom.bin")));

    ProgramResult r = romsmith({"rom.bin", "-map", "05"}, dir);
    // Unknown block types are not an error: the run still ends with status 0 and the map file is
    // written.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, "\nFound block-type 0x08 at 0x"), 32u) << r.out;
    EXPECT_EQ(count_of(r.out, "Press any key to continue"), 32u);
    // 40 entries less the 32 shown leaves 8. The count must come straight after the last pause,
    // with no further pause between.
    EXPECT_NE(r.out.find("Press any key to continue . . . \n\n8 more entries of unknown block types are not shown\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(dir.file("map05.zvm")));
}

}  // namespace
