// What the programs' outputs replace, through the real programs: only a
// regular file (or the file behind a link, the link kept) is ever replaced;
// anything else at an output's name is refused by name at once and left as
// it was. Also the map file's backup, the temporary names of the replace and
// the import's lock on its ROM.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"
#include "tests/support/rom_image.h"

namespace {

namespace fs = std::filesystem;

Bytes file_bytes(const std::string& path) {
    Bytes b;
    read_file(path.c_str(), b);
    return b;
}

// The sample cartridge and its map 01, built once by the project's own tools.
struct Sample {
    Bytes rom, map01;
    Sample() {
        TempDir dir;
        run_program(bin("make-sample-rom"), {dir.file("rom.bin")}, dir.path);
        rom = file_bytes(dir.file("rom.bin"));
        run_program(bin("romsmith"), {"rom.bin", "-map", "01"}, dir.path);
        map01 = file_bytes(dir.file("map01.zvm"));
    }
};
const Sample& sample() {
    static const Sample s;
    return s;
}

// A folder with everything the programs read: the ROM, map 01 and the data
// files tessrin-render draws with.
struct Folder {
    TempDir dir;
    Folder() {
        fixture::write_bytes(dir.file("rom.bin"), sample().rom);
        fixture::write_bytes(dir.file("map01.zvm"), sample().map01);
        fixture::write_bytes(dir.file("tessrin.dat"), fixture::resource_bytes());
        for (int t = 0; t < 16; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "theme%x.zvt", unsigned(t));
            fixture::write_bytes(dir.file(name), fixture::theme_bytes());
        }
    }
    std::string file(const std::string& name) const { return dir.file(name); }
};

// Each program's output and how it is made. The ROM is the import's output.
struct Output {
    const char* what;
    const char* name;
    std::vector<std::string> args;  // romsmith's, or tessrin-render's when render
    bool render = false;
};
const std::vector<Output>& outputs() {
    static const std::vector<Output> all = {
        {"-map", "map01.zvm", {"rom.bin", "-map", "01"}},
        {"-theme", "theme1.zvt", {"rom.bin", "-theme", "1"}},
        {"-resource", "tessrin.dat", {"rom.bin", "-resource"}},
        {"-decompress", "0xCAB2.dat", {"rom.bin", "-decompress", "CAB2"}},
        {"-all", "map01.zvm", {"rom.bin", "-all"}},
        {"-import", "rom.bin", {"rom.bin", "-import"}},
        {"tessrin-render -o", "out.png", {"-folder", ".", "map01.zvm", "-o", "out.png"}, true},
    };
    return all;
}

ProgramResult run(const Folder& f, const Output& o) {
    return run_bounded(bin(o.render ? "tessrin-render" : "romsmith"), o.args, f.dir.path);
}

// What stands at the output's name: made in the folder, or (for a link) the
// name of the file it leads to.
enum class Kind { regular, link, dangling, fifo, socket, folder };
const char* kind_name(Kind k) {
    static const char* const names[] = {"regular file", "link", "dangling link", "FIFO", "socket", "folder"};
    return names[int(k)];
}

// A Unix socket stands for a device node: neither is a file to replace.
void make_socket(const std::string& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
    ::close(s);
}

const Bytes placeholder = {'m', 'i', 'n', 'e'};

void place(const Folder& f, const std::string& name, Kind k) {
    const std::string path = f.file(name);
    // The ROM as the thing behind a link must still be the ROM.
    const Bytes old = name == "rom.bin" ? sample().rom : placeholder;
    fs::remove(path);
    switch (k) {
    case Kind::regular: fixture::write_bytes(path, old); break;
    case Kind::link:
        fs::create_directory(f.file("real"));
        fixture::write_bytes(f.file("real/" + name), old);
        fs::create_symlink("real/" + name, path);
        break;
    case Kind::dangling:
        fs::create_directory(f.file("real"));
        fs::create_symlink("real/" + name, path);
        break;
    case Kind::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case Kind::socket: make_socket(path); break;
    case Kind::folder: fs::create_directory(path); break;
    }
}

