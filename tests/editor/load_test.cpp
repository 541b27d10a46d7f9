/*
 * Loads maps, themes and the resource file from temporary folders into a Document and checks the
 * result or the exact message of the refusal. The map bytes come from RawMap or a fixture, Install
 * writes them beside good data files, and load hands the paths to the loader, which returns an
 * empty string on success and the error text otherwise. Loops over load cases make new folders and
 * a new Document on each turn, so nothing carries over between cases. Messages are compared whole,
 * or by their start and a fragment, so a change in the loader's wording has to be matched here.
 */
#include "editor/core/model/load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/support/editor_fixtures.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"

namespace {

// A map file put together by hand, so that any header form and any section
// can be given, damaged ones included. header_size 26 is the old form.
struct RawMap {
    // Also picks the form in bytes(): 26 leaves out the 0x80 byte and the version, other sizes
    // write them.
    int header_size = 28;
    uint8_t version = 0;
    uint8_t width = 1;
    uint8_t height_byte = 1;
    // The two attribute bytes each carry a copy of the map theme, and a map whose copies differ is
    // refused, so a test that changes the theme sets both.
    uint8_t attr1 = 1;
    uint8_t attr2 = 1;
    // The high and low bytes differ in each value, so a swapped byte order shows: 0x0123 would
    // come back as 0x2301.
    uint16_t start_x = 0x0123, start_y = 0x0040, end_x = 0x0200, end_y = 0x0010;
    // One tile for each of the 280 squares of a 1 x 1 screen map; a test that changes the size has
    // to change this too.
    Bytes tiles = Bytes(280, 7);
    // Three runs of empty squares, each one longer than its byte: 128 + 128 + 24 = 280, exactly
    // the grid.
    Bytes blocks = {0x7F, 0x7F, 0x17};
    // A background list with no entries, just its FF FF end.
    Bytes background = {0xFF, 0xFF};
    // The seventh byte is the number of enemies that follow, here 0.
    Bytes enemies = {0, 1, 0, 2, 0, 3, 0};

    // Lays out the header, then the four sections in order, and fills in the offset words last,
    // from where the sections really landed. Damage done to the fields beforehand therefore still
    // gets matching offsets.
    Bytes bytes() const {
        const bool old = header_size == 26;
        Bytes b = {'Z', 'M', 'A', 'P'};
        if (!old) {
            b.push_back(0x80);
            b.push_back(version);
        }
        b.push_back(width);
        b.push_back(height_byte);
        b.push_back(attr1);
        b.push_back(attr2);
        for (uint16_t v : {start_x, start_y, end_x, end_y}) append_le16(b, v);
        // The offset words start at byte 18 of the newer form and at byte 16 of the old one, which
        // lacks two bytes.
        const size_t words_at = b.size();
        // The header takes its full size before any section is added, as the offsets are read from
        // b.size().
        b.resize(size_t(header_size), 0);
        const size_t tile = b.size();
        b.insert(b.end(), tiles.begin(), tiles.end());
        const size_t block = b.size();
        b.insert(b.end(), blocks.begin(), blocks.end());
        const size_t bg = b.size();
        b.insert(b.end(), background.begin(), background.end());
        const size_t en = b.size();
        b.insert(b.end(), enemies.begin(), enemies.end());
        // The end of the file stands twice: the fifth word closes the enemy section, and the sixth
        // is written just for a 30-byte header.
        const size_t words[6] = {tile, block, bg, en, b.size(), b.size()};
        // Writes as many words as the header has room for: with 28 bytes k = 4 ends at byte 27 and
        // k = 5 would need byte 29, so five; with 30 bytes, six.
        for (size_t k = 0; words_at + 2 * k + 1 < size_t(header_size); ++k) put_le16(b, words_at + 2 * k, uint16_t(words[k]));
        return b;
    }
};

// The executable's folder with the resource file and the default theme files.
struct Install {
    // Declared before exe, whose initialiser calls dir.file(); members are built in the order of
    // declaration.
    TempDir dir;
    std::string exe;
    // No program is written at exe: the loader needs the path alone, to find the folder.
    Install() : exe(dir.file("tessrin")) {
        fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes());
        fixture::write_bytes(dir.file("theme1.zvt"), fixture::theme_bytes());
    }
    // Writes the map into the same folder as the data files and returns its full path. A name with
    // a subfolder needs that folder to exist first.
    std::string map(const Bytes& data, const std::string& name = "map01.zvm") {
        fixture::write_bytes(dir.file(name), data);
        return dir.file(name);
    }
};

