/*
 * Builds the 256 colours the map is drawn with, in layers: the default palette first, then the
 * theme colours with their inverted twins, then black and the resource colours. Theme and resource
 * colours come as Mega Drive words and are reduced to components of 0 to 63. build_palette reads
 * graphics.theme and graphics.resource, so both must be loaded before it runs.
 * palette_entry_is_set repeats the same layout as a test, so a change to the slots or the fixed
 * positions has to hold for both.
 */
#include "editor/core/model/palette.h"

namespace {

// Allegro's default_palette, which its 8-bit graphics mode installs; the
// editor sets only some entries over it, so the rest show these colours.
constexpr Rgb DEFAULT_PALETTE[256] = {
    {0,0,0},{0,0,42},{0,42,0},{0,42,42},{42,0,0},{42,0,42},{42,21,0},{42,42,42},
    {21,21,21},{21,21,63},{21,63,21},{21,63,63},{63,21,21},{63,21,63},{63,63,21},{63,63,63},
    {0,0,0},{5,5,5},{8,8,8},{11,11,11},{14,14,14},{17,17,17},{20,20,20},{24,24,24},
    {28,28,28},{32,32,32},{36,36,36},{40,40,40},{45,45,45},{50,50,50},{56,56,56},{63,63,63},
    {0,0,63},{16,0,63},{31,0,63},{47,0,63},{63,0,63},{63,0,47},{63,0,31},{63,0,16},
    {63,0,0},{63,16,0},{63,31,0},{63,47,0},{63,63,0},{47,63,0},{31,63,0},{16,63,0},
    {0,63,0},{0,63,16},{0,63,31},{0,63,47},{0,63,63},{0,47,63},{0,31,63},{0,16,63},
    {31,31,63},{39,31,63},{47,31,63},{55,31,63},{63,31,63},{63,31,55},{63,31,47},{63,31,39},
    {63,31,31},{63,39,31},{63,47,31},{63,55,31},{63,63,31},{55,63,31},{47,63,31},{39,63,31},
    {31,63,31},{31,63,39},{31,63,47},{31,63,55},{31,63,63},{31,55,63},{31,47,63},{31,39,63},
    {45,45,63},{49,45,63},{54,45,63},{58,45,63},{63,45,63},{63,45,58},{63,45,54},{63,45,49},
    {63,45,45},{63,49,45},{63,54,45},{63,58,45},{63,63,45},{58,63,45},{54,63,45},{49,63,45},
    {45,63,45},{45,63,49},{45,63,54},{45,63,58},{45,63,63},{45,58,63},{45,54,63},{45,49,63},
    {0,0,28},{7,0,28},{14,0,28},{21,0,28},{28,0,28},{28,0,21},{28,0,14},{28,0,7},
    {28,0,0},{28,7,0},{28,14,0},{28,21,0},{28,28,0},{21,28,0},{14,28,0},{7,28,0},
    {0,28,0},{0,28,7},{0,28,14},{0,28,21},{0,28,28},{0,21,28},{0,14,28},{0,7,28},
    {14,14,28},{17,14,28},{21,14,28},{24,14,28},{28,14,28},{28,14,24},{28,14,21},{28,14,17},
    {28,14,14},{28,17,14},{28,21,14},{28,24,14},{28,28,14},{24,28,14},{21,28,14},{17,28,14},
    {14,28,14},{14,28,17},{14,28,21},{14,28,24},{14,28,28},{14,24,28},{14,21,28},{14,17,28},
    {20,20,28},{22,20,28},{24,20,28},{26,20,28},{28,20,28},{28,20,26},{28,20,24},{28,20,22},
    {28,20,20},{28,22,20},{28,24,20},{28,26,20},{28,28,20},{26,28,20},{24,28,20},{22,28,20},
    {20,28,20},{20,28,22},{20,28,24},{20,28,26},{20,28,28},{20,26,28},{20,24,28},{20,22,28},
    {0,0,16},{4,0,16},{8,0,16},{12,0,16},{16,0,16},{16,0,12},{16,0,8},{16,0,4},
    {16,0,0},{16,4,0},{16,8,0},{16,12,0},{16,16,0},{12,16,0},{8,16,0},{4,16,0},
    {0,16,0},{0,16,4},{0,16,8},{0,16,12},{0,16,16},{0,12,16},{0,8,16},{0,4,16},
    {8,8,16},{10,8,16},{12,8,16},{14,8,16},{16,8,16},{16,8,14},{16,8,12},{16,8,10},
    {16,8,8},{16,10,8},{16,12,8},{16,14,8},{16,16,8},{14,16,8},{12,16,8},{10,16,8},
    {8,16,8},{8,16,10},{8,16,12},{8,16,14},{8,16,16},{8,14,16},{8,12,16},{8,10,16},
    {11,11,16},{12,11,16},{13,11,16},{15,11,16},{16,11,16},{16,11,15},{16,11,13},{16,11,12},
    {16,11,11},{16,12,11},{16,13,11},{16,15,11},{16,16,11},{15,16,11},{13,16,11},{12,16,11},
    {11,16,11},{11,16,12},{11,16,13},{11,16,15},{11,16,16},{11,15,16},{11,13,16},{11,12,16},
    {0,0,0},{0,0,0},{0,0,0},{0,0,0},{0,0,0},{0,0,0},{0,0,0},{63,63,63},
};

// Where each theme colour goes in the palette; its inverted twin goes 64 entries
// further on. Theme colour 15, the background, fills several entries.
struct ThemeSlot {
    // Palette entry for the colour itself. It has to stay below 64, so that the twin at index + 64
    // stays below BLACK_INDEX; the highest, 48, puts its twin at 112.
    uint8_t index;
    // Index into Graphics::theme_colours and inverted_theme_colours.
    uint8_t colour;
};
// Entry 26 is left out on purpose of the layout: it and its twin, 90, keep their default colours.
constexpr ThemeSlot THEME_SLOTS[] = {
    {0, 15},   {1, 0},    {2, 1},    {3, 2},    {4, 3},    {5, 4},    {6, 5},  {7, 6},  {8, 7},
    {9, 8},    {10, 9},   {11, 10},  {12, 11},  {13, 12},  {14, 13},  {15, 14}, {16, 15}, {32, 15},
    {48, 15},  {24, 16},  {25, 17},  {27, 18},  {28, 19},  {29, 20},  {30, 21}, {31, 22},
};

constexpr uint8_t BLACK_INDEX = 128;
constexpr uint8_t RESOURCE_PALETTE1_AT = 129;
// Lies between the two resource ranges, so the first range must end at 143 or before, or this
// entry overwrites its last colour.
constexpr uint8_t THEME_BACKGROUND_COPY = 144;
constexpr uint8_t RESOURCE_PALETTE2_AT = 145;

}  // namespace

