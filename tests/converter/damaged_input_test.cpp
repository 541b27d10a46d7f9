// Damaged and unusual inputs through the real programs: romsmith -import,
// tessrin-render and the editor's own loading (without a display tessrin
// loads its files first, so a damaged one is refused before a screen is
// needed). Every refusal is one clear message naming the file and the
// problem, exit status 1, within a time limit, with no file created and every
// file of the folder unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// The sample cartridge, built once by the project's own builder.
const Bytes& sample_rom() {
    static const Bytes rom = [] {
        TempDir dir;
        Bytes b;
        run_program(bin("make-sample-rom"), {dir.file("sample.bin")}, dir.path);
        read_file(dir.file("sample.bin").c_str(), b);
        return b;
    }();
    return rom;
}

// What a folder holds: each entry's kind, permissions and, for a regular
// file, its bytes. Compared before and after a program ran in it.
struct Entry {
    fs::file_type type;
    fs::perms perms;
    Bytes bytes;
    bool operator==(const Entry& o) const { return type == o.type && perms == o.perms && bytes == o.bytes; }
};
using Snapshot = std::map<std::string, Entry>;

Snapshot snapshot(const std::string& dir) {
    Snapshot s;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const fs::file_status st = e.symlink_status();
        Entry entry{st.type(), st.permissions(), {}};
        // A huge (sparse) file is compared by its size alone.
        if (st.type() == fs::file_type::regular && e.file_size() > (64u << 20)) {
            const std::string size = std::to_string(e.file_size());
            entry.bytes.assign(size.begin(), size.end());
        } else if (st.type() == fs::file_type::regular)
            read_file(e.path().c_str(), entry.bytes);
        s[e.path().filename().string()] = entry;
    }
    return s;
}

std::string names(const Snapshot& s) {
    std::string all;
    for (const auto& e : s) all += e.first + " ";
    return all;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The three programs that read a map file, run in a folder that holds the
// map as map01.zvm, a ROM, the resource file and a theme file for every
// theme number (the theme byte of a damaged map can be anything).
enum class Path { import, render, editor };
const char* path_name(Path p) { return p == Path::import ? "import" : p == Path::render ? "render" : "editor"; }

struct Folder {
    TempDir dir;
    Folder() {
        fixture::write_bytes(dir.file("rom.bin"), sample_rom());
        fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes());
        const Bytes theme = fixture::theme_bytes();
        for (int t = 0; t < 16; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "theme%x.zvt", unsigned(t));
            fixture::write_bytes(dir.file(name), theme);
        }
        // The editor finds its data next to itself: a link in the folder.
        fs::create_symlink(bin("tessrin"), dir.file("tessrin"));
    }
    ProgramResult run(Path p, const std::string& map_name = "map01.zvm") const {
        switch (p) {
        case Path::import: return run_bounded(bin("romsmith"), {"rom.bin", "-import"}, dir.path);
        case Path::render:
            return run_bounded(bin("tessrin-render"), {"-folder", dir.path, map_name, "-o", "out.png"}, dir.path);
        case Path::editor: break;
        }
        return run_bounded(dir.file("tessrin"), {map_name}, dir.path);
    }
};

// The good map the damaged ones are made from: one screen of theme 1 (a
// list-form background) with blocks, background pieces and two enemies.
Bytes good_map() {
    MapFile m = fixture::make_map(1, 1, 1);
    m.blocks[0] = block_type_flag | block_prize;
    m.blocks[5 * 21] = block_type_flag | block_telepad;
    m.background = {0x00, 0x01, 0x00, 0x10, 0x00, 0x20, 0xFF, 0xFF};
    m.enemies = fixture::enemy_section({{1, 40, 50}, {2, 60, 70}});
    return fixture::map_bytes(m);
}

uint16_t offset_word(const Bytes& b, size_t at) { return get_le16(b, at); }

struct MapCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

Bytes cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(std::min(n, b.size()))); }