// Opens the map for reading and writing, as the editor does. Without a theme argument the loader
// picks the theme file from the map's own theme number.
std::string load(Document& doc, const std::string& exe, const std::string& map, const char* theme = nullptr) {
    return load_document(doc.map, doc.graphics, executable_folder(exe), map.c_str(), theme, MapAccess::read_write);
}

// The folder is argv0 up to and including its last slash, and empty without one. A slash in first
// place counts as no folder: "/tessrin" gives "", while "a/b/" comes back whole.
TEST(Load, ExecutableFolderRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/zt/tessrin", "/opt/zt/"}, {"tessrin", ""}, {"/tessrin", ""}, {"bin/tessrin", "bin/"},
        {"a/b/", "a/b/"},                {"", ""},
    };
    for (auto [argv0, folder] : cases) EXPECT_EQ(executable_folder(argv0), folder) << argv0;
}

// A round trip: the fixture writes the map with a 28-byte header, and the loaded sections must
// equal those it was made from, blocks in their expanded form included.
TEST(Load, ConverterMapLoadsWithItsDefaultTheme) {
    Install in;
    MapFile m = fixture::make_map(2, 1, 1);
    m.enemies = fixture::enemy_section({{3, 40, 50}});
    const std::string path = in.map(fixture::map_bytes(m, 28));
    Document doc;
    ASSERT_EQ(load(doc, in.exe, path), "");
    EXPECT_EQ(doc.graphics.resource_path, in.dir.file("tessrin.dat"));
    EXPECT_EQ(doc.graphics.theme_path, in.dir.file("theme1.zvt"));
    EXPECT_EQ(doc.map.path, path);
    EXPECT_EQ(doc.map.file.width, 2);
    EXPECT_EQ(doc.map.file.height(), 1);
    // 2 x 1 screens of 280 squares.
    EXPECT_EQ(doc.map.file.grid_size(), 560u);
    EXPECT_EQ(Bytes(doc.map.file.tiles.begin(), doc.map.file.tiles.end()), m.tiles);
    EXPECT_EQ(Bytes(doc.map.file.blocks.begin(), doc.map.file.blocks.end()), m.blocks);
    EXPECT_EQ(Bytes(doc.map.file.enemies.begin(), doc.map.file.enemies.end()), m.enemies);
    EXPECT_EQ(Bytes(doc.map.file.background.begin(), doc.map.file.background.end()), m.background);
    // Theme and resource are compared by writing them back to bytes, which covers their whole
    // layout without naming the parts.
    EXPECT_EQ(write_theme_file(doc.graphics.theme), fixture::theme_bytes());
    EXPECT_EQ(write_resource_file(doc.graphics.resource), fixture::resource_bytes());
}

// The same map in three header forms has to load to the same fields and blocks: all squares empty
// but the last, number 279.
TEST(Load, HeaderFormsAndOldBlockRecords) {
    for (int header_size : {28, 30, 26}) {
        SCOPED_TRACE(header_size);
        Install in;
        RawMap raw;
        raw.header_size = header_size;
        if (header_size == 26) {
            // One 6-byte record per square, the sixth byte skipped.
            raw.blocks.assign(280 * 6, 0);
            // 0xEE is the byte to be skipped; if it were read as part of a record, the comparison
            // of block 279 or of its neighbours would fail.
            const uint8_t rock[6] = {0x80, 1, 2, 3, 4, 0xEE};
            std::memcpy(&raw.blocks[6 * 279], rock, 6);
        } else {
            // The last run is one shorter than the default, 128 + 128 + 23 = 279 empty squares,
            // which leaves the five-byte entry for square 279.
            raw.blocks = {0x7F, 0x7F, 0x16, 0x80, 1, 2, 3, 4};
        }
        const Bytes file = raw.bytes();
        Document doc;
        ASSERT_EQ(load(doc, in.exe, in.map(file)), "");
        EXPECT_EQ(doc.map.file.start_x, 0x0123);
        EXPECT_EQ(doc.map.file.start_y, 0x0040);
        EXPECT_EQ(doc.map.file.end_x, 0x0200);
        EXPECT_EQ(doc.map.file.end_y, 0x0010);
        // A loaded block takes five bytes whichever form the file had.
        const uint8_t want[5] = {0x80, 1, 2, 3, 4};
        EXPECT_EQ(0, std::memcmp(doc.map.block_at(279), want, 5));
        for (size_t s = 0; s < 279; ++s) ASSERT_EQ(doc.map.block_at(s)[0], 0) << s;
        EXPECT_EQ(doc.map.file.tiles[0], 7);
    }
}

