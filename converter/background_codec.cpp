#include "converter/background_codec.h"

namespace {

void put_word(ByteBuffer& out, uint16_t w) {
    out.put(uint8_t(w >> 8));
    out.put(uint8_t(w));
}

// A damaged list has no end word in the ROM; past the ROM's end every read
// yields 0, so the walk stops there instead of running on for ever. A full
// stream stops it too: nothing more can be kept.
bool list_can_go_on(const Run& run, uint32_t at) {
    return uint64_t(at) + background_piece_size <= run.rom.bytes.size() && !run.buf.overflowed;
}

}  // namespace

void decode_background_layout(Run& run, uint32_t offset, uint8_t map_theme) {
    switch (background_form(map_theme)) {
    case BackgroundForm::none: return;
    case BackgroundForm::block: run.rom.copy_into(run.buf, offset, background_block_form_size); return;
    case BackgroundForm::list: break;
    }
    uint16_t origin_x = 0, origin_y = 0;
    uint32_t at = offset;
    uint16_t w = run.rom.read_word(at);
    if (w == background_list_header) {
        origin_x = run.rom.read_word(at + 2);
        origin_y = run.rom.read_word(at + 4);
        at = run.rom.read_pointer(at + 6);
        w = run.rom.read_word(at);
    }
    while (w != background_list_end && list_can_go_on(run, at)) {
        put_word(run.buf, w);
        put_word(run.buf, uint16_t(run.rom.read_word(at + 2) - origin_x));
        put_word(run.buf, uint16_t(run.rom.read_word(at + 4) - origin_y));
        at += background_piece_size;
        w = run.rom.read_word(at);
    }
    put_word(run.buf, background_list_end);
}

EncodedLayout encode_background_layout(const std::vector<uint8_t>& section, uint8_t map_theme) {
    EncodedLayout r;
    switch (background_form(map_theme)) {
    case BackgroundForm::none: return r;
    case BackgroundForm::block:
        if (section.size() < background_block_form_size) {
            r.problem = "background block of " + std::to_string(section.size()) + " bytes, " +
                        std::to_string(background_block_form_size) + " expected";
            return r;
        }
        r.bytes.assign(section.begin(), section.begin() + background_block_form_size);
        return r;
    case BackgroundForm::list: break;
    }
    // A list without its end stops at the section's end, so it never takes
    // in the enemy section behind it; a torn last piece is dropped.
    for (size_t at = 0; at + background_piece_size <= section.size(); at += background_piece_size) {
        if (section[at] == 0xFF && section[at + 1] == 0xFF) break;
        r.bytes.insert(r.bytes.end(), section.begin() + long(at), section.begin() + long(at + background_piece_size));
    }
    r.bytes.push_back(0xFF);
    r.bytes.push_back(0xFF);
    return r;
}
