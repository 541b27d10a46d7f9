// Theme and resource extraction: the files gathered from a ROM the test
// builds, compared byte for byte with files put together here from the same
// pieces; the console output; overwriting; an output that cannot be created.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "converter/extract_graphics.h"
#include "converter/extract_map.h"
#include "formats/bytes.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"
#include "rom/compression.h"
#include "rom/graphics_tables.h"
#include "tests/converter/captured_console.h"
#include "tests/support/program_run.h"
#include "tests/support/take_result.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

// Runs the actions inside a temporary folder, as the converter runs in the
// user's current directory.
struct InTempDir {
    TempDir dir;
    std::string previous;
    InTempDir() {
        char here[4096];
        previous = getcwd(here, sizeof here) ? here : ".";
        EXPECT_EQ(chdir(dir.path.c_str()), 0);
    }
    ~InTempDir() { EXPECT_EQ(chdir(previous.c_str()), 0); }
};

Bytes8 counting(size_t n, uint8_t seed, int step = 1) {
    Bytes8 b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + (i * size_t(step)) / 3);
    return b;
}

Bytes8 be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes8 be16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }

void append(Bytes8& to, const Bytes8& b) { to.insert(to.end(), b.begin(), b.end()); }

// The decoder's size report for a compressor-made stream decoded with its
// true size: it stops at the last real code, two bytes before the stream's end.
std::string report(size_t stream_length, size_t decompressed) {
    size_t compressed = stream_length - 2;
    char s[200];
    std::snprintf(s, sizeof s,
                  "  COMPRESSED DATA SIZE:   %i bytes\n  DECOMPRESSED DATA SIZE: %i bytes\n  RATIO:                  %3.01f %c\n\n",
                  int(compressed), int(decompressed), double(decompressed) / double(compressed) * 100.0, '%');
    return s;
}

Bytes8 read_whole(const std::string& path) {
    Bytes8 b;
    EXPECT_TRUE(read_file(path.c_str(), b)) << path;
    return b;
}

// One theme's pieces and where the test puts them.
struct ThemePieces {
    Bytes8 colours1 = counting(30, 0x10);
    Bytes8 colours2 = counting(16, 0x80);
    Bytes8 patterns = counting(theme_patterns_bytes, 0x01, 2);
    Bytes8 second = counting(theme_second_block_bytes, 0x40, 5);
    Bytes8 metatiles_be = counting(2048, 0x23, 7);
    Bytes8 attributes = counting(256, 0x04, 3);
    Bytes8 patterns_stream, second_stream;
};

// Lays out the six theme tables with entries for one theme only; the other
// entries stay zero.
void build_theme_rom(CapturedRun& cr, uint8_t theme, ThemePieces& p) {
    const uint32_t tables = 0x7C000, slots = 0x7C400, data = 0x80000;
    cr.put_rom(theme_patterns_table, be32(tables));
    cr.put_rom(theme_second_block_table, be32(tables + 0x40));
    cr.put_rom(theme_metatiles_table, be32(tables + 0x80));
    cr.put_rom(theme_colours1_table, be32(tables + 0xC0));
    cr.put_rom(theme_colours2_table, be32(tables + 0x100));
    cr.put_rom(theme_attributes_table, be32(tables + 0x140));
    // Colour words: a 16-bit entry V, then the pointer stored at 0x7B018 + V.
    cr.put_rom(tables + 0xC0 + 2u * theme, be16(uint16_t(slots - theme_colour_pointer_base)));
    cr.put_rom(tables + 0x100 + 2u * theme, be16(uint16_t(slots + 8 - theme_colour_pointer_base)));
    cr.put_rom(slots, be32(data));
    cr.put_rom(slots + 8, be32(data + 0x40));
    cr.put_rom(data, p.colours1);
    cr.put_rom(data + 0x40, p.colours2);
    p.patterns_stream = compress(p.patterns);
    p.second_stream = compress(p.second);
    uint32_t at = data + 0x100;
    cr.put_rom(tables + 4u * theme, be32(at));
    cr.put_rom(at, p.patterns_stream);
    at += uint32_t(p.patterns_stream.size() + 2) & ~1u;
    cr.put_rom(tables + 0x40 + 4u * theme, be32(at));
    cr.put_rom(at, p.second_stream);
    at += uint32_t(p.second_stream.size() + 2) & ~1u;
    cr.put_rom(tables + 0x80 + 4u * theme, be32(at));
    cr.put_rom(at, p.metatiles_be);
    at += 2048;
    cr.put_rom(tables + 0x140 + 4u * theme, be32(at));
    cr.put_rom(at, p.attributes);
}

struct ThemeCase {
    uint8_t theme;
    const char* file;
};

class ThemeExtraction : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeExtraction, GathersTheThemeByteForByte) {
    InTempDir here;
    CapturedRun cr;
    ThemePieces p;
    build_theme_rom(cr, GetParam().theme, p);