// Bits that share a byte with the height or the theme must survive loading, or the next save would
// lose them.
TEST(Load, HeaderValuesKeptForTheSave) {
    Install in;
    RawMap raw;
    raw.height_byte = 0xC1;  // 1 screen, extra height 3
    raw.attr1 = 0xC1;        // chase bit, bit 6, theme 1
    raw.attr2 = 0x21;        // weather bit 5, background theme 1 (a list)
    Document doc;
    ASSERT_EQ(load(doc, in.exe, in.map(raw.bytes())), "");
    EXPECT_EQ(doc.map.file.height(), 1);
    EXPECT_EQ(doc.map.file.extra_height(), 3);
    EXPECT_EQ(doc.map.theme_field(), 0x01);
    // 0xC1 & 0x80 is 0x80 and 0x21 & 0x30 is 0x20, together 0xA0.
    EXPECT_EQ((doc.map.file.attr1 & 0x80) | (doc.map.file.attr2 & 0x30), 0xA0);
    EXPECT_EQ(doc.graphics.theme_path, in.dir.file("theme1.zvt"));
}

// The three run bytes of the default block section grow to five zero bytes per square, 1400 in
// all, while the enemy section keeps its seven bytes as they were.
TEST(Load, EmptyMapExpandsToEmptySquares) {
    Install in;
    RawMap raw;
    Document doc;
    ASSERT_EQ(load(doc, in.exe, in.map(raw.bytes())), "");
    ASSERT_EQ(doc.map.file.blocks.size(), 280u * 5);
    for (uint8_t b : doc.map.file.blocks) ASSERT_EQ(b, 0);
    EXPECT_EQ(doc.map.file.enemies.size(), 7u);
    EXPECT_EQ(doc.map.file.enemies[6], 0);
}

// A section of no bytes at all is accepted and stays empty, unlike one that is shorter than its
// own count asks for.
TEST(Load, EnemySectionLeftEmptyByAFailedExtractionLoads) {
    Install in;
    RawMap raw;
    raw.enemies.clear();
    Document doc;
    ASSERT_EQ(load(doc, in.exe, in.map(raw.bytes())), "");
    EXPECT_TRUE(doc.map.file.enemies.empty());
}

// The map lies in a subfolder with no theme beside it, so the file can only be found through the
// program's folder. Theme 0x0A is spelled with a small letter, themea.zvt.
TEST(Load, ThemeFileByMapThemeFromTheExecutableFolder) {
    Install in;
    fixture::write_bytes(in.dir.file("themea.zvt"), fixture::theme_bytes());
    // Has to come before in.map(), which writes into this folder.
    ASSERT_EQ(mkdir(in.dir.file("maps").c_str(), 0755), 0);
    RawMap raw;
    raw.attr1 = 0x0A;
    raw.attr2 = 0x0A;
    const std::string path = in.map(raw.bytes(), "maps/map0a.zvm");
    Document doc;
    ASSERT_EQ(load(doc, in.exe, path), "");
    EXPECT_EQ(doc.graphics.theme_path, in.dir.file("themea.zvt"));
}

