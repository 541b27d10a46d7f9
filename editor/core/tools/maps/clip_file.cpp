/*
 * Turns a copied region into the bytes of the clipboard file and back again, with a reason in
 * words whenever either way is refused. The writer and the reader share the checks on sizes and
 * block entries, so a region that could not be read back is refused before it is written. Writing
 * encodes the whole region first and reaches the disk only when that succeeds. Reading goes from
 * the file to its bytes to the decoder, which compares the header's sizes with the file's length
 * before it touches the squares, and sorts each failure into a status the message line can put
 * into words.
 */
#include "editor/core/tools/maps/clip_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "formats/endian.h"

namespace {

std::string num(size_t v) { return std::to_string(v); }

// The checks shared by the writer and the reader: the sizes the header
// gives, before any byte past it is looked at.
std::string check_sizes(size_t columns, size_t rows, size_t enemies) {
    // An empty region is refused here, so the code after this check can count on at least one
    // square.
    if (columns == 0 || rows == 0) return "a region of " + num(columns) + " x " + num(rows) + " squares";
    if (columns > size_t(CLIP_MAX_COLUMNS))
        return num(columns) + " columns, more than a map has (" + num(CLIP_MAX_COLUMNS) + ")";
    if (rows > size_t(CLIP_MAX_ROWS)) return num(rows) + " rows, more than a map has (" + num(CLIP_MAX_ROWS) + ")";
    // The two sides are bounded first, which keeps the product small (at most 5100 x 882 =
    // 4498200), so it cannot wrap. The product needs its own limit: 300 x 300 passes both side
    // checks but comes to 90000 squares, above 65535.
    if (columns * rows > CLIP_MAX_SQUARES)
        return num(columns * rows) + " squares, more than a map has (" + num(CLIP_MAX_SQUARES) + ")";
    if (enemies > CLIP_MAX_ENEMIES)
        return num(enemies) + " enemy records, more than a map holds (" + num(CLIP_MAX_ENEMIES) + ")";
    return "";
}

// A block entry's type byte is 0 (no block) or has bit 7 set; anything
// else would be read back from a map file as a run of empty squares.
std::string check_blocks(const uint8_t* blocks, size_t squares) {
    for (size_t s = 0; s < squares; ++s) {
        const uint8_t type = blocks[s * CLIP_BLOCK_BYTES];
        // 0x00 and 0x85 pass, 0x05 is refused. Only the type byte is judged; the other four bytes
        // of an entry may hold anything.
        if (type != 0 && !(type & 0x80)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", unsigned(type));
            return "block entry of square " + num(s) + " has the type byte " + hex;
        }
    }
    return "";
}

size_t body_size(size_t squares, size_t enemies) {
    // One tile byte and five block bytes for each square. For 2 x 3 squares and one enemy: 6 x 6 +
    // 8 = 44, so with the header the file is 56 bytes.
    return squares * (1 + CLIP_BLOCK_BYTES) + enemies * CLIP_ENEMY_BYTES;
}

ClipRead refused(ClipReadStatus status, const std::string& name, std::string what) {
    ClipRead r;
    r.status = status;
    r.problem = file_problem(name, std::move(what));
    return r;
}

}  // namespace

std::string clip_file_path(const std::string& exe_folder) { return exe_folder + CLIP_FILE_NAME; }