// Every name of the folder (and of real/) with its kind.
std::map<std::string, fs::file_type> listing(const Folder& f) {
    std::map<std::string, fs::file_type> all;
    for (const auto& e : fs::recursive_directory_iterator(f.dir.path))
        all[fs::relative(e.path(), f.dir.path).string()] = e.symlink_status().type();
    return all;
}

TEST(Outputs, OnlyRegularFilesAndLinksToThemAreReplaced) {
    const Kind kinds[] = {Kind::regular, Kind::link, Kind::dangling, Kind::fifo, Kind::socket, Kind::folder};
    for (const Output& o : outputs()) {
        // What the output is when nothing stands in its way.
        Folder clean;
        fs::remove(clean.file(o.name));
        if (std::string(o.name) == "rom.bin") fixture::write_bytes(clean.file(o.name), sample().rom);
        const ProgramResult fresh = run(clean, o);
        ASSERT_EQ(fresh.status, 0) << o.what << "\n" << fresh.out << fresh.err;
        const Bytes written = file_bytes(clean.file(o.name));
        ASSERT_FALSE(written.empty()) << o.what;

        for (Kind k : kinds) {
            SCOPED_TRACE(std::string(o.what) + " over a " + kind_name(k));
            Folder f;
            place(f, o.name, k);
            const auto before = listing(f);
            const ProgramResult r = run(f, o);
            ASSERT_NE(r.status, 137) << "hung";
            const std::string said = r.out + r.err;
            // Whether -all replaces a differing map file is its own matter.
            const bool all = std::string(o.what) == "-all";
            if ((k == Kind::regular || k == Kind::link) && all) continue;
            if (k == Kind::regular || k == Kind::link) {
                EXPECT_EQ(r.status, 0) << said;
                const std::string real = k == Kind::link ? f.file(std::string("real/") + o.name) : f.file(o.name);
                EXPECT_EQ(file_bytes(real), written);
                if (k == Kind::link) {
                    EXPECT_TRUE(fs::is_symlink(f.file(o.name)));
                }
                continue;
            }
            EXPECT_NE(r.status, 0) << said;
            EXPECT_NE(said.find(std::string("\"") + o.name + "\""), std::string::npos) << said;
            // Nothing replaced and nothing made: not at the name, not behind
            // a link that leads nowhere, no temporary file left behind.
            auto after = listing(f);
            if (all) {  // -all writes the other files all the same
                for (auto it = after.begin(); it != after.end();)
                    it = before.count(it->first) ? std::next(it) : after.erase(it);
            }
            EXPECT_EQ(after, before) << said;
        }
    }
}

// An extraction that fails (the map's tile layout lies past the ROM's end)
// leaves a map file it may not read as it was, rather than deleting it.
TEST(Outputs, FailedExtractionLeavesAnUnreadableMapFile) {
    if (const std::string why = nobody_unavailable(); !why.empty()) GTEST_SKIP() << why;
    const ProgramCopy romsmith(bin("romsmith"));
    TempDir dir;
    RomImage rom;
    LevelHeader h = make_level_header(1, 1, 1);
    h.tile_layout = 0x200000;
    rom.set_map(0x01, h);
    ASSERT_TRUE(rom.save(dir.file("rom.bin")));
    fixture::write_bytes(dir.file("map01.zvm"), placeholder);
    fs::permissions(dir.file("map01.zvm"), fs::perms(0222));
    for (const std::string& p : {dir.path, dir.file("rom.bin"), dir.file("map01.zvm")}) ASSERT_TRUE(give_to_nobody(p));
    const ProgramResult r = run_as_nobody(romsmith.path, {"rom.bin", "-map", "01"}, dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("\"map01.zvm\" is not written"), std::string::npos) << r.out;
    ASSERT_TRUE(fs::exists(dir.file("map01.zvm")));
    EXPECT_EQ(fs::status(dir.file("map01.zvm")).permissions() & fs::perms::all, fs::perms(0222));
    fs::permissions(dir.file("map01.zvm"), fs::perms(0644));
    EXPECT_EQ(file_bytes(dir.file("map01.zvm")), placeholder);
}