TEST(Load, SecondArgumentIsTheThemeWhateverTheMapTheme) {
    Install in;
    fixture::write_bytes(in.dir.file("other.zvt"), fixture::theme_bytes());
    RawMap raw;
    // Looking for the map's own theme would fail the load, so an empty message proves that the
    // named file was used instead.
    raw.attr1 = raw.attr2 = 0x04;  // theme4.zvt does not exist
    Document doc;
    const std::string theme = in.dir.file("other.zvt");
    ASSERT_EQ(load(doc, in.exe, in.map(raw.bytes()), theme.c_str()), "");
    EXPECT_EQ(doc.graphics.theme_path, theme);
}

// With an empty folder the data files are opened by bare name, and the stored paths stay relative.
TEST(Load, NoFolderInArgv0MeansTheCurrentDirectory) {
    Install in;
    const std::string path = in.map(RawMap().bytes());
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(in.dir.path.c_str()), 0);
    Document doc;
    const std::string problem = load(doc, "tessrin", path);
    // The working directory belongs to the whole test process, so it is put back before the result
    // is looked at.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(doc.graphics.resource_path, "tessrin.dat");
    EXPECT_EQ(doc.graphics.theme_path, "theme1.zvt");
}

// Each block breaks one thing in an otherwise good folder and compares the message whole, line
// break included.
TEST(LoadFailures, MessagesOfTheFailureTable) {
    {
        Install in;
        const std::string path = in.map(RawMap().bytes());
        unlink(in.dir.file("tessrin.dat").c_str());
        Document doc;
        // Program and map share a folder here, so a single place is named; with two folders the
        // message joins both with "and".
        EXPECT_EQ(load(doc, in.exe, path),
                  "ERROR: File \"tessrin.dat\" not found!\nLooked for \"" + in.dir.file("tessrin.dat") + "\".");
    }
    {
        Install in;
        Document doc;
        // A map is looked for at the given path alone, so no list of places follows.
        EXPECT_EQ(load(doc, in.exe, in.dir.file("nomap.zvm")),
                  "ERROR: Could not open map \"" + in.dir.file("nomap.zvm") + "\"!");
    }
    // Both ends of the refused versions, printed in decimal; the default 0 loads.
    for (int version : {1, 255}) {
        Install in;
        RawMap raw;
        raw.version = uint8_t(version);
        Document doc;
        EXPECT_EQ(load(doc, in.exe, in.map(raw.bytes())),
                  "ERROR: Map version " + std::to_string(version) + " not supported!");
    }
    {
        Install in;
        RawMap raw;
        raw.attr1 = 0x03;
        raw.attr2 = 0x03;
        // Theme 3 takes the block form of background, which is 232 bytes. With the default list
        // the map itself would be refused as damaged before the theme was looked for.
        raw.background.assign(232, 0);
        Document doc;
        EXPECT_EQ(load(doc, in.exe, in.map(raw.bytes())), "ERROR: Could not open theme \"" + in.dir.file("theme3.zvt") +
                                                              "\"!\nLooked for \"" + in.dir.file("theme3.zvt") + "\".");
    }
    {
        Install in;
        Document doc;
        // A theme named by the caller is not searched for elsewhere, so the message repeats the
        // argument and lists no places.
        EXPECT_EQ(load(doc, in.exe, in.map(RawMap().bytes()), "missing.zvt"),
                  "ERROR: Could not open theme \"missing.zvt\"!");
    }
}

// Byte 4 is the width, 1, and not 0x80, which marks the newer form. Read as a newer header, byte 5
// would be version 1 and the map would be refused.
TEST(LoadFailures, OldFormIsNeverRefusedForItsVersion) {
    Install in;
    RawMap raw;
    raw.header_size = 26;
    raw.blocks.assign(280 * 6, 0);
    raw.width = 1;  // byte 5 of the old form is the height byte
    raw.height_byte = 1;
    Document doc;
    EXPECT_EQ(load(doc, in.exe, in.map(raw.bytes())), "");
}

