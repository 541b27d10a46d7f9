// The record -all leaves beside the maps: which ROM the folder came from and
// its checksum, read back with errors that name the file; and -all itself
// writes it while leaving the ROM as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/bytes.h"
#include "rom/layout.h"
#include "rom/rom_record.h"
#include "tests/converter/sample_cartridge.h"

namespace {

namespace fs = std::filesystem;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(RomRecord, WrittenAtomicallyAndReadBack) {
    TempDir dir;
    const RomRecord r{"/games/my roms/zorvan (e).bin", 0x0A1F};
    ASSERT_TRUE(write_rom_record(dir.path, r));
    Bytes written;
    ASSERT_TRUE(read_file(dir.file("rom.txt").c_str(), written));
    EXPECT_EQ(std::string(written.begin(), written.end()), "checksum 0A1F\npath /games/my roms/zorvan (e).bin\n");
    const RomRecordRead back = read_rom_record(dir.path);
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back.value().rom_path, r.rom_path);
    EXPECT_EQ(back.value().checksum, r.checksum);
    // No temporary file left beside it.
    int names = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) names += e.path().filename() != "rom.txt";
    EXPECT_EQ(names, 0);
}

TEST(RomRecord, LineBreakInThePathIsRefusedAndNothingWritten) {
    TempDir dir;
    const Status s = write_rom_record(dir.path, RomRecord{"/a/b\nc.bin", 1});
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find("rom.txt"), std::string::npos) << s.message();
    EXPECT_FALSE(fs::exists(dir.file("rom.txt")));
}

// The reader says which trouble it met as a kind, so that the play-test
// words its message by it: missing, unreadable or damaged.
TEST(RomRecord, MissingOrDamagedRecordsAreNamed) {
    TempDir dir;
    const RomRecordRead missing = read_rom_record(dir.path);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.trouble, RomRecordTrouble::missing);
    EXPECT_EQ(missing.message(), "\"" + dir.file("rom.txt") + "\": no such file");

    fs::create_directory(dir.file("rom.txt"));
    const RomRecordRead folder = read_rom_record(dir.path);
    EXPECT_EQ(folder.trouble, RomRecordTrouble::unreadable) << folder.message();
    EXPECT_NE(folder.message().find(dir.file("rom.txt")), std::string::npos) << folder.message();
    fs::remove(dir.file("rom.txt"));

    // An empty checksum is no checksum 0000; a record without its path line is damaged.
    for (const char* text : {"checksum \npath /a.bin\n", "checksum 1A2B\n", "checksum 1A2B"}) {
        std::ofstream(dir.file("rom.txt"), std::ios::binary) << text;
        const RomRecordRead damaged = read_rom_record(dir.path);
        EXPECT_EQ(damaged.trouble, RomRecordTrouble::damaged) << text;
        EXPECT_EQ(damaged.message().rfind("\"" + dir.file("rom.txt") + "\": damaged: ", 0), 0u) << damaged.message();
    }

    const struct {
        const char* text;
        const char* says;
    } damaged[] = {
        {"", "first line"},
        {"path /a.bin\nchecksum 1234\n", "first line"},
        {"checksum \npath /a.bin\n", "the checksum \"\" is not 4 hex digits"},
        {"checksum 1\npath /a.bin\n", "\"1\" is not 4 hex digits"},
        {"checksum 0x12\npath /a.bin\n", "\"0x12\" is not 4 hex digits"},
        {"checksum 12345\npath /a.bin\n", "\"12345\" is not 4 hex digits"},
        {"checksum 12G4\npath /a.bin\n", "\"12G4\" is not 4 hex digits"},
        {"checksum 1234\n", "second line"},
        {"checksum 1234\nrom /a.bin\n", "second line"},
        {"checksum 1234\npath a.bin\n", "\"a.bin\" is not absolute"},
        {"checksum 1234\npath \n", "\"\" is not absolute"},
        {"checksum 1234\npath /a.bin\npath /b.bin\n", "more than two lines"},
    };
    for (const auto& d : damaged) {
        const Result<RomRecord> r = parse_rom_record(text(d.text), "x/rom.txt");
        ASSERT_FALSE(r) << d.text;
        EXPECT_EQ(r.message().rfind("\"x/rom.txt\": damaged: ", 0), 0u) << r.message();
        EXPECT_NE(r.message().find(d.says), std::string::npos) << r.message();
    }
    // A file that went through a Windows editor, lower-case digits, no last line feed.
    const Result<RomRecord> crlf = parse_rom_record(text("checksum beef\r\npath /a b.bin"), "rom.txt");
    ASSERT_TRUE(crlf) << crlf.message();
    EXPECT_EQ(crlf.value().checksum, 0xBEEF);
    EXPECT_EQ(crlf.value().rom_path, "/a b.bin");
}

// -all records the ROM by its absolute path, with the checksum of its bytes
// (not the header's word), and does not change a byte of it.
TEST(RomRecord, AllRecordsTheRomAndLeavesItUnchanged) {
    const SampleCartridge& s = SampleCartridge::get();
    ASSERT_EQ(s.build_status, 0) << s.build_output;
    TempDir dir;
    fs::create_directory(dir.file("roms"));
    fs::create_directory(dir.file("maps"));
    Bytes rom = s.rom;
    rom[rom_checksum_at] ^= 0x55;  // a stale header word must not be what is recorded
    ASSERT_TRUE(write_file_atomic(dir.file("roms/zorvan.bin"), rom));

    const ProgramResult r = run_program(romsmith_path(), {"../roms/zorvan.bin", "-all"}, dir.file("maps"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("rom.txt"), std::string::npos) << r.out;  // -all says nothing more

    Bytes after;
    ASSERT_TRUE(read_file(dir.file("roms/zorvan.bin").c_str(), after));
    EXPECT_EQ(after, rom);
    const RomRecordRead record = read_rom_record(dir.file("maps"));
    ASSERT_TRUE(record) << record.message();
    EXPECT_EQ(record.value().checksum, cartridge_checksum(rom.data(), rom.size()));
    EXPECT_TRUE(fs::equivalent(record.value().rom_path, dir.file("roms/zorvan.bin"))) << record.value().rom_path;
    EXPECT_EQ(record.value().rom_path, fs::path(record.value().rom_path).lexically_normal().string());
}

}  // namespace