// Each channel has three bits, giving 0 to 56 in steps of 8. Red and blue sit one bit up, so their
// masked value is already doubled and takes a factor of 4; green is shifted down to 0 to 7 and
// takes 8. The word 0x0E42 gives red 8, green 16, blue 56.
Rgb convert_colour(uint8_t hi, uint8_t lo) {
    Rgb c;
    c.r = uint8_t((lo & 0x0E) * 4);
    c.g = uint8_t((lo >> 5) * 8);
    c.b = uint8_t((hi & 0x0E) * 4);
    return c;
}

Rgb convert_colour_word(uint16_t word) { return convert_colour(uint8_t(word >> 8), uint8_t(word & 0xFF)); }

// Expects components of at most 63; a larger one would wrap round in the uint8_t. Full blue from a
// colour word, 56, becomes 7.
Rgb invert_colour(Rgb c) { return Rgb{uint8_t(63 - c.r), uint8_t(63 - c.g), uint8_t(63 - c.b)}; }

// The table is copied once, on the first call, and later calls return a reference to the same
// palette.
const Palette& default_palette() {
    static const Palette p = [] {
        Palette q{};
        for (int i = 0; i < 256; ++i) q[size_t(i)] = DEFAULT_PALETTE[i];
        return q;
    }();
    return p;
}

// Index 80 is set, being the twin of slot 16, while 26 is not. From BLACK_INDEX on the entries are
// consecutive up to the end of the second resource range, so one range test covers them.
bool palette_entry_is_set(int index) {
    for (const ThemeSlot& s : THEME_SLOTS)
        if (index == s.index || index == s.index + 64) return true;
    return index >= BLACK_INDEX && index < RESOURCE_PALETTE2_AT + int(resource_palette2_count);
}

void build_palette(Graphics& graphics) {
    // Converted before the slots are filled, because the loop over THEME_SLOTS and the background
    // copy read these arrays.
    for (size_t i = 0; i < theme_colour_count; ++i) {
        const uint16_t word = graphics.theme.colours[i];
        graphics.theme_colours[i] = convert_colour(uint8_t(word >> 8), uint8_t(word));
        graphics.inverted_theme_colours[i] = invert_colour(graphics.theme_colours[i]);
    }
    Palette& p = graphics.palette;
    // Must come before the other writes to p, since it replaces all 256 entries.
    p = default_palette();
    for (const ThemeSlot& s : THEME_SLOTS) {
        p[s.index] = graphics.theme_colours[s.colour];
        p[size_t(s.index) + 64] = graphics.inverted_theme_colours[s.colour];
    }
    // The default colour here is a dark blue, {14,14,28}, so black has to be written explicitly.
    p[BLACK_INDEX] = Rgb{0, 0, 0};
    for (size_t i = 0; i < resource_palette1_count; ++i)
        p[size_t(RESOURCE_PALETTE1_AT) + i] = convert_colour_word(graphics.resource.palette1[i]);
    // Theme colour 15 also fills entries 0, 16, 32 and 48 through the slots; this copy has no
    // inverted twin.
    p[THEME_BACKGROUND_COPY] = graphics.theme_colours[15];
    for (size_t i = 0; i < resource_palette2_count; ++i)
        p[size_t(RESOURCE_PALETTE2_AT) + i] = convert_colour_word(graphics.resource.palette2[i]);
}