// Runs a load in a child process without root's right to write read-only
// files, and ends it with status 0 when the message is the expected one.
void expect_message_unprivileged(const std::string& exe, const std::string& map, const std::string& expected,
                                 MapAccess access = MapAccess::read_write) {
    // The exit status tells the outcomes apart: 2 when root could not be given up, 1 for a
    // different message, 0 for the expected one. _exit runs no destructors or exit handlers in the
    // child.
    auto child = [&] {
        if (!become_nobody()) _exit(2);
        Document doc;
        std::string problem = load_document(doc.map, doc.graphics, executable_folder(exe), map.c_str(), nullptr, access);
        _exit(problem == expected ? 0 : 1);
    };
    // The death test runs child() in a process of its own, so the parent keeps its rights for the
    // next chmod. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "") << expected;
}

// The theme and the resource file are only read, read-only ones included;
// the editor needs a map it can save back, a program that only draws it
// does not.
TEST(LoadFailures, ReadOnlyFiles) {
    Install in;
    // The child, as another user, needs to search the folder to reach the files in it.
    ASSERT_EQ(chmod(in.dir.path.c_str(), 0755), 0);
    const std::string path = in.map(RawMap().bytes());
    // The child gives up root; the files it must write are then its own.
    for (const std::string& f : {path, in.dir.file("theme1.zvt"), in.dir.file("tessrin.dat")})
        ASSERT_TRUE(give_to_nobody(f));
    ASSERT_EQ(chmod(in.dir.file("tessrin.dat").c_str(), 0444), 0);
    ASSERT_EQ(chmod(in.dir.file("theme1.zvt").c_str(), 0444), 0);
    expect_message_unprivileged(in.exe, path, "");
    // From here the map alone cannot be written: the editor's access is refused, while read-only
    // access loads it.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    expect_message_unprivileged(in.exe, path, "ERROR: Could not open map \"" + path + "\"!");
    expect_message_unprivileged(in.exe, path, "", MapAccess::read_only);
    // Unreadable files are still refused, read-only opening or not.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    expect_message_unprivileged(in.exe, path, "ERROR: Could not open map \"" + path + "\"!", MapAccess::read_only);
    // The map is made good again so that the theme is the one file at fault.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(in.dir.file("theme1.zvt").c_str(), 0200), 0);
    // The theme exists but cannot be read, so the message has no line of places looked for, as it
    // would for a file not found.
    expect_message_unprivileged(in.exe, path, "ERROR: Could not open theme \"" + in.dir.file("theme1.zvt") + "\"!");
}

struct DamageCase {
    const char* what;
    // Runs before bytes(), so the offsets fit the damaged parts and the section's own check has to
    // find the fault.
    void (*raw)(RawMap&);  // damage to the parts, or nullptr
    // Runs after bytes(), so the offsets still describe the undamaged file.
    void (*file)(Bytes&);  // damage to the whole file, or nullptr
    const char* problem;   // what the message must mention
};

