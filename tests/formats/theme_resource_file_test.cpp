// Theme and resource files: fixed sizes, field offsets and byte orders.
#include <gtest/gtest.h>

#include "tests/support/take_result.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

// Pins the byte layouts of ThemeFile and ResourceFile by writing a filled sample and looking at
// chosen offsets, then checks that parsing gives each field back. The sample builders fill every
// array from its own seed, so a parser that swaps two arrays of equal length fails the round trip.
// Refusals are compared as whole message texts, which start with the file's name when the caller
// gives one.
template <typename Array>
void fill_counting(Array& a, unsigned seed) {
    // The cast keeps the low bits, so byte arrays wrap: with seed 1, element 20 is 1 + 260 = 261,
    // stored as 5. The step is odd, so a byte array repeats only after 256 elements and a small
    // shift shows up.
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<typename Array::value_type>(seed + i * 13);
}

ThemeFile sample_theme() {
    ThemeFile t;
    fill_counting(t.colours, 0x0E0);
    fill_counting(t.patterns, 1);
    fill_counting(t.second_block, 2);
    fill_counting(t.metatiles, 0x2345);
    fill_counting(t.attributes, 3);
    return t;
}

// A round trip cannot see an offset or byte order that writer and parser both get wrong, so the
// written bytes are compared here with literal values.
TEST(ThemeFile, LayoutAndByteOrders) {
    ThemeFile t = sample_theme();
    t.colours[0] = 0x0ECA;
    t.colours[15] = 0x0246;  // first word of the second colour block
    t.metatiles[0] = 0x2345;
    t.metatiles[1023] = 0x1A2B;
    t.patterns[0] = 0x12;
    t.second_block[0] = 0x34;
    t.attributes[255] = 0x07;
    Bytes f = write_theme_file(t);
    ASSERT_EQ(f.size(), theme_file_size);
    // The literal guards the constant itself: changing theme_file_size along with the writer still
    // fails here.
    EXPECT_EQ(f.size(), 17842u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 4), (Bytes{'Z', 'T', 'H', 'M'}));
    struct Case { size_t at; Bytes expect; };
    // For example, colours[15] lies at 4 + 15 * 2 = 34 = 0x22, and attributes[255] at 0x44B2 + 255
    // = 17841, the file's last byte.
    const Case cases[] = {
        {4, {0x0E, 0xCA}},                     // colour words big-endian
        {0x22, {0x02, 0x46}},
        {0x32, {0x12}},
        {0x2CB2, {0x34}},
        {0x3CB2, {0x45, 0x23}},                // metatile words little-endian
        {0x3CB2 + 2046, {0x2B, 0x1A}},
        {0x44B2 + 255, {0x07}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(f.begin() + long(c.at), f.begin() + long(c.at + c.expect.size())), c.expect)
            << "offset " << c.at;
}

TEST(ThemeFile, RoundTrip) {
    const ThemeFile t = sample_theme();
    ThemeFile got;
    ASSERT_EQ(take(parse_theme_file(write_theme_file(t)), got), "");
    EXPECT_EQ(got.colours, t.colours);
    EXPECT_EQ(got.patterns, t.patterns);
    EXPECT_EQ(got.second_block, t.second_block);
    EXPECT_EQ(got.metatiles, t.metatiles);
    EXPECT_EQ(got.attributes, t.attributes);
}

TEST(ThemeFile, DamagedFilesAreRefused) {
    const Bytes good = write_theme_file(sample_theme());
    Bytes short_file(good.begin(), good.end() - 1);
    Bytes bad_magic = good;
    bad_magic[0] = 'X';
    struct Case { const char* name; const Bytes& file; const char* problem; };
    // The file member is a reference, but the temporary Bytes() bound to it in this braced list
    // lives as long as the array.
    const Case cases[] = {
        {"one byte short", short_file, "theme file is 17841 bytes, expected 17842"},
        {"empty", Bytes(), "theme file is 0 bytes, expected 17842"},
        {"wrong magic", bad_magic, "at byte 0: missing \"ZTHM\" magic"},
    };
    for (const Case& c : cases) {
        ThemeFile got;
        // The marker shows whether a refused parse touched the caller's theme.
        got.attributes[0] = 0x99;
        EXPECT_EQ(take(parse_theme_file(c.file), got), c.problem) << c.name;
        EXPECT_EQ(got.attributes[0], 0x99) << c.name << ": refused file still filled the theme";
    }
}

TEST(ThemeFile, Names) {
    EXPECT_EQ(theme_file_name(1), "theme1.zvt");
    EXPECT_EQ(theme_file_name(9), "theme9.zvt");
    // The number takes a single character in the name, so ten becomes the letter a.
    EXPECT_EQ(theme_file_name(10), "themea.zvt");
}

ResourceFile sample_resource() {
    ResourceFile r;
    fill_counting(r.palette1, 0x100);
    fill_counting(r.palette2, 0x200);
    fill_counting(r.patterns, 1);
    fill_counting(r.spare1, 2);
    fill_counting(r.spare2, 3);
    fill_counting(r.font, 4);
    fill_counting(r.end_art1, 5);
    fill_counting(r.end_art2, 6);
    fill_counting(r.start_art, 7);
    return r;
}