Result<Bytes> encode_clip(const ClipData& clip) {
    // Tested before the casts below: as a size_t, -1 would become a huge count and the refusal
    // would name that number.
    if (clip.columns < 0 || clip.rows < 0) return file_problem("", "a region of negative size");
    // The reader accepts only 0x80 to 0x8F as a theme mark; theme 16 would be stored as 0x90 and
    // make the file unreadable.
    if (clip.theme < -1 || clip.theme > 15) return file_problem("", "theme " + std::to_string(clip.theme));
    const size_t columns = size_t(clip.columns), rows = size_t(clip.rows);
    // The division below would silently drop the tail of a broken record, so the remainder is
    // tested first.
    if (clip.enemies.size() % CLIP_ENEMY_BYTES != 0)
        return file_problem("", "enemy list of " + num(clip.enemies.size()) + " bytes, not whole 8-byte records");
    const size_t enemies = clip.enemies.size() / CLIP_ENEMY_BYTES;
    std::string wrong = check_sizes(columns, rows, enemies);
    if (!wrong.empty()) return file_problem("", wrong);
    const size_t squares = columns * rows;
    // The file stores no section lengths: the reader works out where each section starts from the
    // header's counts alone. A list of another length would shift everything after it.
    if (clip.tiles.size() != squares)
        return file_problem("", num(clip.tiles.size()) + " tiles for " + num(squares) + " squares");
    if (clip.blocks.size() != squares * CLIP_BLOCK_BYTES)
        return file_problem("", num(clip.blocks.size()) + " block bytes for " + num(squares) + " squares");
    // Must follow the length test above, because it reads five bytes for each square without a
    // bound of its own.
    wrong = check_blocks(clip.blocks.data(), squares);
    if (!wrong.empty()) return file_problem("", wrong);

    Bytes out(CLIP_HEADER_SIZE, 0);
    std::memcpy(out.data(), CLIP_MAGIC, sizeof CLIP_MAGIC);
    out[4] = CLIP_VERSION;
    // Theme 0 is stored as 0x80, which keeps it apart from the plain 0 that means unknown.
    out[5] = clip.theme < 0 ? 0 : uint8_t(CLIP_THEME_KNOWN | clip.theme);
    // The 16-bit casts lose nothing: check_sizes has capped the three counts at 5100, 882 and 255.
    store_le16(&out[6], uint16_t(columns));
    store_le16(&out[8], uint16_t(rows));
    store_le16(&out[10], uint16_t(enemies));
    out.insert(out.end(), clip.tiles.begin(), clip.tiles.end());
    out.insert(out.end(), clip.blocks.begin(), clip.blocks.end());
    out.insert(out.end(), clip.enemies.begin(), clip.enemies.end());
    return out;
}

