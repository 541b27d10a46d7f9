/*
 * Moves bits one at a time between integers and bytes, highest first, so read returns what put
 * wrote with the same widths.
 */
#include "formats/bits.h"

uint32_t BitReader::read(unsigned n) {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i, ++bit_) {
        const uint64_t at = start_ + bit_ / 8;
        uint8_t byte = 0;
        if (at < data_.size()) {
            byte = data_[size_t(at)];
        } else if (!overran_) {
            overran_ = true;
            first_missing_ = at;
        }
        v = (v << 1) | ((byte >> (7 - bit_ % 8)) & 1u);
    }
    return v;
}

void BitWriter::put(uint32_t value, unsigned n) {
    for (unsigned i = n; i-- > 0;) {
        // Every eighth bit starts a zero byte: put(5, 3) on an empty writer leaves 0xA0.
        if (bits_ % 8 == 0) bytes_.push_back(0);
        if ((value >> i) & 1u) bytes_.back() = uint8_t(bytes_.back() | (0x80u >> (bits_ % 8)));
        ++bits_;
    }
}