TEST(LoadFailures, DamagedMapsAreRefusedNamingTheFile) {
    // Byte positions in the messages follow from RawMap's layout: the background starts at 28 +
    // 280 + 3 = 311. In the first case the undamaged file ends at 320, so cutting three bytes
    // leaves its end words beyond the 317 that remain.
    const DamageCase cases[] = {
        {"sections past the end", nullptr, [](Bytes& f) { f.resize(f.size() - 3); }, "past the end"},
        {"block section ends early", [](RawMap& r) { r.blocks = {0x7F, 0x7F}; }, nullptr, "block layout"},
        {"block entry cut short", [](RawMap& r) { r.blocks = {0x7F, 0x7F, 0x16, 0x80, 1}; }, nullptr,
         "block layout"},
        {"run past the last square", [](RawMap& r) { r.blocks = {0x7F, 0x7F, 0x18}; }, nullptr,
         "passes the last square"},
        {"old-form block section short",
         [](RawMap& r) {
             // 1679 bytes, one less than 280 records of six need.
             r.header_size = 26;
             r.blocks.assign(280 * 6 - 1, 0);
         },
         nullptr, "old-form block layout"},
        {"enemies fewer than their count",
         [](RawMap& r) {
             // Room for two enemies, then the count byte is raised to 3.
             r.enemies = fixture::enemy_section({{0, 1, 2}, {1, 3, 4}});
             r.enemies[6] = 3;
         },
         nullptr, "too short for its 3 enemies"},
        {"tile layout shorter than the grid", [](RawMap& r) { r.tiles.resize(279); }, nullptr, "tile layout"},
        {"no squares",
         [](RawMap& r) {
             // A grid of no squares needs no tiles; they are dropped so that their length is not
             // the fault.
             r.width = 0;
             r.tiles.clear();
         },
         nullptr, "no squares"},
        {"header too short", nullptr, [](Bytes& f) { f.resize(12); }, "too short for a map header"},
        {"above 64 KiB", nullptr, [](Bytes& f) { f.resize(70000); }, "above the limit of 65535"},
        {"no magic", nullptr, [](Bytes& f) { f[0] = 'X'; }, "missing \"ZMAP\" magic"},
        {"background list without its end", [](RawMap& r) { r.background = {0, 1, 0, 2, 0, 3}; }, nullptr,
         "background layout at byte 311: list has no FF FF end"},
        {"block-form background too short",
         [](RawMap& r) {
             // Theme 3 brings in the block form; both copies are set, or their disagreement would
             // be reported.
             r.attr1 = r.attr2 = 0x03;
             r.background.assign(231, 0);
         },
         nullptr, "background layout at byte 311: 231 bytes, the block form is 232"},
        {"theme copies that disagree", [](RawMap& r) { r.attr2 = 0x03; }, nullptr,
         "header at byte 8: the two copies of the map theme disagree: 1 in the first attribute byte, 3 in the second"},
    };
    // Parts are damaged first, then the finished bytes; a null pointer skips its step.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install in;
        RawMap raw;
        if (c.raw) c.raw(raw);
        Bytes file = raw.bytes();
        if (c.file) c.file(file);
        const std::string path = in.map(file);
        Document doc;
        const std::string message = load(doc, in.exe, path);
        // rfind with position 0 matches at the very start or not at all, so this tests for the
        // prefix.
        EXPECT_EQ(message.rfind("ERROR: Map \"" + path + "\" is damaged: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(message.back(), '!');
    }
}

// Both messages give the size found and the size expected. The theme is named by its path,
// tessrin.dat by its bare name.
TEST(LoadFailures, ShortThemeAndResourceFiles) {
    {
        Install in;
        Bytes theme = fixture::theme_bytes();
        theme.pop_back();
        fixture::write_bytes(in.dir.file("theme1.zvt"), theme);
        Document doc;
        EXPECT_EQ(load(doc, in.exe, in.map(RawMap().bytes())),
                  "ERROR: Theme \"" + in.dir.file("theme1.zvt") +
                      "\" is damaged: theme file is 17841 bytes, expected 17842!");
    }
    {
        Install in;
        Bytes res = fixture::resource_bytes();
        res.resize(10000);
        fixture::write_bytes(in.dir.file("tessrin.dat"), res);
        Document doc;
        EXPECT_EQ(load(doc, in.exe, in.map(RawMap().bytes())),
                  "ERROR: File \"tessrin.dat\" is damaged: resource file is 10000 bytes, expected 10774!");
    }
}

// The limit applies to the map, the theme and the path built for a data file, on both sides: 256
// is refused for its length, 255 gets as far as opening the file.
TEST(LoadFailures, PathsLongerThan255CharactersAreRefused) {
    Install in;
    const std::string path = in.map(RawMap().bytes());
    const std::string long_map(300, 'm');
    Document doc;
    EXPECT_EQ(load(doc, in.exe, long_map), "ERROR: Path \"" + long_map + "\" is longer than 255 characters!");
    const std::string long_theme = std::string(256, 't');
    Document themed;
    EXPECT_EQ(load(themed, in.exe, path, long_theme.c_str()),
              "ERROR: Path \"" + long_theme + "\" is longer than 255 characters!");
    // The folder with its slash is 251 characters and "tessrin.dat" adds 11, so 262. The load is
    // refused although a good tessrin.dat lies beside the map.
    const std::string long_exe = std::string(250, 'd') + "/tessrin";
    Document exe;
    EXPECT_EQ(load(exe, long_exe, path),
              "ERROR: Path \"" + std::string(250, 'd') + "/tessrin.dat\" is longer than 255 characters!");
    // 255 characters exactly is fine (and simply not found here).
    const std::string just = std::string(255, 'j');
    Document fits;
    EXPECT_EQ(load(fits, in.exe, just), "ERROR: Could not open map \"" + just + "\"!");
}

}  // namespace