const std::vector<MapCase>& map_cases() {
    static const std::vector<MapCase> cases = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"cut inside the magic", [](Bytes& b) { b = cut(b, 3); }},
        {"cut after the format flag", [](Bytes& b) { b = cut(b, 5); }},
        {"cut inside the positions", [](Bytes& b) { b = cut(b, map_end_x_at + 1); }},
        {"cut before the offsets", [](Bytes& b) { b = cut(b, map_tile_offset_at); }},
        {"cut inside the offsets", [](Bytes& b) { b = cut(b, map_enemy_offset_at + 1); }},
        {"cut at the tile layout", [](Bytes& b) { b = cut(b, offset_word(b, map_tile_offset_at)); }},
        {"cut at the block layout", [](Bytes& b) { b = cut(b, offset_word(b, map_block_offset_at)); }},
        {"cut at the background layout", [](Bytes& b) { b = cut(b, offset_word(b, map_background_offset_at)); }},
        {"cut at the enemy layout", [](Bytes& b) { b = cut(b, offset_word(b, map_enemy_offset_at)); }},
        {"cut after the enemy header", [](Bytes& b) { b = cut(b, offset_word(b, map_enemy_offset_at) + 7u); }},
        {"cut in the last enemy", [](Bytes& b) { b = cut(b, b.size() - 1); }},
        {"wrong magic", [](Bytes& b) { b[3] = 'Q'; }},
        {"version 1", [](Bytes& b) { b[5] = 1; }},
        {"tile offset inside the header", [](Bytes& b) { put_le16(b, map_tile_offset_at, 10); }},
        {"block offset past the end", [](Bytes& b) { put_le16(b, map_block_offset_at, 0xFFF0); }},
        {"enemy offset past the end",
         [](Bytes& b) { put_le16(b, map_enemy_offset_at, uint16_t(b.size() + 10)); }},
        {"file length past the end", [](Bytes& b) { put_le16(b, map_file_end_at, uint16_t(b.size() + 1)); }},
        {"background before the block layout",
         [](Bytes& b) {
             put_le16(b, map_background_offset_at, uint16_t(offset_word(b, map_block_offset_at) - 1));
         }},
        {"enemy layout before the background",
         [](Bytes& b) {
             put_le16(b, map_enemy_offset_at, uint16_t(offset_word(b, map_background_offset_at) - 2));
         }},
        {"enemy count beyond the section",
         [](Bytes& b) { b[offset_word(b, map_enemy_offset_at) + enemy_count_at] += 1; }},
        {"list background without its end",
         [](Bytes& b) {
             const size_t end = offset_word(b, map_enemy_offset_at);
             b[end - 2] = 0x00;
             b[end - 1] = 0x01;
         }},
        {"zero width", [](Bytes& b) { b[map_width_at] = 0; }},
        {"grid above 65535 squares", [](Bytes& b) { b[map_width_at] = 235; }},
        {"file above 65535 bytes", [](Bytes& b) { b.resize(70000, 0); }},
        {"theme copies disagree", [](Bytes& b) { b[map_attr2_at] = uint8_t((b[map_attr2_at] & 0xF0) | 0x02); }},
        {"tile layout 255 bytes past the grid",
         [](Bytes& b) {
             b.insert(b.begin() + offset_word(b, map_block_offset_at), 255, 0x01);
             for (size_t w = map_block_offset_at; w <= map_file_end_at; w += 2)
                 put_le16(b, w, uint16_t(offset_word(b, w) + 255));
         }},
        {"block run past the last square",
         [](Bytes& b) {
             // The block section's last byte is a run; make it reach past the grid.
             const size_t end = offset_word(b, map_background_offset_at);
             b[end - 1] = 0x7F;
         }},
    };
    return cases;
}

// The problem the shared reader names for a damaged image, in the one
// wording every program uses (where in the file, then what), "" when none.
std::string reader_problem(const Bytes& image) {
    const Result<MapFile> parsed = parse_map_file(image);
    return parsed ? "" : problem_line(parsed.problem());
}

