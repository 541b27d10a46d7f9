#include "rom/block_codec.h"

#include <string>

#include "formats/bits.h"

namespace {

// What one block type keeps in the ROM stream after X and Y.
enum class Fields {
    run,           // L (4), D (1)
    run_values,    // L (4), D (1), then L + 1 values of d1
    ghost,         // L (3), D (1), d1 (8), d3 (3), d2 (8), d4 (8)
    telepad,       // d1 (8), d2 (8), d4 (1), d3 (8)
    position,      // nothing: the square (X, Y)
    unknown,       // nothing, and no square: reported when met
};

struct TypeRule {
    Fields fields;
    uint8_t value_bits;   // width of the per-square d1 values (run_values)
    uint8_t longest_run;  // the encoder's longest run, 0 = no run scan
};

// Block types 0 to 16, as the game's stream stores them.
constexpr TypeRule type_rules[17] = {
    {Fields::run, 0, 16},         // 0 rock
    {Fields::run_values, 5, 16},  // 1 prize
    {Fields::run, 0, 16},         // 2 ice
    {Fields::ghost, 0, 8},        // 3 ghost
    {Fields::telepad, 0, 1},      // 4 telepad
    {Fields::run, 0, 16},         // 5 iron
    {Fields::run, 0, 16},         // 6 rubber
    {Fields::run, 0, 16},         // 7 shifting
    {Fields::unknown, 0, 0},      // 8
    {Fields::run, 0, 16},         // 9 mushroom
    {Fields::run_values, 4, 16},  // 10 vanishing
    {Fields::position, 0, 1},     // 11 lift
    {Fields::run_values, 4, 16},  // 12 drill
    {Fields::unknown, 0, 0},      // 13
    {Fields::unknown, 0, 0},      // 14
    {Fields::unknown, 0, 0},      // 15
    {Fields::run_values, 3, 16},  // 16 collision
};

TypeRule rule_of(uint8_t block_type) {
    return block_type <= last_block_type ? type_rules[block_type] : TypeRule{Fields::unknown, 0, 0};
}

}  // namespace

uint8_t block_x_width(uint32_t columns) {
    return columns >= 512 ? 10 : columns >= 256 ? 9 : columns >= 128 ? 8 : columns >= 64 ? 7 : columns >= 32 ? 6 : 5;
}

uint8_t block_y_width(uint32_t rows) {
    return rows >= 256 ? 9 : rows >= 128 ? 8 : rows >= 64 ? 7 : rows >= 32 ? 6 : rows >= 16 ? 5 : 4;
}

namespace {

// One entry of the stream after its X and Y: the run (len + 1 squares, step
// apart) and the data bytes it carries.
struct BlockEntry {
    uint32_t len = 0;
    uint64_t step = 1;
    uint8_t values[16] = {};  // per-square d1 of a run_values entry
    uint8_t e[5] = {};        // d1 to d4 of a ghost or telepad entry
};

BlockEntry read_entry(BitReader& in, const TypeRule& rule, uint64_t columns) {
    BlockEntry b;
    switch (rule.fields) {
    case Fields::run:
    case Fields::run_values:
        b.len = in.read(4);
        b.step = in.read(1) ? columns : 1;
        for (uint32_t k = 0; k <= b.len && rule.fields == Fields::run_values; ++k)
            b.values[k] = uint8_t(in.read(rule.value_bits));
        break;
    case Fields::ghost:
        b.len = in.read(3);
        b.step = in.read(1) ? columns : 1;
        b.e[1] = uint8_t(in.read(8));
        b.e[3] = uint8_t(in.read(3));
        b.e[2] = uint8_t(in.read(8));
        b.e[4] = uint8_t(in.read(8));
        break;
    case Fields::telepad:
        b.e[1] = uint8_t(in.read(8));
        b.e[2] = uint8_t(in.read(8));
        b.e[4] = uint8_t(in.read(1));
        b.e[3] = uint8_t(in.read(8));
        break;
    case Fields::position:
    case Fields::unknown: break;
    }
    return b;
}

// Sets the squares of an entry starting at square `at`; a run reaching out
// of the grid sets only the squares inside it.
void apply_entry(Bytes& grid, uint64_t squares, uint64_t at, uint8_t type_byte, const TypeRule& rule,
                 const BlockEntry& b) {
    for (uint32_t k = 0; k <= b.len; ++k) {
        const uint64_t index = at + k * b.step;
        if (index >= squares) continue;
        uint8_t* sq = &grid[index * block_entry_size];
        sq[0] = type_byte;
        if (rule.fields == Fields::run_values) sq[1] = b.values[k];
        if (rule.fields == Fields::ghost || rule.fields == Fields::telepad)
            for (int i = 1; i < 5; ++i) sq[i] = b.e[i];
    }
}

}  // namespace

