// The sample image's bookkeeping: every byte written is claimed first, so an
// overlap between two pieces of data is caught when the image is built.
#include <cstdio>

#include "tools/sample_rom.h"

namespace {

// The second address is exclusive: a span at 0x100 of size 0x20 prints as 0x000100-0x000120.
std::string hex_span(uint32_t at, uint32_t size) {
    char s[40];
    std::snprintf(s, sizeof s, "0x%06X-0x%06X", unsigned(at), unsigned(at + size));
    return s;
}

}  // namespace

// Regions are half-open, so two that merely touch do not overlap.
bool SampleImage::overlaps(uint32_t at, uint32_t size) const {
    for (const Region& r : used)
        if (at < r.start + r.size && r.start < at + size) return true;
    return false;
}

// An overlap is reported but still claimed, so building goes on and later clashes show up too. A
// span past the end is reported and not claimed. The sum is widened to 64 bits so that a large
// address cannot wrap round and pass the test.
void SampleImage::reserve(uint32_t at, uint32_t size, const std::string& what) {
    if (size == 0) return;
    if (uint64_t(at) + size > bytes.size()) {
        problems.push_back(what + " at " + hex_span(at, size) + " lies past the end of the image");
        return;
    }
    for (const Region& r : used)
        if (at < r.start + r.size && r.start < at + size)
            problems.push_back(what + " at " + hex_span(at, size) + " overlaps " + r.what + " at " +
                               hex_span(r.start, r.size));
    used.push_back({at, size, what});
}

// Data is written even when reserve reported a problem; the loop's second bound cuts it off at the
// end of the image.
void SampleImage::put(uint32_t at, const Bytes& data, const std::string& what) {
    reserve(at, uint32_t(data.size()), what);
    for (size_t i = 0; i < data.size() && at + i < bytes.size(); ++i) bytes[at + i] = data[i];
}

void SampleImage::put_word(uint32_t at, uint16_t v, const std::string& what) {
    Bytes b;
    append_be16(b, v);
    put(at, b, what);
}

void SampleImage::put_pointer(uint32_t at, uint32_t v, const std::string& what) {
    Bytes b;
    append_be32(b, v);
    put(at, b, what);
}

// Claims nothing, so it suits bytes already claimed by reserve, put or place. at() throws if the
// address is outside the image.
void SampleImage::poke_word(uint32_t at, uint16_t v) {
    bytes.at(at) = uint8_t(v >> 8);
    bytes.at(at + 1) = uint8_t(v);
}

void SampleImage::poke_pointer(uint32_t at, uint32_t v) {
    poke_word(at, uint16_t(v >> 16));
    poke_word(at + 2, uint16_t(v));
}

// First fit from zone.next, at even addresses. Returns 0 and leaves the zone as it was when
// nothing fits.
uint32_t SampleImage::place(Zone& zone, const Bytes& data, const std::string& what) {
    uint32_t size = uint32_t(data.size());
    uint32_t at = (zone.next + 1) & ~1u;
    bool moved = true;
    // The claimed regions are not sorted, so a jump past one may land in another already checked;
    // the scan repeats until a whole pass moves nothing. A region at 0x100 of size 0x21 pushes the
    // address to 0x122.
    while (moved) {
        moved = false;
        for (const Region& r : used) {
            if (size > 0 ? (at < r.start + r.size && r.start < at + size) : (at >= r.start && at < r.start + r.size)) {
                at = (r.start + r.size + 1) & ~1u;
                moved = true;
            }
        }
    }
    if (at + size > zone.end) {
        problems.push_back("no room left for " + what + " (" + std::to_string(size) + " bytes)");
        return 0;
    }
    put(at, data, what);
    zone.next = at + size;
    return at;
}

// Packs two pixels to a byte, the left one in the high half: values 5 and 8 give 0x58.
std::array<uint8_t, 32> cut_pattern(const Picture& p, int x0, int y0) {
    std::array<uint8_t, 32> out{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2)
            out[size_t(y * 4 + x / 2)] = uint8_t((p.at(x0 + x, y0 + y) << 4) | (p.at(x0 + x + 1, y0 + y) & 0x0F));
    return out;
}

// Goes down each 8-pixel column before the next, so a 40 x 32 picture gives five runs of 128
// bytes.
Bytes picture_columns(const Picture& p) {
    Bytes out;
    for (int c = 0; c < p.width / 8; ++c)
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < 8; x += 2)
                out.push_back(uint8_t((p.at(c * 8 + x, y) << 4) | (p.at(c * 8 + x + 1, y) & 0x0F)));
    return out;
}
