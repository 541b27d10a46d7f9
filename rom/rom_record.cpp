/*
 * Turns a ROM's path and checksum into a two-line text and back, and moves that text to and from a
 * folder. Going out, rom_record_of fills the record, rom_record_text formats it and
 * write_rom_record puts it on disk. Coming in, read_rom_record checks that the name is taken,
 * reads the file under a size cap and hands the bytes to parse_rom_record. Formatter and parser
 * share the two key constants, so a changed key changes both.
 */
#include "rom/rom_record.h"

#include <cstdio>
#include <filesystem>

#include "formats/bytes.h"
#include "rom/layout.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* checksum_key = "checksum ";
constexpr const char* path_key = "path ";

// v is written only when c is a digit. Lower case is accepted too, though rom_record_text writes
// upper case.
bool hex_digit(char c, unsigned& v) {
    if (c >= '0' && c <= '9') v = unsigned(c - '0');
    else if (c >= 'A' && c <= 'F') v = unsigned(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') v = unsigned(c - 'a' + 10);
    else return false;
    return true;
}

// One line without its line feed (and without a carriage return before it,
// for a file that went through a Windows editor).
bool take_line(const std::string& text, size_t& at, std::string& line) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // After a last line without a line feed this lands past the end: "ab" gives end 2 and at 3, so
    // the check at the top has to be >= and not ==.
    at = end + 1;
    return true;
}

}  // namespace

RomRecord rom_record_of(const std::string& rom_path, const Bytes& rom) {
    RomRecord r;
    std::error_code ec;
    const fs::path absolute = fs::absolute(rom_path, ec);
    // Normalizing works on the text alone: /a/b/../x.bin becomes /a/x.bin and links are not
    // followed. On an error the path stays as given.
    r.rom_path = ec ? rom_path : absolute.lexically_normal().string();
    r.checksum = cartridge_checksum(rom.data(), rom.size());
    return r;
}

Bytes rom_record_text(const RomRecord& record) {
    char sum[8];
    std::snprintf(sum, sizeof sum, "%04X", unsigned(record.checksum));
    const std::string text = std::string(checksum_key) + sum + "\n" + path_key + record.rom_path + "\n";
    return Bytes(text.begin(), text.end());
}

Result<RomRecord> parse_rom_record(const Bytes& bytes, const std::string& file) {
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    std::string line;
    RomRecord r;
    if (!take_line(text, at, line) || line.rfind(checksum_key, 0) != 0)
        return file_problem(file, "damaged: its first line is not \"checksum\" and 4 hex digits");
    const std::string digits = line.substr(std::string(checksum_key).size());
    // Exactly four digits: an empty checksum is no checksum 0000.
    unsigned sum = 0;
    bool four_digits = digits.size() == 4;
    for (char c : digits) {
        unsigned v = 0;
        four_digits = four_digits && hex_digit(c, v);
        // 1A2B runs through 1, 26, 418 and 6699. A longer text may wrap sum, but then four_digits
        // is already false and sum is dropped.
        sum = sum * 16 + v;
    }
    if (!four_digits) return file_problem(file, "damaged: the checksum \"" + digits + "\" is not 4 hex digits");
    r.checksum = uint16_t(sum);
    if (!take_line(text, at, line) || line.rfind(path_key, 0) != 0)
        return file_problem(file, "damaged: its second line is not \"path\" and the ROM's path");
    r.rom_path = line.substr(std::string(path_key).size());
    if (r.rom_path.empty() || !fs::path(r.rom_path).is_absolute())
        return file_problem(file, "damaged: the ROM's path \"" + r.rom_path + "\" is not absolute");
    // Blank lines at the end are let through; the first line with text is refused.
    while (take_line(text, at, line))
        if (!line.empty()) return file_problem(file, "damaged: more than two lines");
    return r;
}

std::string rom_record_path(const std::string& folder) {
    if (folder.empty()) return rom_record_name;
    return (fs::path(folder) / rom_record_name).string();
}

Status write_rom_record(const std::string& folder, const RomRecord& record) {
    const std::string path = rom_record_path(folder);
    // A line feed would split the path over two lines, and take_line would strip a carriage return
    // at its end, so the path would not read back as written.
    if (record.rom_path.find_first_of("\r\n") != std::string::npos)
        return file_problem(path, "not written: the ROM's path \"" + record.rom_path + "\" holds a line break");
    return write_file_atomic(path, rom_record_text(record));
}

std::string RomRecordRead::message() const { return ok() ? std::string() : problem_line(problem); }

RomRecordRead read_rom_record(const std::string& folder) {
    const std::string path = rom_record_path(folder);
    RomRecordRead read;
    auto trouble = [&read](RomRecordTrouble kind, Problem p) {
        read.trouble = kind;
        read.problem = std::move(p);
        return read;
    };
    // A link that leads nowhere is a name taken, not a missing record.
    if (!output_exists(path)) return trouble(RomRecordTrouble::missing, file_problem(path, "no such file"));
    // The name is known to be taken here, so a failed read counts as unreadable and not as
    // missing.
    Result<Bytes> bytes = read_whole_file(path, rom_record_max_size);
    if (!bytes) return trouble(RomRecordTrouble::unreadable, bytes.problem());
    Result<RomRecord> record = parse_rom_record(bytes.value(), path);
    if (!record) return trouble(RomRecordTrouble::damaged, record.problem());
    read.record = std::move(record.value());
    return read;
}
