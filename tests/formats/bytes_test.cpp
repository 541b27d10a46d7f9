// Whole-file helpers: a replaced file gets all of the new bytes or keeps all
// of its old ones, and replacing it acts on the file the user named: the file
// behind a link, with the permissions it had.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "formats/bytes.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

Bytes read_back(const std::string& path) {
    Bytes b;
    EXPECT_TRUE(read_file(path.c_str(), b)) << path;
    return b;
}

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
    TempDir dir;
    const std::string path = dir.file("map05.zvm");
    ASSERT_TRUE(write_file_atomic(path.c_str(), Bytes(300, 0xEE)));
    EXPECT_EQ(read_back(path), Bytes(300, 0xEE));
    ASSERT_TRUE(write_file_atomic(path.c_str(), {1, 2, 3}));
    EXPECT_EQ(read_back(path), (Bytes{1, 2, 3}));
    ASSERT_TRUE(write_file_atomic(path.c_str(), {}));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(WriteFileAtomic, FailureLeavesTheOldFile) {
    TempDir dir;
    const std::string missing_folder = dir.file("no-such-folder/map05.zvm");
    EXPECT_FALSE(write_file_atomic(missing_folder.c_str(), {1}));
    EXPECT_FALSE(fs::exists(missing_folder));

}

TEST(WriteFileAtomic, LeavesFilesThatCarryTheTemporaryNameAlone) {
    TempDir dir;
    const std::string path = dir.file("map06.zvm");
    ASSERT_TRUE(write_file_atomic(path.c_str(), {'o', 'l', 'd'}));
    // The user's own file and a folder where the first temporary names would go.
    ASSERT_TRUE(write_file_atomic((path + ".tmp").c_str(), {'m', 'i', 'n', 'e'}));
    fs::create_directory(path + ".tmp1");

    ASSERT_TRUE(write_file_atomic(path.c_str(), {'n', 'e', 'w'}));
    EXPECT_EQ(read_back(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(read_back(path + ".tmp"), (Bytes{'m', 'i', 'n', 'e'}));
    EXPECT_TRUE(fs::is_directory(path + ".tmp1"));
    EXPECT_FALSE(fs::exists(path + ".tmp2"));
}

TEST(WriteFileAtomic, WritesTheFileBehindALink) {
    TempDir dir;
    fs::create_directory(dir.file("maps"));
    const std::string real = dir.file("maps/map05.zvm");
    ASSERT_TRUE(write_file_atomic(real.c_str(), {'o', 'l', 'd'}));
    fs::create_symlink("maps/map05.zvm", dir.file("map05.zvm"));

    ASSERT_TRUE(write_file_atomic(dir.file("map05.zvm").c_str(), {'n', 'e', 'w'}));
    EXPECT_TRUE(fs::is_symlink(dir.file("map05.zvm")));
    EXPECT_EQ(read_back(real), (Bytes{'n', 'e', 'w'}));
    EXPECT_FALSE(fs::exists(dir.file("map05.zvm.tmp")));
    EXPECT_FALSE(fs::exists(real + ".tmp"));
}

TEST(WriteFileAtomic, KeepsThePermissionsOfTheReplacedFile) {
    TempDir dir;
    const fs::perms modes[] = {
        fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
            fs::perms::others_read | fs::perms::others_write,
    };
    for (fs::perms mode : modes) {
        const std::string path = dir.file("theme3.zvt");
        ASSERT_TRUE(write_file_atomic(path.c_str(), {1}));
        fs::permissions(path, mode);
        ASSERT_TRUE(write_file_atomic(path.c_str(), {2}));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);
        EXPECT_EQ(read_back(path), (Bytes{2}));
        fs::remove(path);
    }
}

TEST(ReadWholeFile, ReadsRegularFilesAndRefusesEverythingElseUnread) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("small.zvm"), Bytes(100, 0xAB)));
    ASSERT_TRUE(write_file_atomic(dir.file("exact.zvm"), Bytes(200, 0xCD)));
    fs::create_symlink("small.zvm", dir.file("link.zvm"));
    fs::create_symlink("gone.zvm", dir.file("dangling.zvm"));
    fs::create_symlink("/dev/zero", dir.file("zero.zvm"));
    fs::create_directory(dir.file("folder.zvm"));
    ASSERT_EQ(mkfifo(dir.file("fifo.zvm").c_str(), 0600), 0);
    // A sparse file far above the limit: refused by its size, never read.
    {
        std::FILE* f = std::fopen(dir.file("huge.zvm").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        fs::resize_file(dir.file("huge.zvm"), uintmax_t(3) << 30);
    }
    struct Case { const char* name; size_t size; const char* what; };
    const Case cases[] = {
        {"small.zvm", 100, ""},
        {"exact.zvm", 200, ""},
        {"link.zvm", 100, ""},
        {"missing.zvm", 0, "no such file"},
        {"dangling.zvm", 0, "a link to a file that does not exist"},
        {"zero.zvm", 0, "a character device, not a file"},
        {"folder.zvm", 0, "a folder, not a file"},
        {"fifo.zvm", 0, "a FIFO, not a file"},
        {"huge.zvm", 0, "3221225472 bytes, above the limit of 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Bytes> r = read_whole_file(dir.file(c.name), 200);
        if (*c.what == 0) {
            ASSERT_TRUE(r) << r.message();
            EXPECT_EQ(r.value().size(), c.size);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().file, dir.file(c.name));
            EXPECT_EQ(r.problem().what, c.what);
        }
    }
    EXPECT_FALSE(read_whole_file(dir.file("exact.zvm"), 199));
}