namespace {

// The attribute bytes are bytes 8 and 9 and this file ends at byte 6, so the loader must check the
// header before it works out a theme file name.
TEST(LoadFailures, DamagedMapIsNamedBeforeItsThemeIsLookedFor) {
    Install in;
    // Too short to hold its attribute bytes: its theme byte means nothing.
    const std::string path = in.map({'Z', 'M', 'A', 'P', 0x80, 0x00, 0x01});
    Document doc;
    EXPECT_EQ(load(doc, in.exe, path), "ERROR: Map \"" + path + "\" is damaged: header at byte 0: file of 7 bytes is too short for a map header!");
}

}  // namespace

namespace {

// The theme's magic is not tested, and theme and resource files longer than
// their layouts load with the bytes past them unused.
TEST(Load, ThemeWithoutMagicAndLongerGraphicsFilesLoad) {
    struct Case {
        const char* what;
        bool bad_magic;
        size_t extra_theme, extra_resource;
    } cases[] = {
        {"theme without its magic", true, 0, 0},
        {"longer theme", false, 100, 0},
        {"longer resource file", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install in;
        Bytes theme = fixture::theme_bytes();
        if (c.bad_magic) theme[0] = 'X';
        // resize fills just the added bytes with 0xEE; with 0 extra the file stays as it was.
        theme.resize(theme.size() + c.extra_theme, 0xEE);
        fixture::write_bytes(in.dir.file("theme1.zvt"), theme);
        Bytes res = fixture::resource_bytes();
        res.resize(res.size() + c.extra_resource, 0xEE);
        fixture::write_bytes(in.dir.file("tessrin.dat"), res);
        Document doc;
        ASSERT_EQ(load(doc, in.exe, in.map(RawMap().bytes())), "");
        Bytes want = fixture::theme_bytes();
        // The written theme equals the untouched fixture in each case, so the writer supplies the
        // magic itself and the 100 added bytes are dropped.
        EXPECT_EQ(write_theme_file(doc.graphics.theme), want) << "the theme's layout, magic aside";
    }
}

}  // namespace

// tessrin.dat and the default theme file are looked for beside the program,
// then beside the map; the message names every place tried, and for a map
// whose theme the game does not have, says how to go on.
TEST(LoadFailures, DataFilesBesideTheProgramThenBesideTheMap) {
    struct Case {
        const char* what;
        bool resource_by_program, resource_by_map, theme_by_program, theme_by_map;
        uint8_t theme;
        const char* resource_at;  // "program", "map" or "" (missing)
        const char* theme_at;
    };
    // Where a file lies in both folders its bytes are the same, so the stored path is what tells
    // which one was taken.
    const Case cases[] = {
        {"both beside the program", true, true, true, true, 1, "program", "program"},
        {"both beside the map", false, true, false, true, 1, "map", "map"},
        {"resource by the program, theme by the map", true, false, false, true, 1, "program", "map"},
        {"no resource anywhere", false, false, true, true, 1, "", "program"},
        {"no theme anywhere", true, true, false, false, 1, "program", ""},
        {"theme 0", true, false, false, false, 0, "program", ""},
        {"theme C", true, false, false, false, 0x0C, "program", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir program_dir, map_dir;
        const std::string exe = program_dir.file("tessrin");
        // Picks the hex digit by index, so theme 0x0C gives themec.zvt; the message further down
        // prints it as a capital C.
        const std::string theme_name = std::string("theme") + "0123456789abcdef"[c.theme] + ".zvt";
        const auto place = [&](bool there, const TempDir& dir, const std::string& name, const Bytes& data) {
            if (there) fixture::write_bytes(dir.file(name), data);
        };
        place(c.resource_by_program, program_dir, "tessrin.dat", fixture::resource_bytes());
        place(c.resource_by_map, map_dir, "tessrin.dat", fixture::resource_bytes());
        place(c.theme_by_program, program_dir, theme_name, fixture::theme_bytes());
        place(c.theme_by_map, map_dir, theme_name, fixture::theme_bytes());
        RawMap raw;
        raw.attr1 = c.theme;
        raw.attr2 = c.theme;
        // Themes 0 and C are given no background bytes; the expected fault is their theme file,
        // not the map.
        if (c.theme != 1) raw.background.clear();
        const std::string map = map_dir.file("map01.zvm");
        fixture::write_bytes(map, raw.bytes());

        Document doc;
        const std::string problem = load(doc, exe, map);
        const auto at = [&](const char* where, const std::string& name) {
            return std::string(where) == "map" ? map_dir.file(name) : program_dir.file(name);
        };
        const std::string tried_resource =
            "Looked for \"" + program_dir.file("tessrin.dat") + "\" and \"" + map_dir.file("tessrin.dat") + "\".";
        const std::string tried_theme =
            "Looked for \"" + program_dir.file(theme_name) + "\" and \"" + map_dir.file(theme_name) + "\".";
        // An empty string marks a file that lies in neither folder. The load then fails, so the
        // paths in the Document are not checked.
        if (!*c.resource_at) {
            EXPECT_EQ(problem, "ERROR: File \"tessrin.dat\" not found!\n" + tried_resource);
            continue;
        }
        if (!*c.theme_at) {
            std::string expected = "ERROR: Could not open theme \"" + program_dir.file(theme_name) + "\"!\n" + tried_theme;
            // Theme 1 gets the plain message even when its file is nowhere, as it is one of the
            // game's own; 0 and 0x0C get the extra sentence.
            if (c.theme == 0 || c.theme > 10)
                expected += std::string(" The map's theme ") + "0123456789ABCDEF"[c.theme] +
                            " is none of the game's themes 1 to A: name a theme file after the map on the command line.";
            EXPECT_EQ(problem, expected);
            continue;
        }
        EXPECT_EQ(problem, "");
        EXPECT_EQ(doc.graphics.resource_path, at(c.resource_at, "tessrin.dat"));
        EXPECT_EQ(doc.graphics.theme_path, at(c.theme_at, theme_name));
    }
}

namespace {

// A FIFO or an oversized file in the place of the map, the theme or
// tessrin.dat is refused by name without being read: nothing blocks on a
// FIFO that no one writes to, and no file above its format's limit is
// taken in whole.
TEST(LoadFailures, OnlyRegularFilesWithinTheirLimitsAreRead) {
    struct Case {
        const char* file;
        bool fifo;  // otherwise a file one byte above its limit
        // Just the start of the message; the reason after it is checked separately.
        const char* expected;
    };
    const Case cases[] = {
        {"map01.zvm", true, "ERROR: Could not read map"},
        {"map01.zvm", false, "ERROR: Map"},
        {"theme1.zvt", true, "ERROR: Could not read theme"},
        {"theme1.zvt", false, "ERROR: Could not read theme"},
        {"tessrin.dat", true, "ERROR: File \"tessrin.dat\" could not be read"},
        {"tessrin.dat", false, "ERROR: File \"tessrin.dat\" could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " above its limit"));
        Install in;
        // A good map is written in each case, so the file replaced below is the one thing wrong.
        const std::string map = in.map(RawMap().bytes());
        const std::string path = in.dir.file(c.file);
        const size_t limit = std::string(c.file) == "map01.zvm" ? map_file_max_size : graphics_file_max_size;
        // The good file has to go first, as mkfifo fails on a name that exists.
        ASSERT_EQ(::unlink(path.c_str()), 0);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            ASSERT_TRUE(fixture::write_bytes(path, Bytes{}));
            // Sets the length without writing the data, one byte above the limit; truncate needs
            // the empty file made just before.
            ASSERT_EQ(::truncate(path.c_str(), off_t(limit + 1)), 0);
        }
        Document doc;
        const std::string problem = load(doc, in.exe, map);
        EXPECT_EQ(problem.rfind(c.expected, 0), 0u) << problem;
        // The reason must name the FIFO, or give the limit as a number.
        EXPECT_NE(problem.find(c.fifo ? "FIFO" : std::to_string(limit)), std::string::npos) << problem;
    }
}

}  // namespace
