#include "converter/compression.h"

#include <cstdio>
#include <string>

#include "converter/actions.h"
#include "formats/bytes.h"

namespace {

// Reads code bits from the flag area: a byte cursor and a bit index 0-7. A
// code may run on into the next byte, which is read only when it is needed.
struct FlagReader {
    Rom& rom;
    uint32_t byte;
    int bit = 0;
    int taken = 0;

    int next() {
        int at = bit + taken++;
        uint8_t b = rom.read_byte(byte + uint32_t(at >> 3));
        return (b >> (7 - (at & 7))) & 1;
    }
    int bits(int count) {
        int v = 0;
        for (int i = 0; i < count; ++i) v = (v << 1) | next();
        return v;
    }
    // Ends a code: moves the cursor past the bits it used.
    void finish_code() {
        bit += taken;
        taken = 0;
        while (bit > 7) {
            bit -= 8;
            ++byte;
        }
    }
};

// Appends count bytes copied from distance back in the stream, one at a time
// so that a copy may overlap what it produces. A source before the start of
// the stream reads as 0.
uint32_t copy_back(ByteBuffer& buf, uint32_t distance, uint32_t count) {
    if (distance == 0) {
        // A zero distance appends one byte fewer, all zero.
        uint32_t zeros = count ? count - 1 : 0;
        for (uint32_t i = 0; i < zeros; ++i) buf.put(0);
        return zeros;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t end = buf.position;
        uint8_t b = 0;
        if (distance <= end) {
            buf.seek(int16_t(end - distance), 0);
            b = buf.get();
            buf.seek(int16_t(end), 0);
        }
        buf.put(b);
    }
    return count;
}

}  // namespace

uint32_t decompress(Run& run, uint32_t offset, uint32_t target) {
    Rom& rom = run.rom;
    ByteBuffer& buf = run.buf;
    uint32_t flag_size = rom.read_word(offset);
    uint32_t data_start = offset + 2 + flag_size;
    FlagReader flags{rom, offset + 2};
    uint32_t data = data_start;
    uint32_t latest = offset + 2;
    uint32_t count = 0;
    uint32_t limit = target ? target : 0xFFFF;
    bool overflowed_before = buf.overflowed;

    // The end rule looks at the byte where the previous code began, so one
    // more code is read after a code that started in the last flag byte.
    while (count < limit && latest < data_start) {
        latest = flags.byte;
        if (flags.next()) {
            buf.put(rom.read_byte(data++));
            count += 1;
        } else if (flags.next() == 0) {
            uint32_t length = uint32_t(flags.next()) + 2;
            uint32_t distance = rom.read_byte(data++);
            count += copy_back(buf, distance, length);
        } else {
            uint32_t high = uint32_t(flags.bits(3));
            uint32_t size = uint32_t(flags.bits(2));
            uint32_t distance = (high << 8) | rom.read_byte(data++);
            uint32_t length = size == 3 ? rom.read_byte(data++) : size + 3;
            count += copy_back(buf, distance, length);
        }
        flags.finish_code();
        if (buf.overflowed) break;
    }
    if (target) {
        while (count < target && !buf.overflowed) {
            buf.put(0);
            ++count;
        }
    }
    if (buf.overflowed && !overflowed_before)
        run.con.error("the data at 0x%X does not fit in 65535 bytes; its output is cut short", offset);

    uint32_t size = target ? target : count;
    uint32_t compressed = data - offset;
    run.con.print("  COMPRESSED DATA SIZE:   %i bytes\n", int(compressed));
    run.con.print("  DECOMPRESSED DATA SIZE: %i bytes\n", int(size));
    run.con.print("  RATIO:                  %3.01f %c\n", double(size) / double(compressed) * 100.0, '%');
    run.con.print("\n");
    return size;
}

bool refuse_output_past_rom_end(Run& run, const char* during, const std::string& name) {
    // A file decoded from zeros past the end would pass off made-up data as
    // the ROM's, and would replace a good file of the same name.
    if (!run.rom.read_past_end) return false;
    run.con.error("the ROM (%u bytes) ends before offset 0x%X, read by the %s; \"%s\" is not written",
                  unsigned(run.rom.bytes.size()), run.rom.first_bad_offset, during, name.c_str());
    run.rom.read_past_end = false;
    return true;
}

void decompress_dump(Run& run, uint32_t address) {
    run.buf.reset();
    char name[32];
    std::snprintf(name, sizeof name, "0x%X.dat", address);
    run.con.print("\nWriting data as \"%s\"...\n\n", name);
    uint32_t size = decompress(run, address, 0);
    if (refuse_output_past_rom_end(run, "decompression", name)) return;
    if (size > run.buf.size) size = run.buf.size;
    Bytes out(run.buf.data.begin(), run.buf.data.begin() + size);
    if (!write_file_atomic(name, out)) run.con.error("cannot create file \"%s\"", name);
}