// -map keeps a differing old map file as the backup and says so after the
// size report; an equal one is replaced with the output exactly as without it.
TEST(Outputs, MapExtractionKeepsADifferingOldFileAsBackup) {
    Folder f;
    fs::remove(f.file("map01.zvm"));
    const ProgramResult first = run_bounded(bin("romsmith"), {"rom.bin", "-map", "01"}, f.dir.path);
    ASSERT_EQ(first.status, 0);

    // The same map again: the same output, no backup.
    const ProgramResult same = run_bounded(bin("romsmith"), {"rom.bin", "-map", "01"}, f.dir.path);
    EXPECT_EQ(same.out, first.out);
    EXPECT_FALSE(fs::exists(f.file("map01.zvm.bak")));

    // An edited map, then another: each is kept, the newer backup replacing the older.
    for (const Bytes& edited : {placeholder, Bytes{'e', 'd', 'i', 't', 'e', 'd'}}) {
        fixture::write_bytes(f.file("map01.zvm"), edited);
        const ProgramResult r = run_bounded(bin("romsmith"), {"rom.bin", "-map", "01"}, f.dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out,
                  first.out + "the old map01.zvm differed from the map written now; it is kept as map01.zvm.bak\n");
        EXPECT_EQ(file_bytes(f.file("map01.zvm.bak")), edited);
        EXPECT_EQ(file_bytes(f.file("map01.zvm")), sample().map01);
    }

    // The ROM's own map, narrowed by -block: what differs is the map written
    // now, and the whole map is what is kept.
    const ProgramResult narrowed = run_bounded(bin("romsmith"), {"rom.bin", "-map", "01", "-block", "01"}, f.dir.path);
    EXPECT_EQ(narrowed.status, 0);
    EXPECT_NE(narrowed.out.find("\nthe old map01.zvm differed from the map written now; it is kept as map01.zvm.bak\n"),
              std::string::npos)
        << narrowed.out;
    EXPECT_EQ(file_bytes(f.file("map01.zvm.bak")), sample().map01);
    EXPECT_NE(file_bytes(f.file("map01.zvm")), sample().map01);

    // Themes and the resource file are replaced without one.
    for (const Output& o : outputs()) {
        if (std::string(o.what) != "-theme" && std::string(o.what) != "-resource") continue;
        fixture::write_bytes(f.file(o.name), placeholder);
        const ProgramResult r = run(f, o);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find(".bak"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(f.file(std::string(o.name) + ".bak")));
        EXPECT_NE(file_bytes(f.file(o.name)), placeholder);
    }
}