TEST(ResourceFile, LayoutAndOffsets) {
    ResourceFile r = sample_resource();
    r.palette1[0] = 0x0ABC;
    r.palette2[11] = 0x0DEF;
    r.patterns[0] = 0xA1;
    r.patterns[18 * 32] = 0xA2;  // first pattern of the 212-pattern block
    r.spare1[0] = 0xA3;
    r.spare2[0] = 0xA4;
    r.font[0] = 0xA5;
    r.end_art1[0] = 0xA6;
    r.end_art2[0] = 0xA7;
    r.start_art[0] = 0xA8;
    r.start_art[383] = 0xA9;
    Bytes f = write_resource_file(r);
    ASSERT_EQ(f.size(), resource_file_size);
    EXPECT_EQ(f.size(), 10774u);
    struct Case { size_t at; Bytes expect; };
    // palette2[11] at byte 52 is the last colour word, so the patterns start at 54, and their
    // second block follows at 54 + 18 * 32 = 630.
    const Case cases[] = {
        {0, {0x0A, 0xBC}}, {52, {0x0D, 0xEF}}, {54, {0xA1}},   {630, {0xA2}},    {7414, {0xA3}},
        {7798, {0xA4}},    {8182, {0xA5}},     {9622, {0xA6}}, {9750, {0xA7}},   {10390, {0xA8}},
        {10773, {0xA9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(f.begin() + long(c.at), f.begin() + long(c.at + c.expect.size())), c.expect)
            << "offset " << c.at;
}

TEST(ResourceFile, RoundTrip) {
    const ResourceFile r = sample_resource();
    ResourceFile got;
    ASSERT_EQ(take(parse_resource_file(write_resource_file(r)), got), "");
    EXPECT_EQ(got.palette1, r.palette1);
    EXPECT_EQ(got.palette2, r.palette2);
    EXPECT_EQ(got.patterns, r.patterns);
    EXPECT_EQ(got.spare1, r.spare1);
    EXPECT_EQ(got.spare2, r.spare2);
    EXPECT_EQ(got.font, r.font);
    EXPECT_EQ(got.end_art1, r.end_art1);
    EXPECT_EQ(got.end_art2, r.end_art2);
    EXPECT_EQ(got.start_art, r.start_art);
}

TEST(ResourceFile, ShortFilesAreRefusedAndLongerOnesLoad) {
    const Bytes good = write_resource_file(sample_resource());
    struct Case { const char* name; size_t size; const char* problem; };
    // The accepted sizes start at the exact one: a shorter file is refused with its real length,
    // here 8182 + 10 = 8192 for the cut in the font, while extra bytes at the end are ignored.
    const Case cases[] = {
        {"cut inside the font", resource_font_at + 10, "\"tessrin.dat\": resource file is 8192 bytes, expected 10774"},
        {"one byte short", resource_file_size - 1, "\"tessrin.dat\": resource file is 10773 bytes, expected 10774"},
        {"empty", 0, "\"tessrin.dat\": resource file is 0 bytes, expected 10774"},
        {"exact", resource_file_size, ""},
        {"longer", resource_file_size + 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes f = good;
        // The one call both cuts and lengthens; 0x66 fills only the bytes added past the good
        // file.
        f.resize(c.size, 0x66);
        Result<ResourceFile> got = parse_resource_file(f, "tessrin.dat");
        EXPECT_EQ(got.message(), c.problem);
        if (got) {
            // start_art is the last field, so it would be the first to pick up filler bytes if the
            // parser counted from the end.
            EXPECT_EQ(got.value().start_art, sample_resource().start_art);
        }
    }
}

TEST(ThemeFile, LongerFilesLoadAndTheMagicCheckCanBeLeftOut) {
    Bytes f = write_theme_file(sample_theme());
    // The same bytes, ten too long and with a broken magic, go through both checks, so only the
    // check decides the outcome.
    f.resize(theme_file_size + 10, 0x77);
    f[0] = 'X';
    struct Case { ThemeCheck check; const char* problem; };
    const Case cases[] = {
        {ThemeCheck::size_and_magic, "\"theme3.zvt\": at byte 0: missing \"ZTHM\" magic"},
        {ThemeCheck::size_only, ""},
    };
    for (const Case& c : cases) {
        Result<ThemeFile> got = parse_theme_file(f, c.check, "theme3.zvt");
        EXPECT_EQ(got.message(), c.problem);
        if (got) {
            EXPECT_EQ(got.value().attributes, sample_theme().attributes);
        }
    }
    // Leaving out the magic check does not leave out the size check. Without a name argument the
    // message has no quoted prefix.
    Bytes short_file(f.begin(), f.begin() + long(theme_file_size) - 1);
    EXPECT_EQ(parse_theme_file(short_file, ThemeCheck::size_only).message(), "theme file is 17841 bytes, expected 17842");
}

}  // namespace
