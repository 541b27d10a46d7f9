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
        const uint8_t type_byte = uint8_t(block_type_flag | code);
        const TypeRule rule = rule_of(type);
        const bool keep = block_filter == all_block_types || block_filter == type;
        for (;;) {
            const uint32_t x = in.read(xw);
            if (x == list_end || in.overran()) break;
            const uint32_t y = in.read(yw);
            const uint64_t at = uint64_t(y) * columns + x;
            if (rule.fields == Fields::unknown) {
                if (in.overran()) break;
                if (d.unknown.size() < shown_unknown_blocks)
                    d.unknown.push_back({code, file_position()});
                else
                    ++d.more_unknown;
                continue;
            }

            // Read the whole entry first; where it lands is decided after.
            uint32_t len = 0;
            uint64_t step = 1;
            uint8_t values[16] = {};
            uint8_t e[5] = {};
            switch (rule.fields) {
            case Fields::run:
            case Fields::run_values:
                len = in.read(4);
                step = in.read(1) ? columns : 1;
                for (uint32_t k = 0; k <= len && rule.fields == Fields::run_values; ++k)
                    values[k] = uint8_t(in.read(rule.value_bits));
                break;
            case Fields::ghost:
                len = in.read(3);
                step = in.read(1) ? columns : 1;
                e[1] = uint8_t(in.read(8));
                e[3] = uint8_t(in.read(3));
                e[2] = uint8_t(in.read(8));
                e[4] = uint8_t(in.read(8));
                break;
            case Fields::telepad:
                e[1] = uint8_t(in.read(8));
                e[2] = uint8_t(in.read(8));
                e[4] = uint8_t(in.read(1));
                e[3] = uint8_t(in.read(8));
                break;
            case Fields::position:
            case Fields::unknown: break;
            }
            if (in.overran()) break;
            if (!keep) continue;

            for (uint32_t k = 0; k <= len; ++k) {
                const uint64_t index = at + k * step;
                if (index >= squares) continue;  // a run reaching out of the grid
                uint8_t* sq = &d.grid[index * block_entry_size];
                sq[0] = type_byte;
                if (rule.fields == Fields::run_values) sq[1] = values[k];
                if (rule.fields == Fields::ghost || rule.fields == Fields::telepad)
                    for (int i = 1; i < 5; ++i) sq[i] = e[i];
            }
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

EncodedLayout encode_block_grid(std::vector<uint8_t> g, uint8_t width, uint8_t height) {
    EncodedLayout r;
    const uint32_t columns = uint32_t(width) * squares_per_screen_row;
    const uint32_t rows = uint32_t(height) * rows_per_screen;
    const uint64_t squares = uint64_t(columns) * rows;
    const uint64_t total = g.size() / block_entry_size;  // with the guard row
    const uint8_t xw = block_x_width(columns), yw = block_y_width(rows);
    const uint32_t list_end = (1u << xw) - 1;

    if (total < squares + columns) {
        r.problem = "block grid of " + std::to_string(total) + " squares, " + std::to_string(squares + columns) +
                    " expected";
        return r;
    }
    // The widest coordinates: 10 bits of X, one value of which ends a list, and 9 bits of Y.
    if (columns > 0 && rows > 0 && (columns - 1 >= list_end || rows - 1 >= (1u << yw))) {
        r.problem = "map of " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " squares is too large for block coordinates";
        return r;
    }

    auto byte0 = [&](uint64_t s) -> uint8_t& { return g[s * block_entry_size]; };
    auto data = [&](uint64_t s, int i) -> uint8_t { return g[s * block_entry_size + uint64_t(i)]; };

    BitWriter out;
    out.put(block_layout_mark, 8);
    out.put(xw, 4);
    out.put(yw, 4);

    // Each type, then its hidden variant; hidden collision blocks have no code.
    std::vector<uint8_t> order;
    for (uint8_t t = 0; t <= last_block_type; ++t) {
        order.push_back(uint8_t(t + 1));
        if (t != last_block_type) order.push_back(uint8_t(t + 1 + block_hidden));
    }

    for (uint8_t v : order) {
        const uint8_t type = uint8_t((v & block_type_mask) - 1);
        const TypeRule rule = type_rules[type];
        // Counts the squares equal to v along one direction; a lower type (or
        // empty or used square), or for a hidden v the same type shown, ends it.
        auto scan = [&](uint64_t s, uint64_t step, uint32_t& end) {
            uint32_t count = 0;
            end = 0;
            for (uint32_t u = 1; u < rule.longest_run; ++u) {
                uint64_t q = s + u * step;
                if (q >= total) break;
                uint8_t b = byte0(q);
                if ((b & block_type_mask) < (v & block_type_mask)) break;
                if ((v & block_hidden) && (b & block_type_mask) == (v & block_type_mask) && !(b & block_hidden)) break;
                if (b == v) {
                    ++count;
                    end = u;
                }
            }
            return count;
        };

        bool written = false;
        for (uint64_t s = 0; s < squares; ++s) {
            if (byte0(s) != v) continue;
            if (!written) {
                out.put(uint8_t(v - 1), 6);
                written = true;
            }
            out.put(uint32_t(s % columns), xw);
            out.put(uint32_t(s / columns), yw);
            if (rule.fields == Fields::telepad) {
                out.put(data(s, 1), 8);
                out.put(data(s, 2), 8);
                out.put(data(s, 4) & 1u, 1);
                out.put(data(s, 3), 8);
                continue;
            }
            if (rule.longest_run == 0 || rule.fields == Fields::position) continue;

            uint32_t h = 0, w = 0;
            uint32_t across = scan(s, 1, h);
            uint32_t down_count = scan(s, columns, w);
            const bool down = down_count > across;
            const uint64_t step = down ? columns : 1;
            uint32_t end = down ? w : h;
            if (rule.fields == Fields::ghost) {
                // All squares of a ghost run share one set of times.
                for (uint32_t k = 1; k <= end; ++k) {
                    bool same = true;
                    for (int i = 1; i < 5; ++i) same = same && data(s + k * step, i) == data(s, i);
                    if (!same) {
                        end = k - 1;
                        break;
                    }
                }
                out.put(end, 3);
                out.put(down ? 1 : 0, 1);
                out.put(data(s, 1), 8);
                out.put(data(s, 3) & 7u, 3);
                out.put(data(s, 2), 8);
                out.put(data(s, 4), 8);
            } else {
                out.put(end, 4);
                out.put(down ? 1 : 0, 1);
                if (rule.fields == Fields::run_values) {
                    for (uint32_t k = 0; k <= end; ++k)
                        out.put(data(s + k * step, 1) & ((1u << rule.value_bits) - 1), rule.value_bits);
                }
            }
            if (down) {
                for (uint32_t k = 1; k <= end; ++k)
                    if (byte0(s + k * step) == v) byte0(s + k * step) = 0;
            } else {
                s += end;
            }
        }
        if (written) out.put(list_end, xw);
    }
    out.put(block_list_end_code, 6);
    r.bytes = out.take();
    if (r.bytes.size() > max_block_layout_bytes) {
        r.problem = "block layout of " + std::to_string(r.bytes.size()) + " bytes exceeds the game's limit of " +
                    std::to_string(max_block_layout_bytes) + " bytes";
        r.bytes.clear();
    }
    return r;
}

EncodedLayout encode_block_layout(const std::vector<uint8_t>& squares, uint8_t width, uint8_t height) {
    const uint32_t columns = uint32_t(width) * squares_per_screen_row;
    return encode_block_grid(prepare_encoder_grid(squares, columns), width, height);
}