TEST(WriteFileAtomic, FailureNamesTheFile) {
    TempDir dir;
    Status s = write_file_atomic(dir.file("no-such-folder/x.zvm"), {1});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.problem().file, dir.file("no-such-folder/x.zvm"));
}

// Anything but a file at the name is refused by name before anything is
// opened or made (a FIFO opened for writing would block), and the check
// alone says the same.
TEST(WriteFileAtomic, RefusesWhatIsNotAFile) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.zvm").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder.zvm"));
    fs::create_symlink("nowhere/map.zvm", dir.file("dangling.zvm"));
    // A socket of the test's own stands for a device: a real one is never risked.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = dir.file("socket.zvm");
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sock_path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(sock);
    struct Case { const char* name; const char* what; };
    const Case cases[] = {
        {"fifo.zvm", "a FIFO, not a file"},
        {"folder.zvm", "a folder, not a file"},
        {"dangling.zvm", "a link to a file that does not exist"},
        {"socket.zvm", "a socket, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Status& s : {check_output(dir.file(c.name)), write_file_atomic(dir.file(c.name), {1, 2})}) {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.problem().file, dir.file(c.name));
            EXPECT_EQ(s.problem().what, c.what);
            EXPECT_FALSE(is_permission_problem(s.problem()));
        }
    }
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo.zvm")));
    EXPECT_TRUE(fs::is_socket(dir.file("socket.zvm")));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) entries += !e.path().empty();
    EXPECT_EQ(entries, 4u);
    // A free name passes the check and is not made by it.
    EXPECT_TRUE(check_output(dir.file("new.zvm")));
    EXPECT_FALSE(fs::exists(dir.file("new.zvm")));
    EXPECT_FALSE(output_exists(dir.file("new.zvm")));
    EXPECT_TRUE(output_exists(dir.file("dangling.zvm")));
}

// The temporary file is a short one of the replace's own: a name as long as
// the folder allows is still written, and nothing is left beside it.
TEST(WriteFileAtomic, WritesTheLongestNameTheFolderAllows) {
    TempDir dir;
    const long name_max = pathconf(dir.path.c_str(), _PC_NAME_MAX);
    ASSERT_GT(name_max, 8);
    const std::string path = dir.file(std::string(size_t(name_max), 'n'));
    ASSERT_TRUE(write_file_atomic(path, {1, 2, 3}));
    ASSERT_TRUE(write_file_atomic(path, {4}));
    EXPECT_EQ(read_back(path), (Bytes{4}));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) entries += !e.path().empty();
    EXPECT_EQ(entries, 1u);
}

// A writer that saves by name gets a temporary name with the suffix asked
// for; when it fails, the old file stays and its temporary goes.
TEST(ReplaceFileWith, WritesThroughATemporaryNameOfTheGivenKind) {
    TempDir dir;
    const std::string path = dir.file("dump.bmp");
    ASSERT_TRUE(write_file_atomic(path, {'o', 'l', 'd'}));
    std::string seen;
    const Status failed = replace_file_with(path, ".bmp", [&seen](const std::string& temporary) {
        seen = temporary;
        std::FILE* f = std::fopen(temporary.c_str(), "wb");
        std::fputs("half", f);
        std::fclose(f);
        return false;
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(read_back(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(fs::path(seen).parent_path(), fs::path(dir.path));
    EXPECT_EQ(fs::path(seen).extension(), ".bmp");
    EXPECT_FALSE(fs::exists(seen));
    ASSERT_TRUE(replace_file_with(path, ".bmp", [](const std::string& temporary) {
        std::FILE* f = std::fopen(temporary.c_str(), "wb");
        std::fputs("new", f);
        return std::fclose(f) == 0;
    }));
    EXPECT_EQ(read_back(path), (Bytes{'n', 'e', 'w'}));
}

}  // namespace