ClipRead decode_clip(const Bytes& b, const std::string& name) {
    // Compares only as many magic bytes as the file has. A file cut down to "ZC" therefore counts
    // as damaged, while one holding "AB" is foreign; an empty file skips the comparison and is
    // reported as damaged by the next test.
    const size_t magic = b.size() < sizeof CLIP_MAGIC ? b.size() : sizeof CLIP_MAGIC;
    if (magic > 0 && std::memcmp(b.data(), CLIP_MAGIC, magic) != 0)
        return refused(ClipReadStatus::foreign, name, "not a clipboard file (no \"ZCLP\" at its start)");
    if (b.size() < CLIP_HEADER_SIZE)
        return refused(ClipReadStatus::damaged, name, num(b.size()) + " bytes, shorter than its 12-byte header");
    if (b[4] != CLIP_VERSION && b[4] != CLIP_OLD_VERSION)
        return refused(ClipReadStatus::other_version, name,
                       "clipboard version " + num(b[4]) + ", this editor reads versions " + num(CLIP_OLD_VERSION) +
                           " and " + num(CLIP_VERSION));
    // Byte 5: 0 (theme unknown), or in version 2 the theme mark 0x80 + 0 to 15.
    const bool theme_mark = b[4] == CLIP_VERSION && (b[5] & 0xF0) == CLIP_THEME_KNOWN;
    // In version 1 theme_mark is false, so anything but 0 is refused. In version 2 0x8F passes
    // (its high half is 0x80) and 0x90 does not.
    if (b[5] != 0 && !theme_mark)
        return refused(ClipReadStatus::damaged, name,
                       "header byte 5 is " + num(b[5]) + ", not 0" +
                           (b[4] == CLIP_VERSION ? std::string(" or a theme mark (128 to 143)") : std::string()));
    const size_t columns = load_le16(&b[6]), rows = load_le16(&b[8]), enemies = load_le16(&b[10]);
    const std::string wrong = check_sizes(columns, rows, enemies);
    if (!wrong.empty()) return refused(ClipReadStatus::damaged, name, wrong);
    const size_t squares = columns * rows;
    const size_t want = CLIP_HEADER_SIZE + body_size(squares, enemies);
    // The length must match exactly, so extra bytes at the end are refused as well as missing
    // ones. The section pointers below stay inside the buffer only because of this test.
    if (b.size() != want)
        return refused(ClipReadStatus::damaged, name,
                       num(b.size()) + " bytes, its header's " + num(columns) + " x " + num(rows) + " squares and " +
                           num(enemies) + " enemies need " + num(want));
    const uint8_t* tiles = b.data() + CLIP_HEADER_SIZE;
    const uint8_t* blocks = tiles + squares;
    const uint8_t* enemy = blocks + squares * CLIP_BLOCK_BYTES;
    const std::string bad_block = check_blocks(blocks, squares);
    if (!bad_block.empty()) return refused(ClipReadStatus::damaged, name, bad_block);

    ClipRead r;
    r.status = ClipReadStatus::ok;
    r.data.columns = int(columns);
    r.data.rows = int(rows);
    r.data.theme = theme_mark ? int(b[5] & 0x0F) : -1;
    // Each section ends where the next one starts, so the pointers serve as the ends of the copies
    // too.
    r.data.tiles.assign(tiles, blocks);
    r.data.blocks.assign(blocks, enemy);
    r.data.enemies.assign(enemy, b.data() + b.size());
    return r;
}

ClipRead read_clip_file(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow a link. A link whose target is
    // gone therefore still counts as something standing at the name, and is not passed over as
    // absent.
    if (!fs::exists(fs::symlink_status(path, ec))) return refused(ClipReadStatus::absent, path, "no such file");
    Result<Bytes> bytes = read_whole_file(path, CLIP_MAX_FILE_SIZE);
    if (!bytes) {
        // A file too large for any clipboard is a damaged one; anything else
        // (a folder at the name, no permission) cannot be read.
        const fs::file_status st = fs::status(path, ec);
        const bool too_large = !ec && fs::is_regular_file(st) && fs::file_size(path, ec) > CLIP_MAX_FILE_SIZE;
        ClipRead r;
        r.status = too_large ? ClipReadStatus::damaged : ClipReadStatus::unreadable;
        r.problem = bytes.problem();
        return r;
    }
    return decode_clip(bytes.value(), path);
}

Status write_clip_file(const std::string& path, const ClipData& clip) {
    Result<Bytes> bytes = encode_clip(clip);
    if (!bytes) {
        // encode_clip does not know the path and leaves the problem's file name empty, so it is
        // filled in here.
        Problem p = bytes.problem();
        p.file = path;
        return p;
    }
    return write_file_atomic(path, bytes.value());
}

std::string clip_read_message(ClipReadStatus status) {
    switch (status) {
    case ClipReadStatus::ok:
    case ClipReadStatus::absent: return "";
    case ClipReadStatus::unreadable: return "TESSRIN.CLIP CANNOT BE READ, NOT USED.";
    case ClipReadStatus::foreign: return "TESSRIN.CLIP IS NOT A CLIPBOARD FILE, NOT USED.";
    case ClipReadStatus::other_version: return "TESSRIN.CLIP IS OF ANOTHER VERSION, NOT USED.";
    case ClipReadStatus::damaged: return "TESSRIN.CLIP IS DAMAGED, NOT USED.";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can still
    // warn when a new status has no text.
    return "";
}

std::string clip_write_failed_message() { return "COPIED, BUT TESSRIN.CLIP CANNOT BE WRITTEN."; }
