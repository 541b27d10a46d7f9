// The clipboard file: what is written reads back the same, and a damaged or
// foreign file is refused with its reason, never taken in part.
#include "editor/core/tools/maps/clip_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/core/base/message_line.h"
#include "tests/support/nobody.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

// A 3 x 2 region with two blocks (one hidden) and two enemy records.
ClipData sample() {
    // The theme keeps its default, which TheThemeMarkAndOlderFiles shows to be -1, unknown. Other
    // tests count on the sizes here: 6 tiles, 6 blocks of 5 bytes and 2 enemy records of 8 bytes.
    ClipData c;
    c.columns = 3;
    c.rows = 2;
    c.tiles = {0x00, 0x9A, 0xFF, 0x10, 0x11, 0x12};
    c.blocks.assign(6 * 5, 0);
    const uint8_t rock[5] = {0x80, 0, 0, 0, 0};
    const uint8_t ghost[5] = {0xA3, 1, 2, 3, 4};
    std::copy(rock, rock + 5, c.blocks.begin());
    // Offset 4 * 5 = 20 is the type byte of square 4, counted from 0; the layout check below looks
    // for 0xA3 there.
    std::copy(ghost, ghost + 5, c.blocks.begin() + 4 * 5);
    c.enemies = {0x03, 0x00, 0x00, 0x02, 0x01, 0x40, 0x00, 0x80, 0x24, 0x01, 0x00, 0x14, 0x00, 0x10, 0x00, 0x20};
    return c;
}

// The checks are EXPECT, not ASSERT, so one run reports each field that differs. A field added to
// ClipData needs a line here, or its loss on the way through the file would go unnoticed.
void expect_same(const ClipData& a, const ClipData& b) {
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.theme, b.theme);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.enemies, b.enemies);
}

// A file that cannot be opened gives empty Bytes, not an error.
Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(ClipFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    const std::string path = clip_file_path(dir.path + "/");
    EXPECT_EQ(path, dir.path + "/tessrin.clip");

    ClipData one;  // the smallest: one square, no enemies
    one.columns = one.rows = 1;
    one.tiles = {7};
    one.blocks = {0x90, 3, 0, 0, 0};
    ClipData widest;  // a whole row of the widest map
    widest.columns = CLIP_MAX_COLUMNS;
    widest.rows = 1;
    widest.tiles.assign(size_t(CLIP_MAX_COLUMNS), 0x42);
    widest.blocks.assign(size_t(CLIP_MAX_COLUMNS) * 5, 0);

    // Themes 15 and 0 are the two ends of the range, and sample() adds the unknown theme. They
    // must be set before the loop, because its initializer list holds copies of the clips.
    one.theme = 15;
    widest.theme = 0;
    for (const ClipData& clip : {sample(), one, widest}) {
        // Each round writes to the same path, so the second and third also replace an existing
        // file. ASSERT stops here on failure, since reading on would compare against the clip of
        // the round before.
        ASSERT_TRUE(write_clip_file(path, clip).ok());
        const ClipRead r = read_clip_file(path);
        ASSERT_EQ(r.status, ClipReadStatus::ok) << r.problem.what;
        expect_same(r.data, clip);
        EXPECT_EQ(clip_read_message(r.status), "");
    }
    // The layout: header, tiles, blocks, enemies, nothing more.
    ASSERT_TRUE(write_clip_file(path, sample()).ok());
    const Bytes b = read_bytes(path);
    // After the magic come version 2, a theme byte of 0 for an unknown theme, then three 16-bit
    // numbers with the low byte first: 3 columns, 2 rows, 2 enemies.
    const Bytes header = {'Z', 'C', 'L', 'P', 2, 0, 3, 0, 2, 0, 2, 0};
    // The sum is 64: 12 header bytes, 6 tiles, 6 * 5 block bytes and 2 * 8 enemy bytes. The
    // damaged-file cases below use the same total.
    ASSERT_EQ(b.size(), 12u + 6 + 30 + 16);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), header);
    EXPECT_EQ(b[12 + 1], 0x9A);
    EXPECT_EQ(b[12 + 6 + 20], 0xA3) << "the fifth square's block";
    EXPECT_EQ(b[12 + 6 + 30 + 8], 0x24) << "the second enemy record";
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// Byte 5 names the theme the tiles were copied under; a version 1 file (an
// older editor's, byte 5 always 0) is read with the theme unknown.
TEST(ClipFile, TheThemeMarkAndOlderFiles) {
    ClipData themed = sample();
    themed.theme = 0xA;
    Bytes b = encode_clip(themed).value();
    EXPECT_EQ(b[4], 2);
    // Bit 7 says that a theme is known and the low bits hold it: 0x80 | 0x0A = 0x8A. Without that
    // bit, theme 0 could not be told from an unknown theme, which is stored as 0.
    EXPECT_EQ(b[5], 0x8A);
    ClipRead r = decode_clip(b, "tessrin.clip");
    ASSERT_EQ(r.status, ClipReadStatus::ok) << r.problem.what;
    EXPECT_EQ(r.data.theme, 0xA);

    // Only these two bytes need changing to make a version 1 file, as the rest of the layout is
    // the same. Byte 5 must go back to 0 too: a version 1 file with a theme mark is refused, as a
    // case in the next test shows.
    b[4] = 1;
    b[5] = 0;
    r = decode_clip(b, "tessrin.clip");
    ASSERT_EQ(r.status, ClipReadStatus::ok) << r.problem.what;
    EXPECT_EQ(r.data.theme, -1);
    expect_same(r.data, sample());

    themed.theme = 16;
    EXPECT_FALSE(encode_clip(themed)) << "a theme the byte cannot hold";
}

