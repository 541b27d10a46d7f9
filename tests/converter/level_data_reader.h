#pragma once
// A test-side reader of the game's stored layouts, written apart from the
// converter's codecs so that the tests of the sample cartridge and of the
// import do not check the converter's encoders with its own decoders: the
// compressed stream of the tile layouts and the bit stream of the block
// layouts, read straight from the ROM bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace level_data_reader {

using Bytes = std::vector<uint8_t>;

inline uint8_t byte_at(const Bytes& rom, uint64_t at) { return at < rom.size() ? rom[size_t(at)] : 0; }

// Bits from the ROM, most significant bit of each byte first.
struct Bits {
    const Bytes& rom;
    uint64_t start;
    uint64_t bit = 0;
    uint32_t read(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = v << 1 | ((byte_at(rom, start + bit / 8) >> (7 - bit % 8)) & 1u);
        return v;
    }
};

// ---- compressed streams ----

struct Inflated {
    Bytes out;              // exactly the target size
    uint32_t length = 0;    // bytes of the stream, its end-of-stream code included
    bool ended = false;     // the code after the last real one is the end-of-stream code
};

// Decodes the stream at `at` up to `target` bytes, then reads one more code,
// which a stream made by the compressor has as its end-of-stream code.
inline Inflated inflate(const Bytes& rom, uint32_t at, size_t target) {
    Inflated r;
    const uint32_t flags = uint32_t(byte_at(rom, at) << 8 | byte_at(rom, at + 1));
    const uint64_t data_start = uint64_t(at) + 2 + flags;
    Bits code{rom, uint64_t(at) + 2};
    uint64_t data = data_start;
    auto copy = [&r](uint32_t distance, uint32_t count) {
        if (distance == 0) {
            for (uint32_t i = 1; i < count; ++i) r.out.push_back(0);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            r.out.push_back(distance > r.out.size() ? 0 : r.out[r.out.size() - distance]);
    };
    // Returns false on the end-of-stream code.
    auto one_code = [&]() {
        if (code.read(1)) {
            r.out.push_back(byte_at(rom, data++));
            return true;
        }
        if (code.read(1) == 0) {
            uint32_t count = code.read(1) + 2;
            copy(byte_at(rom, data++), count);
            return true;
        }
        uint32_t high = code.read(3), size = code.read(2);
        uint32_t distance = high << 8 | byte_at(rom, data++);
        if (size < 3) {
            copy(distance, size + 3);
            return true;
        }
        uint32_t count = byte_at(rom, data++);
        if (distance == 0 && count == 0) return false;
        copy(distance, count);
        return true;
    };
    // The decoder's end rule looks at the flag byte where the latest code began.
    uint64_t latest = uint64_t(at) + 2;
    while (r.out.size() < target && latest < data_start) {
        latest = uint64_t(at) + 2 + code.bit / 8;
        if (!one_code()) break;
    }
    r.out.resize(target, 0);
    r.ended = !one_code();
    r.length = uint32_t(data - at);
    return r;
}

// ---- block layouts ----

struct BlockEntry {
    uint8_t code;            // 6-bit type code: bit 5 hidden, bits 4-0 the block type
    uint32_t x, y;
    uint32_t end_bit;        // bits of the stream read once X and Y are read
    uint32_t length = 1;     // squares of the run
    bool down = false;
    uint8_t d[4] = {};       // shared data of ghost blocks and telepads
    std::vector<uint8_t> values;  // one d1 per square (prize, vanishing, drill, collision)
    bool unknown = false;    // a type that carries no fields and sets no square
};

struct BlockStream {
    uint32_t at = 0;
    int x_width = 0, y_width = 0;
    std::vector<BlockEntry> entries;
    uint32_t length = 0;     // bytes, with the two in front and the padding bits
};

inline BlockStream read_blocks(const Bytes& rom, uint32_t at) {
    BlockStream s;
    s.at = at;
    s.x_width = byte_at(rom, at + 1) >> 4;
    s.y_width = byte_at(rom, at + 1) & 0x0F;
    const uint32_t list_end = (1u << s.x_width) - 1;
    Bits in{rom, uint64_t(at) + 2};
    for (;;) {
        uint8_t code = uint8_t(in.read(6));
        if (code == 63 || in.bit > 8 * uint64_t(rom.size())) break;
        int type = code & 0x1F;
        for (;;) {
            uint32_t x = in.read(s.x_width);
            if (x == list_end || in.bit > 8 * uint64_t(rom.size())) break;
            BlockEntry e;
            e.code = code;
            e.x = x;
            e.y = in.read(s.y_width);
            e.end_bit = uint32_t(in.bit);
            switch (type) {
            case 0: case 2: case 5: case 6: case 7: case 9:
                e.length = in.read(4) + 1;
                e.down = in.read(1);
                break;
            case 1: case 10: case 12: case 16: {
                e.length = in.read(4) + 1;
                e.down = in.read(1);
                int bits = type == 1 ? 5 : type == 16 ? 3 : 4;
                for (uint32_t k = 0; k < e.length; ++k) e.values.push_back(uint8_t(in.read(bits)));
                break;
            }
            case 3:
                e.length = in.read(3) + 1;
                e.down = in.read(1);
                e.d[0] = uint8_t(in.read(8));
                e.d[2] = uint8_t(in.read(3));
                e.d[1] = uint8_t(in.read(8));
                e.d[3] = uint8_t(in.read(8));
                break;
            case 4:
                e.d[0] = uint8_t(in.read(8));
                e.d[1] = uint8_t(in.read(8));
                e.d[3] = uint8_t(in.read(1));
                e.d[2] = uint8_t(in.read(8));
                break;
            case 11: break;
            default: e.unknown = true; e.length = 0; break;
            }
            s.entries.push_back(e);
        }
    }
    s.length = uint32_t(2 + (in.bit + 7) / 8);
    return s;
}

// The map file's grid of 5-byte squares that the stream describes.
inline Bytes block_grid(const BlockStream& s, int width, int height) {
    const uint64_t columns = uint64_t(width) * 20, squares = columns * uint64_t(height) * 14;
    Bytes grid(size_t(squares * 5), 0);
    for (const BlockEntry& e : s.entries)
        for (uint32_t k = 0; k < e.length; ++k) {
            uint64_t square = e.y * columns + e.x + k * (e.down ? columns : 1);
            if (square >= squares) continue;
            uint8_t* sq = &grid[size_t(square * 5)];
            sq[0] = uint8_t(0x80 | e.code);
            if (!e.values.empty()) sq[1] = e.values[k];
            if ((e.code & 0x1F) == 3 || (e.code & 0x1F) == 4)
                for (int i = 0; i < 4; ++i) sq[1 + i] = e.d[i];
        }
    return grid;
}

}  // namespace level_data_reader