// Checks one refusal: status 1, the message, nothing changed or created.
void expect_refused(const ProgramResult& r, const Snapshot& before, const Snapshot& after,
                    const std::vector<std::string>& expected_texts) {
    const std::string said = r.out + r.err;
    EXPECT_EQ(r.status, 1) << said;
    for (const std::string& text : expected_texts)
        EXPECT_NE(lower(said).find(lower(text)), std::string::npos) << "expected \"" << text << "\" in:\n" << said;
    EXPECT_EQ(names(after), names(before));
    EXPECT_TRUE(after == before) << "a file of the folder changed";
}

class DamagedMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { unsetenv("DISPLAY"); }
};

// Each damaged map file fed to the import, tessrin-render and the editor:
// all three refuse it naming the file and the same problem, the shared
// reader's, and leave every file as it was.
TEST_F(DamagedMap, RefusedAlikeByTheImportTheRendererAndTheEditor) {
    ASSERT_FALSE(sample_rom().empty());
    const Bytes good = good_map();
    ASSERT_EQ(reader_problem(good), "");
    for (const MapCase& c : map_cases()) {
        Bytes image = good;
        c.damage(image);
        const std::string problem = reader_problem(image);
        ASSERT_NE(problem, "") << c.name << ": the reader takes this file";
        Folder f;
        ASSERT_TRUE(fixture::write_bytes(f.dir.file("map01.zvm"), image));
        for (Path p : {Path::import, Path::render, Path::editor}) {
            SCOPED_TRACE(std::string(c.name) + " through the " + path_name(p));
            const Snapshot before = snapshot(f.dir.path);
            const ProgramResult r = f.run(p);
            // The editor's refusal of another version is the one text it has
            // always shown, without the file's name.
            const bool fixed_text = p != Path::import && image.size() > 5 && image[5] != map_version;
            std::vector<std::string> texts{problem, "\"map01.zvm\""};
            if (fixed_text) texts = {"ERROR: Map version " + std::to_string(image[5]) + " not supported!"};
            expect_refused(r, before, snapshot(f.dir.path), texts);
        }
    }
}

// The good map passes all three, so the refusals above come from the damage.
TEST_F(DamagedMap, TheUndamagedMapIsTakenByAllThree) {
    Folder f;
    ASSERT_TRUE(fixture::write_bytes(f.dir.file("map01.zvm"), good_map()));
    const ProgramResult render = f.run(Path::render);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(fs::exists(f.dir.file("out.png")));
    // Without a display the editor gets as far as the graphics mode.
    const ProgramResult editor = f.run(Path::editor);
    EXPECT_EQ(editor.status, 1);
    EXPECT_NE(editor.err.find("graphics mode"), std::string::npos) << editor.err;
    const ProgramResult import = f.run(Path::import);
    EXPECT_EQ(import.status, 0) << import.out;
}

// Files other than the map, and maps that are no file at all, each refused
// by the programs that read them: the row sets up the folder of a good map,
// names the program and the text the message must hold.
struct InputCase {
    const char* name;
    std::function<void(const Folder&)> setup;
    std::vector<Path> paths;
    std::vector<std::string> texts;
};

void put(const Folder& f, const char* name, const Bytes& b) {
    fs::remove(f.dir.file(name));
    fixture::write_bytes(f.dir.file(name), b);
}
void make_dir(const Folder& f, const char* name) {
    fs::remove(f.dir.file(name));
    fs::create_directory(f.dir.file(name));
}
Bytes zeros(size_t n) { return Bytes(n, 0); }
void make_fifo(const Folder& f, const char* name) {
    fs::remove(f.dir.file(name));
    mkfifo(f.dir.file(name).c_str(), 0644);
}
void make_link(const Folder& f, const char* name, const char* target) {
    fs::remove(f.dir.file(name));
    fs::create_symlink(target, f.dir.file(name));
}