    extract_theme(cr.run, GetParam().theme);

    Bytes8 expected = {'Z', 'T', 'H', 'M'};
    append(expected, p.colours1);
    append(expected, p.colours2);
    append(expected, p.patterns);
    append(expected, p.second);
    for (size_t i = 0; i < p.metatiles_be.size(); i += 2) {
        expected.push_back(p.metatiles_be[i + 1]);  // the editor reads them little-endian
        expected.push_back(p.metatiles_be[i]);
    }
    append(expected, p.attributes);
    ASSERT_EQ(expected.size(), theme_file_size);
    EXPECT_EQ(read_whole(GetParam().file), expected);
    EXPECT_EQ(cr.output(), std::string("\nWriting theme as \"") + GetParam().file + "\"...\n\n" +
                               report(p.patterns_stream.size(), theme_patterns_bytes) +
                               report(p.second_stream.size(), theme_second_block_bytes));
    EXPECT_EQ(cr.run.con.errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, ThemeExtraction,
                         ::testing::Values(ThemeCase{1, "theme1.zvt"}, ThemeCase{9, "theme9.zvt"},
                                           ThemeCase{10, "themea.zvt"}));

TEST(ThemeExtractionFile, ReadsBackThroughTheThemeReaderWithTheRomsMetatileWords) {
    InTempDir here;
    CapturedRun cr;
    ThemePieces p;
    p.metatiles_be[0] = 0x23;  // ROM word 0x2345 of metatile 0's first quarter
    p.metatiles_be[1] = 0x45;
    build_theme_rom(cr, 4, p);
    extract_theme(cr.run, 4);

    Bytes8 file = read_whole("theme4.zvt");
    EXPECT_EQ(file[theme_metatiles_at], 0x45);
    EXPECT_EQ(file[theme_metatiles_at + 1], 0x23);
    ThemeFile theme;
    ASSERT_EQ(take(parse_theme_file(file), theme), "");
    for (size_t w = 0; w < 1024; ++w)
        ASSERT_EQ(theme.metatiles[w], uint16_t(p.metatiles_be[2 * w] << 8 | p.metatiles_be[2 * w + 1])) << w;
    EXPECT_EQ(theme.colours[0], uint16_t(p.colours1[0] << 8 | p.colours1[1]));
    EXPECT_EQ(theme.colours[15], uint16_t(p.colours2[0] << 8 | p.colours2[1]));
}

TEST(ThemeExtractionFile, AnEmptyPatternStreamIsCompletedWithZerosAndMovesNothing) {
    InTempDir here;
    CapturedRun cr;
    ThemePieces p;
    build_theme_rom(cr, 2, p);
    // A stream with no flag bytes decodes to nothing: the target is made up with zeros.
    uint32_t at = get_be32(cr.run.rom.bytes, get_be32(cr.run.rom.bytes, theme_patterns_table) + 8);
    cr.put_rom(at, {0x00, 0x00});

    extract_theme(cr.run, 2);
    Bytes8 file = read_whole("theme2.zvt");
    ASSERT_EQ(file.size(), theme_file_size);
    for (size_t i = theme_patterns_at; i < theme_second_block_at; ++i) ASSERT_EQ(file[i], 0) << i;
    EXPECT_TRUE(std::equal(p.second.begin(), p.second.end(), file.begin() + theme_second_block_at));
    EXPECT_TRUE(std::equal(p.attributes.begin(), p.attributes.end(), file.begin() + theme_attributes_at));
}

// ---- the resource file ----

struct ResourcePiecesInRom {
    Bytes8 raw[10];
    Bytes8 streams[10];
};

void build_resource_rom(CapturedRun& cr, ResourcePiecesInRom& r) {
    uint32_t spare = 0xB0000;
    for (int i = 0; i < 10; ++i) {
        const ResourcePiece& piece = resource_pieces[i];
        r.raw[i] = counting(piece.size, uint8_t(0x11 * (i + 1)), i + 1);
        // The game's streams at 0x5B92 and 0x5C83 are 241 bytes apart: the
        // compressed pieces repeat a short motif so that each fits its room.
        if (piece.source == ResourceSource::compressed)
            for (size_t k = 0; k < r.raw[i].size(); ++k) r.raw[i][k] = uint8_t(0x11 * (i + 1) + k % size_t(20 + i));
        switch (piece.source) {
        case ResourceSource::raw: cr.put_rom(piece.rom_offset, r.raw[i]); break;
        case ResourceSource::compressed:
            r.streams[i] = compress(r.raw[i]);
            if (i == 4) {
                EXPECT_LE(r.streams[i].size(), resource_pieces[5].rom_offset - piece.rom_offset);
            }
            cr.put_rom(piece.rom_offset, r.streams[i]);
            break;
        case ResourceSource::raw_via_pointer: {
            // Bytes the file skips sit in front of the piece.
            Bytes8 block(piece.skip, 0xEE);
            append(block, r.raw[i]);
            cr.put_rom(piece.rom_offset, be32(spare));
            cr.put_rom(spare, block);
            spare += 0x1000;
            break;
        }
        }
    }
}

TEST(ResourceExtraction, GathersTheTenPiecesByteForByteWithFiveReports) {
    InTempDir here;
    CapturedRun cr;
    ResourcePiecesInRom r;
    build_resource_rom(cr, r);

    extract_resource(cr.run);

    Bytes8 expected;
    std::string output = "\nWriting Tessrin data as \"tessrin.dat\"...\n\n";
    for (int i = 0; i < 10; ++i) {
        append(expected, r.raw[i]);
        if (resource_pieces[i].source == ResourceSource::compressed)
            output += report(r.streams[i].size(), resource_pieces[i].size);
    }
    ASSERT_EQ(expected.size(), resource_file_size);
    Bytes8 file = read_whole("tessrin.dat");
    ASSERT_EQ(file.size(), expected.size());
    for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], expected[i]) << "at " << i;
    EXPECT_EQ(cr.output(), output);
    EXPECT_EQ(cr.run.con.errors, 0);

    // The editor finds the font and the start object where its reader looks.
    ResourceFile res;
    ASSERT_EQ(take(parse_resource_file(file), res), "");
    EXPECT_TRUE(std::equal(res.font.begin(), res.font.end(), r.raw[6].begin()));
    EXPECT_TRUE(std::equal(res.start_art.begin(), res.start_art.end(), r.raw[9].begin()));
}