DecodedBlocks decode_block_grid(const Bytes& rom, uint32_t offset, uint8_t width, uint8_t height,
                                uint8_t block_filter) {
    DecodedBlocks d;
    const uint64_t columns = uint64_t(width) * squares_per_screen_row;
    const uint64_t squares = columns * height * rows_per_screen;
    d.grid.assign(squares * block_entry_size, 0);

    const uint8_t widths = get_u8(rom, uint64_t(offset) + 1);
    if (uint64_t(offset) + 1 >= rom.size()) d.past_end = offset + 1;
    const uint8_t xw = uint8_t(widths >> 4), yw = uint8_t(widths & 0x0F);
    const uint32_t list_end = (1u << xw) - 1;
    BitReader in(rom, uint64_t(offset) + 2);
    // The file position the game's reader has: it fetches the next byte as
    // soon as a byte is used up.
    auto file_position = [&] { return uint32_t(in.byte_offset() + 1); };

    for (;;) {
        const uint8_t code = uint8_t(in.read(6));
        if (code == block_list_end_code || in.overran()) break;
        const uint8_t type = code & block_type_mask;
        const TypeRule rule = rule_of(type);
        const bool keep = block_filter == all_block_types || block_filter == type;
        for (;;) {
            const uint32_t x = in.read(xw);
            if (x == list_end || in.overran()) break;
            const uint32_t y = in.read(yw);
            if (rule.fields == Fields::unknown) {
                if (in.overran()) break;
                if (d.unknown.size() < shown_unknown_blocks)
                    d.unknown.push_back({code, file_position()});
                else
                    ++d.more_unknown;
                continue;
            }
            // Read the whole entry first; where it lands is decided after.
            const BlockEntry entry = read_entry(in, rule, columns);
            if (in.overran()) break;
            if (keep)
                apply_entry(d.grid, squares, uint64_t(y) * columns + x, uint8_t(block_type_flag | code), rule, entry);
        }
        if (in.overran()) break;
    }
    d.consumed = uint32_t(2 + (in.bits_read() + 7) / 8);
    if (in.overran() && !d.past_end) d.past_end = uint32_t(in.first_missing());
    return d;
}

std::vector<uint8_t> prepare_encoder_grid(const std::vector<uint8_t>& squares, uint32_t columns) {
    const size_t count = squares.size() / block_entry_size;
    std::vector<uint8_t> grid(squares.begin(), squares.begin() + long(count * block_entry_size));
    // A code above the last block type has no list in the game's stream and
    // is not written: it becomes an empty square, so that no run passes over
    // it and puts a block where the map file has none.
    for (size_t s = 0; s < count; ++s) {
        uint8_t& b = grid[s * block_entry_size];
        b = b == 0 || (b & block_type_mask) > last_block_type ? 0 : uint8_t((b & 0x3F) + 1);
    }
    // The game keeps the square right of a telepad for the telepad itself.
    for (size_t s = 0; s < count;) {
        if ((grid[s * block_entry_size] & block_type_mask) == block_telepad + 1) {
            if (s + 1 < count) grid[(s + 1) * block_entry_size] = telepad_partner;
            s += 2;
        } else {
            ++s;
        }
    }
    grid.resize(grid.size() + size_t(columns) * block_entry_size, 0);
    return grid;
}

namespace {

// The encoder's grid (5 bytes per square, the guard row included) and its size.
struct EncoderGrid {
    std::vector<uint8_t>& g;
    uint32_t columns;
    uint64_t squares;  // without the guard row
    uint64_t total;    // with it