// The temporary file has a short name of its own: a file of the user's that
// carries the output's name plus ".tmp" is never touched, and an output whose
// name is as long as the system allows can still be written.
TEST(Outputs, TemporaryNamesLeaveTheUsersFilesAloneAndFitLongNames) {
    Folder f;
    fixture::write_bytes(f.file("notes.tmp"), placeholder);
    fixture::write_bytes(f.file("map01.zvm.tmp"), placeholder);
    ProgramResult r = run_bounded(bin("tessrin-render"), {"-folder", ".", "map01.zvm", "-o", "notes"}, f.dir.path);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(fs::is_regular_file(f.file("notes")));
    r = run_bounded(bin("romsmith"), {"rom.bin", "-map", "01"}, f.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(file_bytes(f.file("notes.tmp")), placeholder);
    EXPECT_EQ(file_bytes(f.file("map01.zvm.tmp")), placeholder);

    const long name_max = pathconf(f.dir.path.c_str(), _PC_NAME_MAX);
    const std::string longest(size_t(name_max > 0 && name_max < 254 ? name_max : 254), 'r');
    fixture::write_bytes(f.file(longest), sample().rom);
    r = run_bounded(bin("romsmith"), {longest, "-import"}, f.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\ndone!\n"), std::string::npos) << r.out;
    EXPECT_NE(file_bytes(f.file(longest)), sample().rom);
    const std::string picture = std::string(longest.size() - 4, 'p') + ".png";
    r = run_bounded(bin("tessrin-render"), {"-folder", ".", "map01.zvm", "-o", picture}, f.dir.path);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(file_bytes(f.file(picture)), file_bytes(f.file("notes")));
    // Nothing but the outputs was added.
    size_t names = 0;
    for (const auto& e : fs::directory_iterator(f.dir.path)) names += e.path().filename().string()[0] == '.';
    EXPECT_EQ(names, 0u);
}

// While one import holds its ROM, a second is refused at once, by name, and
// the ROM stays as the first one leaves it.
TEST(Outputs, SecondImportIntoOneRomIsRefused) {
    Folder f;
    const int held = ::open(f.file("rom.bin").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ProgramResult r = run_bounded(bin("romsmith"), {"rom.bin", "-import"}, f.dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 137) << "waited for the lock";
    EXPECT_NE(r.out.find("ERROR: \"rom.bin\": another import is working on this ROM file"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("done!"), std::string::npos) << r.out;
    EXPECT_EQ(file_bytes(f.file("rom.bin")), sample().rom);
    ::close(held);

    r = run_bounded(bin("romsmith"), {"rom.bin", "-import"}, f.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(file_bytes(f.file("rom.bin")), sample().rom);
}

// An extraction stopped at its pause (an unknown block type asks for one;
// Ctrl+C there) has created nothing: the map file appears only when complete.
TEST(Outputs, ExtractionStoppedAtItsPauseLeavesNoFile) {
    TempDir dir;
    RomImage rom;
    LevelHeader h = make_level_header(1, 1, 1);
    h.tile_layout = rom.append_stream(std::vector<uint8_t>(280, 0));
    // Coordinates of one bit; type code 8 at (0, 0), which the game has no block for.
    h.block_layout = rom.append_data({0x40, 0x11, 0x20, 0xFF, 0xFF});
    rom.set_map(0x01, h);
    ASSERT_TRUE(rom.save(dir.file("rom.bin")));
    fixture::write_bytes(dir.file("map02.zvm"), placeholder);
    rom.set_map(0x02, h);
    ASSERT_TRUE(rom.save(dir.file("rom.bin")));

    for (const char* map : {"01", "02"}) {
        SCOPED_TRACE(map);
        int keys[2];
        ASSERT_EQ(pipe(keys), 0);
        const std::string out = dir.file("out.txt");
        const std::string romsmith = bin("romsmith");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The pause waits on standard input, a pipe nobody writes to.
            dup2(keys[0], 0);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            if (chdir(dir.path.c_str()) != 0) _exit(127);
            execl(romsmith.c_str(), romsmith.c_str(), "rom.bin", "-map", map, static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(keys[0]);
        bool paused = false;
        for (int i = 0; i < 200 && !paused; ++i) {
            const Bytes said = file_bytes(out);
            paused = std::string(said.begin(), said.end()).find("Press any key") != std::string::npos;
            if (!paused) usleep(50000);
        }
        const std::string name = std::string("map") + map + ".zvm";
        const bool there = fs::exists(dir.file(name));
        const Bytes during = file_bytes(dir.file(name));
        kill(pid, SIGINT);
        int status = 0;
        waitpid(pid, &status, 0);
        ::close(keys[1]);
        EXPECT_TRUE(paused);
        if (std::string(map) == "01") {
            EXPECT_FALSE(there);
            EXPECT_FALSE(fs::exists(dir.file(name)));
        } else {
            EXPECT_EQ(during, placeholder);
            EXPECT_EQ(file_bytes(dir.file(name)), placeholder);
        }
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
}

}  // namespace