TEST(ClipFile, DamagedAndForeignFilesAreRefusedWithTheirReason) {
    const Bytes good = encode_clip(sample()).value();
    // Overwrites bytes of the good file from offset `at` on and keeps its length of 64, so a case
    // that changes a count makes the header disagree with the size. The range must end within the
    // file.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        for (uint8_t v : bytes) b[at++] = v;
        return b;
    };
    // Keeps the first n bytes; n may not exceed the 64 of the good file.
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    Bytes longer = good;
    longer.push_back(0);

    struct Case {
        const char* name;
        Bytes bytes;
        ClipReadStatus status;
        const char* reason;  // a part of the problem's text
    };
    // The reason shows which check refused the file, since many cases share the status damaged.
    // "hello" is foreign though it is shorter than a header, while two bytes of the right magic
    // are damaged, so the magic is judged on the bytes present. With 4 columns the file would need
    // 12 + 8 + 40 + 16 = 76 bytes, not 64. The case with too many squares has 0x1388 = 5000
    // columns and 0x0320 = 800 rows, 4,000,000 squares, and is refused for the product, not for
    // either side.
    const std::vector<Case> cases = {
        {"empty", {}, ClipReadStatus::damaged, "shorter than its 12-byte header"},
        {"cut in the magic", cut(2), ClipReadStatus::damaged, "shorter than its 12-byte header"},
        {"cut in the header", cut(11), ClipReadStatus::damaged, "shorter than its 12-byte header"},
        {"cut in the tiles", cut(14), ClipReadStatus::damaged, "need 64"},
        {"cut in the enemies", cut(good.size() - 1), ClipReadStatus::damaged, "need 64"},
        {"a byte too many", longer, ClipReadStatus::damaged, "65 bytes"},
        {"a map file", with(0, {'Z', 'M', 'A', 'P'}), ClipReadStatus::foreign, "not a clipboard file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, ClipReadStatus::foreign, "not a clipboard file"},
        {"another version", with(4, {3}), ClipReadStatus::other_version, "version 3"},
        {"theme byte without its mark", with(5, {1}), ClipReadStatus::damaged, "byte 5 is 1"},
        {"theme mark out of range", with(5, {0x90}), ClipReadStatus::damaged, "byte 5 is 144"},
        {"theme mark in a version 1 file", with(4, {1, 0x83}), ClipReadStatus::damaged, "byte 5 is 131, not 0"},
        {"no columns", with(6, {0, 0}), ClipReadStatus::damaged, "0 x 2"},
        {"no rows", with(8, {0, 0}), ClipReadStatus::damaged, "3 x 0"},
        {"columns disagree with the size", with(6, {4, 0}), ClipReadStatus::damaged, "4 x 2 squares"},
        {"enemy count disagrees", with(10, {3, 0}), ClipReadStatus::damaged, "3 enemies"},
        {"huge columns", with(6, {0xFF, 0xFF}), ClipReadStatus::damaged, "65535 columns"},
        {"huge rows", with(8, {0xFF, 0xFF}), ClipReadStatus::damaged, "65535 rows"},
        {"more squares than a map", with(6, {0x88, 0x13, 0x20, 0x03}), ClipReadStatus::damaged, "squares, more"},
        {"huge enemy count", with(10, {0xFF, 0xFF}), ClipReadStatus::damaged, "65535 enemy records"},
        {"block type byte without bit 7", with(12 + 6 + 5, {0x41}), ClipReadStatus::damaged, "square 1"},
    };
    for (const Case& c : cases) {
        const ClipRead r = decode_clip(c.bytes, "tessrin.clip");
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.problem.what.find(c.reason), std::string::npos) << c.name << ": " << r.problem.what;
        EXPECT_EQ(r.problem.file, "tessrin.clip") << c.name;
        EXPECT_EQ(r.data.columns, 0) << c.name << ": nothing taken from it";
        EXPECT_TRUE(r.data.tiles.empty()) << c.name;
        // Each status in the table must have a message for the user; ok and absent are the ones
        // whose message is empty.
        const std::string message = clip_read_message(r.status);
        EXPECT_FALSE(message.empty()) << c.name;
        EXPECT_TRUE(in_font_alphabet(message)) << message;
    }
}