const std::vector<InputCase>& input_cases() {
    const std::vector<Path> readers{Path::render, Path::editor};
    const std::vector<Path> all{Path::import, Path::render, Path::editor};
    static const std::vector<InputCase> cases = {
        {"empty theme", [](const Folder& f) { put(f, "theme1.zvt", {}); }, readers, {"theme1.zvt\"", "damaged"}},
        {"short theme", [](const Folder& f) { put(f, "theme1.zvt", cut(fixture::theme_bytes(), 17841)); }, readers,
         {"theme1.zvt\"", "17841"}},
        {"empty resource file", [](const Folder& f) { put(f, "tessrin.dat", {}); }, readers,
         {"\"tessrin.dat\"", "damaged"}},
        {"short resource file", [](const Folder& f) { put(f, "tessrin.dat", cut(fixture::resource_bytes(), 100)); },
         readers, {"\"tessrin.dat\"", "damaged"}},
        {"map is a directory", [](const Folder& f) { make_dir(f, "map01.zvm"); }, all, {"\"map01.zvm\""}},
        {"map is a FIFO", [](const Folder& f) { make_fifo(f, "map01.zvm"); }, all, {"\"map01.zvm\"", "FIFO"}},
        {"map is a dangling link", [](const Folder& f) { make_link(f, "map01.zvm", "gone.zvm"); }, {Path::import},
         {"\"map01.zvm\""}},
        {"map links to an endless device", [](const Folder& f) { make_link(f, "map01.zvm", "/dev/zero"); }, all,
         {"\"map01.zvm\""}},
        {"map of 3 GiB",
         [](const Folder& f) { fs::resize_file(f.dir.file("map01.zvm"), uintmax_t(3) << 30); }, {Path::import},
         {"\"map01.zvm\"", "65535"}},
        {"theme is a directory", [](const Folder& f) { make_dir(f, "theme1.zvt"); }, readers, {"theme1.zvt\""}},
        {"resource file is a directory", [](const Folder& f) { make_dir(f, "tessrin.dat"); }, readers,
         {"\"tessrin.dat\""}},
        {"theme is a FIFO", [](const Folder& f) { make_fifo(f, "theme1.zvt"); }, readers, {"theme1.zvt\"", "FIFO"}},
        {"resource file is a FIFO", [](const Folder& f) { make_fifo(f, "tessrin.dat"); }, readers,
         {"\"tessrin.dat\"", "FIFO"}},
        {"theme links to an endless device", [](const Folder& f) { make_link(f, "theme1.zvt", "/dev/zero"); },
         readers, {"theme1.zvt\""}},
    };
    return cases;
}

TEST_F(DamagedMap, OtherInputsRefusedByTheProgramsThatReadThem) {
    for (const InputCase& c : input_cases()) {
        Folder f;
        ASSERT_TRUE(fixture::write_bytes(f.dir.file("map01.zvm"), good_map()));
        c.setup(f);
        for (Path p : c.paths) {
            SCOPED_TRACE(std::string(c.name) + " through the " + path_name(p));
            const Snapshot before = snapshot(f.dir.path);
            expect_refused(f.run(p), before, snapshot(f.dir.path), c.texts);
        }
    }
}

// A map named by a path of 300 characters: refused by name, nothing opened.
TEST_F(DamagedMap, MapPathOf300Characters) {
    Folder f;
    const std::string name(300, 'm');
    for (Path p : {Path::render, Path::editor}) {
        SCOPED_TRACE(path_name(p));
        const Snapshot before = snapshot(f.dir.path);
        expect_refused(f.run(p, name), before, snapshot(f.dir.path), {name, "255"});
    }
}

