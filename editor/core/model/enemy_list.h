#pragma once
// The map's enemy list, over the map file's enemy section: six art_load
// bytes, a count byte and 8-byte records (kind, second byte, parameter word,
// X, Y; words big-endian as in the ROM). Parsed into records, edited here,
// and written back byte for byte. Every edit that could pass the count byte
// or the map file's 65535 bytes is refused with a message-line text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/endian.h"
#include "formats/result.h"

struct Enemy {
    uint8_t kind = 0;
    uint8_t second = 0;      // carried unchanged by every program
    uint16_t parameter = 0;
    uint16_t x = 0;          // level pixels
    uint16_t y = 0;
    bool operator==(const Enemy& o) const {
        return kind == o.kind && second == o.second && parameter == o.parameter && x == o.x && y == o.y;
    }
    bool operator!=(const Enemy& o) const { return !(*this == o); }
};

struct EnemyList {
    // False when the section is shorter than its 7-byte header: an extraction
    // that could not read the enemy header left it so, and such a map takes
    // no enemies. Its bytes are kept in `stub` and written back as they were.
    bool has_header = false;
    uint8_t art_load[6] = {};
    std::vector<Enemy> enemies;
    Bytes stub;
};

constexpr size_t enemy_limit = 255;  // the count byte

// Message-line texts (the game's font: capital letters, digits, space and
// . , ! ? ' only, at most 60 characters for the 480-pixel map view).
constexpr const char* enemy_count_full_message = "NO MORE ENEMIES, 255 IS ALL A MAP CAN HOLD.";
constexpr const char* map_file_full_message = "NO ROOM, THE MAP FILE WOULD PASS 65535 BYTES.";
constexpr const char* no_enemy_header_message = "THIS MAP HAS NO ENEMY HEADER, SO IT TAKES NO ENEMIES.";

// Reads an enemy section. Shorter than 7 bytes: no header and no enemies.
// Refused (section "enemy layout", offset within the section): a section
// whose length is not 7 + 8 x its count.
Result<EnemyList> parse_enemy_section(const Bytes& section);
// One 8-byte record (kind, second byte, parameter, X, Y; big-endian words).
Enemy read_enemy_record(const uint8_t* record);
void write_enemy_record(const Enemy& e, uint8_t* record);
// The section again: art_load bytes, count, records; the stub when there is
// no header. parse then write gives the same bytes.
Bytes write_enemy_section(const EnemyList& list);
// The section's length as write_enemy_section would make it.
size_t enemy_section_size(const EnemyList& list);

// Whether `adding` more enemies fit, for a map file of `file_size` bytes as
// it stands: nullptr when they do, else the message saying why not (no
// header, the 255 enemies, the 65535 bytes, in that order).
const char* enemy_room_refusal(const EnemyList& list, size_t adding, size_t file_size);

// Appends an enemy; nullptr when done, else the refusal (nothing changed).
const char* add_enemy(EnemyList& list, const Enemy& e, size_t file_size);
// Removes enemy `index`; the others keep their order. False past the end.
bool delete_enemy(EnemyList& list, size_t index);

// The map's pixels in which an enemy may be moved: X from 0 to width x 320
// - 1, Y from 0 to the last pixel row with the extra rows below the grid;
// both at most 65535, as the record holds them.
struct PixelBounds {
    int last_x = 0;
    int last_y = 0;
};
PixelBounds pixel_bounds(uint8_t width, uint8_t height_byte);

// The fields an enemy's HUD rows show, in selector order.
enum class EnemyField : uint8_t { kind, second, parameter, x, y };
constexpr int enemy_field_count = 5;

// Plus and Minus step by 1, Asterisk and Slash by 16.
constexpr int enemy_step_plus = 1;
constexpr int enemy_step_minus = -1;
constexpr int enemy_step_asterisk = 16;
constexpr int enemy_step_slash = -16;

// One field changed by `step`: the kind wraps over 0 to 36 (a kind above 36,
// as loaded, goes to 0 on a step up and to 36 on a step down), the second
// byte and the parameter word wrap, X and Y stop at the bounds' edges.
Enemy change_enemy_field(Enemy e, EnemyField field, int step, PixelBounds bounds);
// The selector after `[` (-1) or `]` (+1), wrapping over the five fields.
EnemyField next_enemy_field(EnemyField field, int direction);

// A drag by the pointer's movement: X and Y move by dx and dy and stop at
// the bounds' edges. A coordinate that does not move keeps its value, even
// one outside the bounds as loaded.
Enemy drag_enemy(Enemy e, int dx, int dy, PixelBounds bounds);

// Tab (+1) and Shift+Tab (-1): the next or previous enemy in list order,
// wrapping; from no selection (-1) Tab takes the first and Shift+Tab the
// last. -1 when the list is empty.
int cycle_enemy(size_t count, int selected, int direction);