    uint8_t& byte0(uint64_t s) { return g[s * block_entry_size]; }
    uint8_t data(uint64_t s, int i) const { return g[s * block_entry_size + uint64_t(i)]; }
};

// The encoder's values in stream order: each type, then its hidden variant;
// hidden collision blocks have no code.
std::vector<uint8_t> encoder_values() {
    std::vector<uint8_t> order;
    for (uint8_t t = 0; t <= last_block_type; ++t) {
        order.push_back(uint8_t(t + 1));
        if (t != last_block_type) order.push_back(uint8_t(t + 1 + block_hidden));
    }
    return order;
}

// Counts the squares equal to v along one direction from s; a lower type (or
// an empty or used square), or for a hidden v the same type shown, ends it.
// end receives the distance of the last equal square.
uint32_t scan_run(EncoderGrid& grid, uint8_t v, const TypeRule& rule, uint64_t s, uint64_t step, uint32_t& end) {
    uint32_t count = 0;
    end = 0;
    for (uint32_t u = 1; u < rule.longest_run; ++u) {
        const uint64_t q = s + u * step;
        if (q >= grid.total) break;
        const uint8_t b = grid.byte0(q);
        if ((b & block_type_mask) < (v & block_type_mask)) break;
        if ((v & block_hidden) && (b & block_type_mask) == (v & block_type_mask) && !(b & block_hidden)) break;
        if (b == v) {
            ++count;
            end = u;
        }
    }
    return count;
}

// Writes the fields of the entry at square s after its X and Y, folding the
// longer of its runs across or down. Squares of a run down are used up here;
// returns how many squares of a run across follow s (to be passed over).
uint32_t write_entry(BitWriter& out, EncoderGrid& grid, uint8_t v, const TypeRule& rule, uint64_t s) {
    if (rule.fields == Fields::telepad) {
        out.put(grid.data(s, 1), 8);
        out.put(grid.data(s, 2), 8);
        out.put(grid.data(s, 4) & 1u, 1);
        out.put(grid.data(s, 3), 8);
        return 0;
    }
    if (rule.longest_run == 0 || rule.fields == Fields::position) return 0;

    uint32_t h = 0, w = 0;
    const uint32_t across = scan_run(grid, v, rule, s, 1, h);
    const uint32_t down_count = scan_run(grid, v, rule, s, grid.columns, w);
    const bool down = down_count > across;
    const uint64_t step = down ? grid.columns : 1;
    uint32_t end = down ? w : h;
    if (rule.fields == Fields::ghost) {
        // All squares of a ghost run share one set of times.
        for (uint32_t k = 1; k <= end; ++k) {
            bool same = true;
            for (int i = 1; i < 5; ++i) same = same && grid.data(s + k * step, i) == grid.data(s, i);
            if (!same) {
                end = k - 1;
                break;
            }
        }
        out.put(end, 3);
        out.put(down ? 1 : 0, 1);
        out.put(grid.data(s, 1), 8);
        out.put(grid.data(s, 3) & 7u, 3);
        out.put(grid.data(s, 2), 8);
        out.put(grid.data(s, 4), 8);
    } else {
        out.put(end, 4);
        out.put(down ? 1 : 0, 1);
        if (rule.fields == Fields::run_values) {
            for (uint32_t k = 0; k <= end; ++k)
                out.put(grid.data(s + k * step, 1) & ((1u << rule.value_bits) - 1), rule.value_bits);
        }
    }
    if (!down) return end;
    for (uint32_t k = 1; k <= end; ++k)
        if (grid.byte0(s + k * step) == v) grid.byte0(s + k * step) = 0;
    return 0;
}

// Writes the position list of value v: its code, every entry, the list end.
// Nothing when no square holds v.
void write_list(BitWriter& out, EncoderGrid& grid, uint8_t v, uint8_t xw, uint8_t yw) {
    const TypeRule rule = type_rules[uint8_t((v & block_type_mask) - 1)];
    bool written = false;
    for (uint64_t s = 0; s < grid.squares; ++s) {
        if (grid.byte0(s) != v) continue;
        if (!written) {
            out.put(uint8_t(v - 1), 6);
            written = true;
        }
        out.put(uint32_t(s % grid.columns), xw);
        out.put(uint32_t(s / grid.columns), yw);
        s += write_entry(out, grid, v, rule, s);
    }
    if (written) out.put((1u << xw) - 1, xw);
}

}  // namespace

Result<Bytes> encode_block_grid(std::vector<uint8_t> g, uint8_t width, uint8_t height) {
    Bytes r;
    const uint32_t columns = uint32_t(width) * squares_per_screen_row;
    const uint32_t rows = uint32_t(height) * rows_per_screen;
    EncoderGrid grid{g, columns, uint64_t(columns) * rows, g.size() / block_entry_size};
    const uint8_t xw = block_x_width(columns), yw = block_y_width(rows);
    const uint32_t list_end = (1u << xw) - 1;

    if (grid.total < grid.squares + columns) {
        return layout_problem("block grid of " + std::to_string(grid.total) + " squares, " +
                    std::to_string(grid.squares + columns) + " expected");
    }
    // The widest coordinates: 10 bits of X, one value of which ends a list, and 9 bits of Y.
    if (columns > 0 && rows > 0 && (columns - 1 >= list_end || rows - 1 >= (1u << yw))) {
        return layout_problem("map of " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " squares is too large for block coordinates");
    }

    BitWriter out;
    out.put(block_layout_mark, 8);
    out.put(xw, 4);
    out.put(yw, 4);
    for (uint8_t v : encoder_values()) write_list(out, grid, v, xw, yw);
    out.put(block_list_end_code, 6);
    const Bytes bytes = out.take();
    if (bytes.size() > max_block_layout_bytes)
        return layout_problem("block layout of " + std::to_string(bytes.size()) +
                              " bytes exceeds the game's limit of " + std::to_string(max_block_layout_bytes) +
                              " bytes");
    return bytes;
}

Result<Bytes> encode_block_layout(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height) {
    const uint32_t columns = uint32_t(width) * squares_per_screen_row;
    return encode_block_grid(prepare_encoder_grid(squares, columns), width, height);
}
