#pragma once
// The editor's program-wide state: the one map being edited (its header
// values and layouts), the theme and resource data it is drawn with, and the
// view and input state that every frame reads. main() creates one Document
// and passes it by reference; tests make their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One colour as Allegro's PALETTE holds it: components 0 to 63.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
using Palette = std::array<Rgb, 256>;

// Sizes of the loaded data.
constexpr int THEME_COLOUR_COUNT = 23;
constexpr int RESOURCE_PALETTE1_COUNT = 15;
constexpr int RESOURCE_PALETTE2_COUNT = 12;
constexpr int RESOURCE_PATTERN_COUNT = 183;
constexpr int PATTERN_BYTES = 32;
constexpr int FONT_GLYPH_COUNT = 45;
constexpr int END_ART1_BYTES = 128;
constexpr int END_ART2_BYTES = 640;
constexpr int START_ART_BYTES = 384;
constexpr int BLOCK_ENTRY_BYTES = 5;
constexpr int BLOCK_PALETTE_ENTRIES = 14;
constexpr int UNDO_SLOTS = 100;
constexpr int UNDO_WORDS = 6;
constexpr size_t MAX_PATH_CHARS = 255;

// Offsets into the theme data (the theme file kept whole in memory).
constexpr size_t THEME_COLOURS_AT = 4;
constexpr size_t THEME_PATTERNS_AT = 0x32;
constexpr size_t THEME_METATILES_AT = 0x3CB2;
constexpr size_t THEME_ATTRIBUTES_AT = 0x44B2;

// Block type byte bits.
constexpr uint8_t BLOCK_PRESENT = 0x80;
constexpr uint8_t HIDDEN = 0x20;

// Drag anchor value that means "no anchor".
constexpr int16_t NO_ANCHOR = int16_t(-32768);

// Hovered object values.
constexpr int16_t HOVER_NONE = 0;
constexpr int16_t HOVER_START = -1;
constexpr int16_t HOVER_END = -2;

struct Document {
    // ---- File paths ----
    std::string exe_folder;     // argv[0] up to and including its last '/'
    std::string resource_path;  // exe_folder + "tessrin.dat"
    std::string map_path;       // first argument, as given; the save writes here
    std::string theme_path;     // second argument, or exe_folder + "theme" + hex digit + ".zvt"

    // ---- Map header values ----
    uint8_t format_flag = 0;      // file byte 4; bit 7 set = current form
    uint8_t version = 0;          // file byte 5 of the current form
    uint8_t width = 0;            // screens
    uint8_t height = 0;           // screens (bits 5-0 of the height byte)
    uint8_t extra_height = 0;     // bits 7-6 of the height byte, only written back
    uint8_t theme_field = 0;      // bits 5-0 of the first attribute byte (bits 3-0: map theme)
    uint8_t attribute_flags = 0;  // (first attribute & 0x80) | (second attribute & 0x30)
    uint16_t start_x = 0;
    uint16_t start_y = 0;
    uint16_t end_x = 0;
    uint16_t end_y = 0;
    // tile, block, background, enemy, file end, and a sixth word (read, unused)
    uint16_t section_offsets[6] = {0, 0, 0, 0, 0, 0};

    // ---- Grid ----
    uint32_t grid_size = 0;    // width * height * 280
    uint16_t grid_size16 = 0;  // the same, kept in 16 bits as the save uses it

    // ---- Document arrays ----
    std::vector<uint8_t> tiles;       // grid_size bytes: metatile number per square
    std::vector<uint8_t> blocks;      // grid_size * 5: type byte, d1, d2, d3, d4 per square
    std::vector<uint8_t> background;  // the file's background section, byte for byte
    std::vector<uint8_t> enemies;     // the file's enemy section: 6 art_load bytes, count, records

    // The whole map file, from stage A until stage B takes it apart.
    std::vector<uint8_t> map_image;

    // ---- Theme data: the whole theme file ----
    std::vector<uint8_t> theme;

    // ---- Resource data ----
    Rgb resource_palette1[RESOURCE_PALETTE1_COUNT];
    Rgb resource_palette2[RESOURCE_PALETTE2_COUNT];
    uint8_t resource_patterns[RESOURCE_PATTERN_COUNT * PATTERN_BYTES] = {};
    uint8_t font[FONT_GLYPH_COUNT * PATTERN_BYTES] = {};
    uint8_t end_art1[END_ART1_BYTES] = {};
    uint8_t end_art2[END_ART2_BYTES] = {};
    uint8_t start_art[START_ART_BYTES] = {};

    // ---- Colours (built at palette set-up) ----
    Rgb theme_colours[THEME_COLOUR_COUNT];
    Rgb inverted_theme_colours[THEME_COLOUR_COUNT];
    Palette palette;  // all 256 entries; the shell hands it to Allegro

    // ---- Screen geometry ----
    uint16_t screen_width = 640;
    uint16_t screen_height = 480;  // 400 in the fallback mode
    uint16_t panel_width = 160;
    uint16_t map_view_width = 480;  // screen_width - panel_width
    uint16_t map_view_height = 480;

    // ---- View flags ----
    uint8_t help_shown = 1;
    uint8_t hud_shown = 1;
    uint8_t side_panel_shown = 1;
    uint8_t objects_shown = 1;
    uint8_t holographic = 0;
    uint8_t block_view = 2;  // 0 blocks hidden, 1 shown, 2 shown with collision blocks

    // ---- Camera and cursor (squares) ----
    uint16_t camera_x = 0;
    uint16_t camera_y = 0;
    uint16_t cursor_x = 0;
    uint16_t cursor_y = 0;

    // ---- Drawing scratch: the four quadrant pattern numbers ----
    uint16_t quadrant_patterns[4] = {0, 0, 0, 0};

    // ---- Input and editing state (used by the frame, input and edit code) ----
    uint16_t brush = 0;  // high byte drawing mode (0 none, 1 line, 2 rectangle), low byte brush code
    int16_t anchor_x = NO_ANCHOR;
    int16_t anchor_y = NO_ANCHOR;
    uint8_t palette_states[BLOCK_PALETTE_ENTRIES] = {};  // 0 idle, 1 hovered, 2 pressed
    int8_t property_selector = 0;
    uint8_t clipboard = 0;
    uint16_t undo_count = 0;
    uint16_t undo[UNDO_SLOTS][UNDO_WORDS] = {};
    int16_t hovered_object = HOVER_NONE;
    uint8_t button_held = 0;
    uint8_t press_toggle = 0;
    uint16_t sampled_mouse_x = 0;
    uint16_t sampled_mouse_y = 0;
    int16_t panel_mouse_x = 0;
    int16_t panel_mouse_y = 0;
    uint32_t tick_count = 0;
    uint8_t save_blocked = 0;  // a save failed: no retry until S is released

    // ---- Helpers ----
    int columns() const { return int(width) * 20; }
    int rows() const { return int(height) * 14; }
    size_t square_index(int x, int y) const { return size_t(y) * size_t(columns()) + size_t(x); }
    uint8_t* block_at(size_t square) { return &blocks[square * BLOCK_ENTRY_BYTES]; }
    const uint8_t* block_at(size_t square) const { return &blocks[square * BLOCK_ENTRY_BYTES]; }
    // Sets the screen size and the map view that follows from it.
    void set_screen_size(uint16_t w, uint16_t h) {
        screen_width = w;
        screen_height = h;
        panel_width = 160;
        map_view_width = uint16_t(w - 160);
        map_view_height = h;
    }
};
