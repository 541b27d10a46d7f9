/*
 * Converts the enemy section between bytes and records and holds the rules for editing the
 * records. Parsing and writing share one layout, so an unedited list gives back its original
 * bytes, including a section too short for a header. Additions pass through the room check, which
 * keeps the count within its single byte. The field and drag edits take an enemy by value and
 * return the changed copy, which the caller must store.
 */
#include "editor/core/model/enemy_list.h"

#include <algorithm>
#include <string>

#include "editor/core/model/enemy_kinds.h"
#include "formats/map_file.h"

Result<EnemyList> parse_enemy_section(const Bytes& section) {
    EnemyList list;
    if (section.size() < enemy_header_size) {
        list.stub = section;
        return list;
    }
    const size_t count = section[enemy_count_at];
    // A count of 2 needs 7 + 8 x 2 = 23 bytes; a longer or shorter section is refused before a
    // record is read.
    const size_t expected = enemy_header_size + enemy_record_size * count;
    if (section.size() != expected)
        return section_problem(enemy_section, long(enemy_count_at),
                               std::to_string(section.size()) + " bytes where " + std::to_string(count) +
                                   " enemies take " + std::to_string(expected));
    list.has_header = true;
    std::copy(section.begin(), section.begin() + 6, list.art_load);
    list.enemies.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        list.enemies.push_back(read_enemy_record(&section[enemy_header_size + enemy_record_size * i]));
    }
    return list;
}

size_t enemy_section_size(const EnemyList& list) {
    return list.has_header ? enemy_header_size + enemy_record_size * list.enemies.size() : list.stub.size();
}

Enemy read_enemy_record(const uint8_t* r) {
    Enemy e;
    e.kind = r[0];
    e.second = r[1];
    e.parameter = load_be16(r + 2);
    e.x = load_be16(r + 4);
    e.y = load_be16(r + 6);
    return e;
}

void write_enemy_record(const Enemy& e, uint8_t* r) {
    r[0] = e.kind;
    r[1] = e.second;
    store_be16(r + 2, e.parameter);
    store_be16(r + 4, e.x);
    store_be16(r + 6, e.y);
}

Bytes write_enemy_section(const EnemyList& list) {
    if (!list.has_header) return list.stub;
    Bytes out(enemy_section_size(list));
    std::copy(list.art_load, list.art_load + 6, out.begin());
    // The count is narrowed to one byte here, so a list of more than 255 enemies would be written
    // with a wrong count.
    out[enemy_count_at] = uint8_t(list.enemies.size());
    for (size_t i = 0; i < list.enemies.size(); ++i) {
        write_enemy_record(list.enemies[i], &out[enemy_header_size + enemy_record_size * i]);
    }
    return out;
}

const char* enemy_room_refusal(const EnemyList& list, size_t adding, size_t file_size) {
    if (adding == 0) return nullptr;
    if (!list.has_header) return no_enemy_header_message;
    if (list.enemies.size() + adding > enemy_limit) return enemy_count_full_message;
    // The file size already includes the present enemies, so only the added records are counted on
    // top.
    if (file_size + enemy_record_size * adding > map_file_max_size) return map_file_full_message;
    return nullptr;
}

const char* add_enemy(EnemyList& list, const Enemy& e, size_t file_size) {
    if (const char* refusal = enemy_room_refusal(list, 1, file_size)) return refusal;
    list.enemies.push_back(e);
    return nullptr;
}

bool delete_enemy(EnemyList& list, size_t index) {
    if (index >= list.enemies.size()) return false;
    list.enemies.erase(list.enemies.begin() + long(index));
    return true;
}

PixelBounds pixel_bounds(uint8_t width, uint8_t height_byte) {
    // The low six bits count screens and the top two bits count extra rows in pairs: 0x42 gives
    // two screens of rows plus 2.
    const int rows = int(height_byte & 0x3F) * int(rows_per_screen) + int(height_byte >> 6) * 2;
    PixelBounds b;
    // A width of 205 gives 205 x 320 - 1 = 65599, past what a 16-bit coordinate holds, hence the
    // cap.
    b.last_x = std::min(int(width) * int(squares_per_screen_row) * 16 - 1, 0xFFFF);
    b.last_y = std::min(rows * 16 - 1, 0xFFFF);
    return b;
}

namespace {

// A negative last pixel, as a map of width 0 gives (-1), counts as 0, so the result is 0 and does
// not wrap to 65535.
uint16_t clamp_to(int v, int last) { return uint16_t(std::max(0, std::min(v, std::max(last, 0)))); }

uint8_t step_kind(uint8_t kind, int step) {
    // A kind past the table (as loaded) enters it at the end the step faces.
    if (kind > enemy_kind_last) return step > 0 ? 0 : enemy_kind_last;
    const int n = enemy_kind_count;
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: kind 3 stepped by -16 gives -13, then 24.
    return uint8_t(((int(kind) + step) % n + n) % n);
}

}  // namespace

Enemy change_enemy_field(Enemy e, EnemyField field, int step, PixelBounds bounds) {
    switch (field) {
        case EnemyField::kind: e.kind = step_kind(e.kind, step); break;
        // The cast does the wrapping: 250 + 16 = 266 is stored as 10.
        case EnemyField::second: e.second = uint8_t(e.second + step); break;
        case EnemyField::parameter: e.parameter = uint16_t(e.parameter + step); break;
        case EnemyField::x: e.x = clamp_to(int(e.x) + step, bounds.last_x); break;
        case EnemyField::y: e.y = clamp_to(int(e.y) + step, bounds.last_y); break;
    }
    return e;
}

EnemyField next_enemy_field(EnemyField field, int direction) {
    const int n = enemy_field_count;
    return EnemyField(((int(field) + (direction < 0 ? -1 : 1)) % n + n) % n);
}

Enemy drag_enemy(Enemy e, int dx, int dy, PixelBounds bounds) {
    // Without this test a purely vertical drag would also pull an out-of-range X back to the edge.
    if (dx != 0) e.x = clamp_to(int(e.x) + dx, bounds.last_x);
    if (dy != 0) e.y = clamp_to(int(e.y) + dy, bounds.last_y);
    return e;
}

int cycle_enemy(size_t count, int selected, int direction) {
    if (count == 0) return -1;
    const int n = int(count);
    // An index left over from a longer list is treated like no selection.
    if (selected < 0 || selected >= n) return direction < 0 ? n - 1 : 0;
    return ((selected + (direction < 0 ? -1 : 1)) % n + n) % n;
}