// A stream whose last copy carries it past its target: the excess is dropped,
// so every later block stays at the offset where the editor reads it.
TEST(ResourceExtraction, AStreamRunningPastItsTargetMovesNoLaterBlock) {
    InTempDir here;
    CapturedRun cr;
    ResourcePiecesInRom r;
    build_resource_rom(cr, r);
    // 766 equal bytes: a literal and three copies of 255; the last one ends
    // 190 bytes past the 576-byte target of the third piece.
    Bytes8 long_stream = compress(Bytes8(766, 0x77));
    ASSERT_LE(long_stream.size(), 20u);
    cr.put_rom(resource_pieces[2].rom_offset, long_stream);

    extract_resource(cr.run);
    Bytes8 file = read_whole("tessrin.dat");
    ASSERT_EQ(file.size(), resource_file_size);
    for (size_t i = 54; i < 630; ++i) ASSERT_EQ(file[i], 0x77) << i;
    EXPECT_TRUE(std::equal(r.raw[3].begin(), r.raw[3].end(), file.begin() + 630));
    EXPECT_TRUE(std::equal(r.raw[9].begin(), r.raw[9].end(), file.begin() + long(resource_start_art_at)));
}

TEST(ResourceExtraction, ReplacesALongerExistingFile) {
    InTempDir here;
    ASSERT_TRUE(write_file_atomic("tessrin.dat", Bytes8(20000, 0x5A)));
    CapturedRun cr;
    ResourcePiecesInRom r;
    build_resource_rom(cr, r);
    extract_resource(cr.run);
    Bytes8 file = read_whole("tessrin.dat");
    EXPECT_EQ(file.size(), resource_file_size);
    EXPECT_EQ(file[0], r.raw[0][0]);
}

TEST(ThemeExtractionFile, ReplacesAnExistingFile) {
    InTempDir here;
    ASSERT_TRUE(write_file_atomic("theme3.zvt", Bytes8(30000, 0x5A)));
    CapturedRun cr;
    ThemePieces p;
    build_theme_rom(cr, 3, p);
    extract_theme(cr.run, 3);
    Bytes8 file = read_whole("theme3.zvt");
    EXPECT_EQ(file.size(), theme_file_size);
    EXPECT_EQ(file[4], p.colours1[0]);
}

// A folder standing where the file should go: the file cannot be created.
struct Uncreatable {
    const char* file;
    bool resource;
    uint8_t theme;
};

class OutputCannotBeCreated : public ::testing::TestWithParam<Uncreatable> {};

TEST_P(OutputCannotBeCreated, IsReportedByNameAndNothingIsDecoded) {
    InTempDir here;
    ASSERT_EQ(mkdir(GetParam().file, 0755), 0);
    CapturedRun cr;
    ThemePieces p;
    build_theme_rom(cr, 5, p);
    if (GetParam().resource)
        extract_resource(cr.run);
    else
        extract_theme(cr.run, GetParam().theme);

    std::string out = cr.output();
    EXPECT_EQ(out, std::string("ERROR: cannot create file \"") + GetParam().file + "\"\n");
    EXPECT_EQ(cr.run.con.errors, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, OutputCannotBeCreated,
                         ::testing::Values(Uncreatable{"tessrin.dat", true, 0}, Uncreatable{"theme5.zvt", false, 5}));

}  // namespace