TEST(ClipFile, TheWriterRefusesWhatTheReaderWould) {
    TempDir dir;
    const std::string path = dir.file("tessrin.clip");
    ClipData bad = sample();
    // Byte 5 is the first byte of the second block, so this spoils square 1 and leaves square 0
    // valid.
    bad.blocks[5] = 0x05;  // a type byte without bit 7
    ClipData short_tiles = sample();
    short_tiles.tiles.pop_back();
    ClipData torn_enemy = sample();
    // 15 bytes are no whole number of 8-byte records.
    torn_enemy.enemies.pop_back();
    // A default ClipData has no columns and no tiles, so it describes no region at all.
    ClipData empty;
    for (const ClipData& c : {bad, short_tiles, torn_enemy, empty}) {
        const Status s = write_clip_file(path, c);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.problem().file, path);
    }
    EXPECT_FALSE(fs::exists(path)) << "nothing written";
}

TEST(ClipFile, WhatStandsAtTheNameDecidesTheReadStatus) {
    TempDir dir;
    const std::string path = dir.file("tessrin.clip");
    EXPECT_EQ(read_clip_file(path).status, ClipReadStatus::absent);
    EXPECT_EQ(clip_read_message(ClipReadStatus::absent), "");

    // A folder of that name exists but cannot be read as a file, so the answer must differ from
    // absent.
    fs::create_directory(path);
    EXPECT_EQ(read_clip_file(path).status, ClipReadStatus::unreadable);
    fs::remove(path);

    // Larger than any clipboard: refused as damaged before it is read.
    std::ofstream(path, std::ios::binary).close();
    // The file grows with zero bytes to one byte over the limit. Those bytes lack the magic, so
    // judging the content would give foreign; damaged shows that the size was checked first.
    fs::resize_file(path, CLIP_MAX_FILE_SIZE + 1);
    const ClipRead big = read_clip_file(path);
    EXPECT_EQ(big.status, ClipReadStatus::damaged);
    EXPECT_NE(big.problem.what.find("above the limit"), std::string::npos) << big.problem.what;

    // Replaces the oversized file with the right magic and too few bytes, so damage found in the
    // content also comes through read_clip_file.
    write_bytes(path, Bytes{'Z', 'C', 'L', 'P', 1});
    EXPECT_EQ(read_clip_file(path).status, ClipReadStatus::damaged);
}

// Writes the clipboard file as a user without special rights (root, which
// the tests may run as, would pass every permission check) and tells whether
// the write went through. -1 when the rights could not be dropped.
int written_as_user(const std::string& path, const ClipData& clip) {
    // A child process does the write, so the test itself keeps its rights for the steps that
    // follow.
    const pid_t child = fork();
    if (child == 0) {
        if (!become_nobody()) _exit(2);
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the test program. The codes are 1 for written, 0 for refused and 2 for
        // rights not dropped.
        _exit(write_clip_file(path, clip).ok() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed or exited with 2 or more gives -1, so a crash is not taken for a
    // refused write.
    return WIFEXITED(status) && WEXITSTATUS(status) < 2 ? WEXITSTATUS(status) : -1;
}

// Without the write bit, files in the folder can be opened but none created, renamed or removed
// there.
constexpr fs::perms read_and_enter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

TEST(ClipFile, AFolderThatCannotBeWrittenIsReportedAndLeftAlone) {
    TempDir dir;
    // The other user must be able to pass through this folder to reach the two inside it.
    fs::permissions(dir.path, fs::perms::all);
    const std::string open = dir.file("open"), locked = dir.file("locked");
    fs::create_directory(open);
    fs::create_directory(locked);
    fs::permissions(open, fs::perms::all);
    fs::permissions(locked, read_and_enter);
    // This success is the control: it shows that the 0 for the locked folder comes from its
    // permissions and not from the change of user.
    EXPECT_EQ(written_as_user(open + "/tessrin.clip", sample()), 1) << "the same user may write elsewhere";
    EXPECT_EQ(written_as_user(locked + "/tessrin.clip", sample()), 0);
    EXPECT_FALSE(fs::exists(locked + "/tessrin.clip"));

    // A failed write keeps the old clipboard file as it was, and leaves no
    // temporary file.
    const std::string path = open + "/tessrin.clip";
    const Bytes before = read_bytes(path);
    fs::permissions(open, read_and_enter);
    ClipData other = sample();
    // One changed tile is enough for the byte comparison below to notice if the old file were
    // replaced.
    other.tiles[0] = 0x55;
    EXPECT_EQ(written_as_user(path, other), 0);
    fs::permissions(open, fs::perms::all);
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(open), fs::directory_iterator()), 1);

    // A name under a plain file, where no folder can be: refused for anyone.
    write_bytes(dir.file("plain"), Bytes{1});
    // The path runs through a plain file, which fails even for root, so this needs no change of
    // user.
    EXPECT_FALSE(write_clip_file(dir.file("plain") + "/tessrin.clip", sample()).ok());
    EXPECT_TRUE(in_font_alphabet(clip_write_failed_message()));
}

}  // namespace