// ROM files that are too short for the tables an action reads, or no file:
// the read-only actions refuse, name the problem and write nothing.
TEST(DamagedRom, ShortOrMissingRomsWriteNothing) {
    struct RomCase {
        const char* name;
        std::function<void(const std::string& dir)> setup;
        std::vector<std::string> texts;
        std::string rom = "rom.bin";
    };
    const std::string long_name(300, 'r');
    const std::vector<RomCase> roms = {
        {"empty", [](const std::string& d) { fixture::write_bytes(d + "/rom.bin", {}); }, {"0 bytes"}},
        {"256 bytes", [](const std::string& d) { fixture::write_bytes(d + "/rom.bin", zeros(256)); }, {"256 bytes"}},
        {"cut before the level tables",
         [](const std::string& d) { fixture::write_bytes(d + "/rom.bin", cut(sample_rom(), 0x40000)); },
         {"262144 bytes"}},
        {"missing", [](const std::string&) {}, {"rom.bin"}},
        {"a directory", [](const std::string& d) { fs::create_directory(d + "/rom.bin"); }, {"rom.bin"}},
        {"a FIFO", [](const std::string& d) { mkfifo((d + "/rom.bin").c_str(), 0644); }, {"\"rom.bin\"", "FIFO"}},
        {"a name of 300 characters", [](const std::string&) {}, {"\"" + long_name + "\""}, long_name},
    };
    const std::vector<std::vector<std::string>> actions = {
        {"-map", "01"}, {"-theme", "1"}, {"-resource"}, {"-decompress", "4033A"}};
    for (const RomCase& c : roms) {
        for (const std::vector<std::string>& action : actions) {
            SCOPED_TRACE(std::string(c.name) + " " + action[0]);
            TempDir dir;
            c.setup(dir.path);
            std::vector<std::string> args{c.rom};
            args.insert(args.end(), action.begin(), action.end());
            const Snapshot before = snapshot(dir.path);
            expect_refused(run_bounded(bin("romsmith"), args, dir.path), before, snapshot(dir.path), c.texts);
        }
    }
}

// A ROM or folder the user may not write: the import and the extraction
// refuse by name and leave every file as it was. Permission bits do not stop
// root, so as root the programs run as the user nobody, who owns the folder.
TEST(ReadOnly, RomsAndFoldersTheUserMayNotWrite) {
    if (const std::string why = nobody_unavailable(); !why.empty()) GTEST_SKIP() << why;
    const ProgramCopy romsmith(bin("romsmith"));
    struct Case {
        const char* name;
        fs::perms folder, rom, map;  // map: map01.zvm, which the import reads and -map 01 writes
        std::vector<std::string> args;
        std::vector<std::string> texts;
    };
    const fs::perms rw = fs::perms(0644), ro = fs::perms(0444), dir_rw = fs::perms(0755), dir_ro = fs::perms(0555);
    const Case cases[] = {
        {"import into a read-only ROM", dir_rw, ro, rw, {"-import"}, {"\"rom.bin\""}},
        {"import in a read-only folder", dir_ro, rw, rw, {"-import"}, {"\"rom.bin\"", "unchanged"}},
        {"extraction over a read-only map file", dir_rw, rw, ro, {"-map", "01"}, {"\"map01.zvm\""}},
        {"extraction over a map file in a read-only folder", dir_ro, rw, rw, {"-map", "01"}, {"\"map01.zvm\""}},
        {"extraction of a new map file in a read-only folder", dir_ro, rw, rw, {"-map", "02"}, {"\"map02.zvm\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fixture::write_bytes(dir.file("rom.bin"), sample_rom());
        fixture::write_bytes(dir.file("map01.zvm"), good_map());
        for (const std::string& f : {dir.path, dir.file("rom.bin"), dir.file("map01.zvm")})
            ASSERT_TRUE(give_to_nobody(f)) << f;
        fs::permissions(dir.file("rom.bin"), c.rom);
        fs::permissions(dir.file("map01.zvm"), c.map);
        fs::permissions(dir.path, c.folder);
        const Snapshot before = snapshot(dir.path);
        std::vector<std::string> args{"rom.bin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        expect_refused(run_as_nobody(romsmith.path, args, dir.path), before, snapshot(dir.path), c.texts);
        fs::permissions(dir.path, dir_rw);  // so the folder can be removed
    }
}

}  // namespace
