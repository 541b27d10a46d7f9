#include "rom/compression.h"

#include "formats/bits.h"
#include "formats/bytes.h"
#include "rom/rom_reader.h"

namespace {

// The output stream of one decode: what the stream held before it, then
// this stream's bytes, at most max_stream_size in all.
struct Output {
    const Bytes& before;
    Bytes& out;
    bool cut_short = false;

    size_t end() const { return before.size() + out.size(); }
    void put(uint8_t b) {
        if (end() >= max_stream_size) {
            cut_short = true;
            return;
        }
        out.push_back(b);
    }
    // The byte at a position of the whole stream.
    uint8_t at(size_t i) const { return i < before.size() ? before[i] : out[i - before.size()]; }

    // Appends count bytes copied from distance back, one at a time so that a
    // copy may overlap what it produces. A source before the start of the
    // stream reads as 0. Returns the number of bytes the copy counts for.
    uint32_t copy_back(uint32_t distance, uint32_t count) {
        if (distance == 0) {
            // A zero distance appends one byte fewer, all zero.
            const uint32_t zeros = count ? count - 1 : 0;
            for (uint32_t i = 0; i < zeros; ++i) put(0);
            return zeros;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = end();
            put(distance <= e ? at(e - distance) : 0);
        }
        return count;
    }
};

}  // namespace

Decompressed decompress(const Bytes& rom, uint32_t offset, uint32_t target, const Bytes& before) {
    Decompressed d;
    RomReader data_reader(rom);
    Output out{before, d.bytes};
    const uint32_t flag_size = data_reader.word(offset);
    const uint32_t data_start = offset + 2 + flag_size;
    BitReader flags(rom, uint64_t(offset) + 2);
    uint32_t data = data_start;
    uint64_t latest = uint64_t(offset) + 2;
    uint32_t count = 0;
    const uint32_t limit = target ? target : 0xFFFF;

    // The end rule looks at the byte where the previous code began, so one
    // more code is read after a code that started in the last flag byte.
    while (count < limit && latest < data_start) {
        latest = flags.byte_offset();
        if (flags.read(1)) {
            out.put(data_reader.byte(data++));
            count += 1;
        } else if (flags.read(1) == 0) {
            const uint32_t length = flags.read(1) + 2;
            const uint32_t distance = data_reader.byte(data++);
            count += out.copy_back(distance, length);
        } else {
            const uint32_t high = flags.read(3);
            const uint32_t size = flags.read(2);
            const uint32_t distance = (high << 8) | data_reader.byte(data++);
            const uint32_t length = size == 3 ? data_reader.byte(data++) : size + 3;
            count += out.copy_back(distance, length);
        }
        if (out.cut_short) break;
    }
    // Without a target the limit stops the output, not the stream: when the
    // end rule would still read a code, the stream goes on past the limit.
    if (!target && count >= limit && latest < data_start) out.cut_short = true;
    if (target) {
        while (count < target && !out.cut_short) {
            out.put(0);
            ++count;
        }
    }
    d.cut_short = out.cut_short;
    d.size = target ? target : count;
    d.consumed = data - offset;
    d.past_end = data_reader.past_end;
    if (flags.overran() && (!d.past_end || flags.first_missing() < *d.past_end))
        d.past_end = uint32_t(flags.first_missing());
    return d;
}
