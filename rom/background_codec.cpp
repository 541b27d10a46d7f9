#include "rom/background_codec.h"

#include "rom/rom_reader.h"

DecodedBackground decode_background_layout(const Bytes& rom, uint32_t offset, uint8_t map_theme, size_t room) {
    DecodedBackground d;
    RomReader in(rom);
    switch (background_form(map_theme)) {
    case BackgroundForm::none: return d;
    case BackgroundForm::block:
        d.section = in.copy(offset, background_block_form_size);
        d.consumed = background_block_form_size;
        d.past_end = in.past_end;
        return d;
    case BackgroundForm::list: break;
    }
    uint16_t origin_x = 0, origin_y = 0;
    uint32_t at = offset;
    uint16_t w = in.word(at);
    if (w == background_list_header) {
        origin_x = in.word(at + 2);
        origin_y = in.word(at + 4);
        at = in.pointer(at + 6);
        w = in.word(at);
    }
    const uint32_t list_start = at;
    // A damaged list has no end word in the ROM; past the ROM's end every
    // read yields 0, so the walk stops there instead of running on for ever.
    // A full stream stops it too: nothing more can be kept. The room always
    // keeps the 2 bytes of the end word.
    const size_t end_word_size = 2;
    while (w != background_list_end && uint64_t(at) + background_piece_size <= rom.size()) {
        if (d.section.size() + background_piece_size + end_word_size > room) {
            d.cut_short = true;
            break;
        }
        append_be16(d.section, w);
        append_be16(d.section, uint16_t(in.word(at + 2) - origin_x));
        append_be16(d.section, uint16_t(in.word(at + 4) - origin_y));
        at += background_piece_size;
        w = in.word(at);
    }
    if (d.section.size() + end_word_size > room) {
        d.cut_short = true;
    } else {
        append_be16(d.section, background_list_end);
    }
    d.consumed = at + 2 - list_start;
    d.past_end = in.past_end;
    return d;
}

Result<Bytes> encode_background_layout(const std::vector<uint8_t>& section, uint8_t map_theme) {
    Bytes r;
    switch (background_form(map_theme)) {
    case BackgroundForm::none: return r;
    case BackgroundForm::block:
        if (section.size() < background_block_form_size) {
            return layout_problem("background block of " + std::to_string(section.size()) + " bytes, " +
                        std::to_string(background_block_form_size) + " expected");
        }
        r.assign(section.begin(), section.begin() + background_block_form_size);
        return r;
    case BackgroundForm::list: break;
    }
    // The game takes a list whose first word is the header mark for a list
    // header (origin and pointer), so a plain list cannot start with it.
    if (section.size() >= background_piece_size && get_be16(section, 0) == background_list_header) {
        return layout_problem("first piece word 0x8000 would be read as a list header");
    }
    // A list without its end stops at the section's end, so it never takes
    // in the enemy section behind it; a torn last piece is dropped.
    for (size_t at = 0; at + background_piece_size <= section.size(); at += background_piece_size) {
        if (section[at] == 0xFF && section[at + 1] == 0xFF) break;
        r.insert(r.end(), section.begin() + long(at), section.begin() + long(at + background_piece_size));
    }
    r.push_back(0xFF);
    r.push_back(0xFF);
    return r;
}
