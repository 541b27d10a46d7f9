#pragma once
// The parts of the editor's state that the model owns: the map being edited,
// the graphics it is drawn with, the view, the input state, the region
// selection, the edit history and the region clipboard. Each function takes the parts it reads and
// writes, so tests build only those; frame/document.h puts them side by side
// with the tools' own state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/model/enemy_list.h"
#include "editor/core/model/map_limits.h"
#include "editor/core/base/keys.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

// One colour as Allegro's PALETTE holds it: components 0 to 63.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
using Palette = std::array<Rgb, 256>;

// The screen: 640 x 480 pixels, or 640 x 400 in the fallback mode; the side
// panel takes its right 160 pixels, the map view the rest.
constexpr uint16_t SCREEN_WIDTH = 640;
constexpr uint16_t SCREEN_HEIGHT = 480;
constexpr uint16_t FALLBACK_SCREEN_HEIGHT = 400;
constexpr uint16_t PANEL_WIDTH = 160;
constexpr int SQUARE_PIXELS = 16;

// Block type bytes: the present flag with the block type.
constexpr uint8_t type_byte(BlockType t) { return uint8_t(block_type_flag | t); }
constexpr uint8_t ROCK_BYTE = type_byte(block_rock);
constexpr uint8_t PRIZE_BYTE = type_byte(block_prize);
constexpr uint8_t ICE_BYTE = type_byte(block_ice);
constexpr uint8_t GHOST_BYTE = type_byte(block_ghost);
constexpr uint8_t TELEPAD_BYTE = type_byte(block_telepad);
constexpr uint8_t IRON_BYTE = type_byte(block_iron);
constexpr uint8_t RUBBER_BYTE = type_byte(block_rubber);
constexpr uint8_t SHIFTING_BYTE = type_byte(block_shifting);
constexpr uint8_t UNNAMED_8_BYTE = type_byte(block_unnamed_8);
constexpr uint8_t MUSHROOM_BYTE = type_byte(block_mushroom);
constexpr uint8_t VANISHING_BYTE = type_byte(block_vanishing);
constexpr uint8_t LIFT_BYTE = type_byte(block_lift);
constexpr uint8_t DRILL_BYTE = type_byte(block_drill);
constexpr uint8_t COLLISION_BYTE = type_byte(block_collision);

constexpr int BLOCK_ENTRY_BYTES = 5;
constexpr int BLOCK_PALETTE_ENTRIES = 14;
constexpr int UNDO_SLOTS = 100;  // steps of the edit history
constexpr size_t MAX_PATH_CHARS = 255;


// Block type byte bits.
constexpr uint8_t BLOCK_PRESENT = block_type_flag;
constexpr uint8_t HIDDEN = block_hidden;

// Drag anchor value that means "no anchor".
constexpr int16_t NO_ANCHOR = int16_t(-32768);

// Hovered object values.
constexpr int16_t HOVER_NONE = 0;
constexpr int16_t HOVER_START = -1;
constexpr int16_t HOVER_END = -2;

// The map being edited: the map file as the format reads and writes it, and
// the file it came from. The save writes the same values back.
struct Map {
    MapFile file;      // header values and layouts (tiles, blocks, background, enemies)
    std::string path;  // first argument, as given; the save writes here
    // One identity per enemy of the enemy section, in list order, so that a
    // selection follows its enemy through every edit and the history. A list
    // that does not match the section (a map just loaded) is renewed.
    std::vector<uint32_t> enemy_ids;
    uint32_t next_enemy_id = 1;

    int columns() const { return int(file.width) * int(squares_per_screen_row); }
    int rows() const { return int(file.height()) * int(rows_per_screen); }
    size_t square_index(int x, int y) const { return size_t(y) * size_t(columns()) + size_t(x); }
    uint8_t* block_at(size_t square) { return &file.blocks[square * BLOCK_ENTRY_BYTES]; }
    const uint8_t* block_at(size_t square) const { return &file.blocks[square * BLOCK_ENTRY_BYTES]; }
    // Bits 5-0 of the first attribute byte: the map theme with two bits the
    // save copies into the second attribute byte.
    uint8_t theme_field() const { return uint8_t(file.attr1 & 0x3F); }
};

// The theme and resource graphics the map is drawn with, and the colours
// built from them.
struct Graphics {
    ThemeFile theme;        // colours, patterns, metatiles and attributes of the theme file
    ResourceFile resource;  // tessrin.dat: its colours, patterns, font and object art
    std::string theme_path;     // second argument, or the theme file found for the map's theme
    std::string resource_path;  // the tessrin.dat found

    // Built at palette set-up.
    Rgb theme_colours[theme_colour_count];
    Rgb inverted_theme_colours[theme_colour_count];
    Palette palette;  // all 256 entries; the shell hands it to Allegro
};

// What the screen shows and from where.
struct View {
    uint16_t screen_width = SCREEN_WIDTH;
    uint16_t screen_height = SCREEN_HEIGHT;  // FALLBACK_SCREEN_HEIGHT in the fallback mode
    uint16_t panel_width = PANEL_WIDTH;
    uint16_t map_view_width = SCREEN_WIDTH - PANEL_WIDTH;
    uint16_t map_view_height = SCREEN_HEIGHT;

    uint8_t help_shown = 1;
    uint8_t help_page = 1;  // 1 the key list of old, 2 the newer keys
    uint8_t hud_shown = 1;
    uint8_t side_panel_shown = 1;
    uint8_t objects_shown = 1;
    uint8_t holographic = 0;
    uint8_t block_view = 2;  // 0 blocks hidden, 1 shown, 2 shown with collision blocks
    bool enemy_markers_shown = false;  // F7: every enemy's marker over the map

    // Camera and cursor (squares).
    uint16_t camera_x = 0;
    uint16_t camera_y = 0;
    uint16_t cursor_x = 0;
    uint16_t cursor_y = 0;

    // Sets the screen size and the map view that follows from it.
    void set_screen_size(uint16_t w, uint16_t h) {
        screen_width = w;
        screen_height = h;
        panel_width = PANEL_WIDTH;
        map_view_width = uint16_t(w - PANEL_WIDTH);
        map_view_height = h;
    }
};

// The pointer and its buttons as the frames have seen them.
struct Pointer {
    uint16_t x = 0;  // the position sampled for this frame (clamped to the screen)
    uint16_t y = 0;
    int16_t panel_x = 0;  // the position the side panel tests against
    int16_t panel_y = 0;
    uint8_t button_held = 0;
    uint8_t press_toggle = 0;
    uint8_t left_before = 0;  // the left button as the previous frame saw it, before debouncing
    int wheel_before = 0;     // the wheel position of the previous frame
    int16_t hovered_object = HOVER_NONE;
};

// The keys held in the previous frame, for keys that act once per press.
struct KeyMemory {
    bool before[key_count] = {};
    // The chord each held key was pressed in (key_table.h): a Ctrl or Shift
    // chord keeps its key until the key is released.
    uint8_t chords[key_count] = {};
    uint8_t wait_release = 0;  // the quit box was answered "go back": keys do nothing until all are up
};

// The block brush of the side panel and the line or rectangle being drawn.
struct BlockBrush {
    uint16_t brush = 0;  // high byte drawing mode (0 none, 1 line, 2 rectangle), low byte brush code
    int16_t anchor_x = NO_ANCHOR;
    int16_t anchor_y = NO_ANCHOR;
    uint8_t palette_states[BLOCK_PALETTE_ENTRIES] = {};  // 0 idle, 1 hovered, 2 pressed
    // The block palette entry the current press began in, or -1: only a
    // release inside that same entry chooses it.
    int8_t palette_press = -1;
    int8_t property_selector = 0;
};

// The tile brush: a tile chosen in the picker or with the right button,
// which the left button paints while it is the tool (input/modes.h) and no
// block drawing mode is on; and the tile copied with C.
struct TileBrush {
    uint8_t tile = 0;
    int16_t paint_x = NO_ANCHOR;  // the square painted last in this drag
    int16_t paint_y = NO_ANCHOR;
    uint8_t copied = 0;  // the tile C copied and P pastes
};

// What the overlays (the pickers, the overview, the level box) keep of the
// keys and the button while they are open or just closed.
struct Picker {
    uint8_t esc_taken = 0;         // an Esc closed the picker: it does nothing more until released
    uint8_t button_swallowed = 0;  // a press chose in the picker: the button does nothing until released
};

// The selected region: corner squares as dragged (inclusive, in either
// order), shown as an outline once a Shift press started it.
struct Region {
    uint8_t shown = 0;
    uint8_t drag = 0;  // the left button is selecting it now
    uint16_t x0 = 0;
    uint16_t y0 = 0;
    uint16_t x1 = 0;
    uint16_t y1 = 0;
};

// Input and editing state that lasts from frame to frame.
struct InputState {
    Pointer pointer;
    KeyMemory keys;
    BlockBrush blocks;
    TileBrush tile_brush;
    Picker picker;
    uint32_t tick_count = 0;
    uint8_t save_blocked = 0;  // a save failed: no retry until S is released
};

// What the input state holds of the open map: the block drag's anchor, the
// object under the pointer and the square the tile brush painted last. A
// map opened by a move starts without them.
inline void forget_map_marks(InputState& input) {
    input.blocks.anchor_x = input.blocks.anchor_y = NO_ANCHOR;
    input.pointer.hovered_object = HOVER_NONE;
    input.tile_brush.paint_x = input.tile_brush.paint_y = NO_ANCHOR;
}

// Squares copied with Ctrl+C or Ctrl+X: tiles and block entries row by row,
// and the enemies whose position lay inside them, in list order, their
// positions relative to the region's top-left pixel.
struct RegionClipboard {
    int columns = 0;  // 0: nothing copied yet
    int rows = 0;
    // The theme of the map the squares came from (its tile numbers pick that
    // theme's pictures); -1 when unknown (a clipboard file of an older editor).
    int theme = -1;
    std::vector<uint8_t> tiles;   // columns * rows
    std::vector<uint8_t> blocks;  // columns * rows * 5
    std::vector<Enemy> enemies;
};

// The state of one square as an edit step keeps it.
struct SquareState {
    uint16_t square = 0;
    uint8_t tile = 0;
    uint8_t block[BLOCK_ENTRY_BYTES] = {};
};

// One step of the edit history (editor/core/model/undo.h).
struct EditStep {
    uint8_t kind = 0;
    uint16_t square = 0;    // the one square of a joinable step
    int8_t property = 0;    // the property row of a property step
    std::vector<SquareState> squares;
    bool objects = false;   // holds the start and end positions
    uint16_t object_pos[4] = {0, 0, 0, 0};  // start X, start Y, end X, end Y
    bool enemies = false;                   // holds the map file's enemy section
    std::vector<uint8_t> enemy_section;
    std::vector<uint32_t> enemy_ids;        // the identities that go with enemy_section
    int enemy_join = -1;                    // which held enemy edit may join this step
    bool level = false;                     // holds the whole map file (and enemy_ids with it)
    MapFile level_file;
};

// The edit history and what the map looked like when last loaded or saved.
struct History {
    std::vector<EditStep> undo;  // oldest first
    std::vector<EditStep> redo;  // the step undone last at the back
    bool joinable = false;       // the newest step may take the next repeat
    bool drag_open = false;      // the object drag of the newest step goes on
    bool paint_open = false;     // the newest step is a paint drag that goes on
    bool pending = false;        // a step was pushed and its edit not yet ended
    bool fresh_step = false;     // the pending edit made a new step (it joined none)
    // The map at the last load or save, taken before the first edit.
    bool baseline_taken = false;
    std::vector<uint8_t> base_tiles;
    std::vector<uint8_t> base_blocks;
    uint16_t base_objects[4] = {0, 0, 0, 0};
    std::vector<uint8_t> base_enemies;
    uint8_t base_shape[4] = {0, 0, 0, 0};  // width, height byte, attribute bytes
    bool unsaved = false;
    bool edited_or_saved = false;  // the window title names the map from then on
    // The last edit was refused and undone because the saved map would have
    // broken a limit of the format: the frame says why and clears it.
    LimitKind refused = LimitKind::none;
    MapMeasure refused_measure;
};

// The steps that U can undo (the HUD shows their number).
inline int undo_steps(const History& h) { return int(h.undo.size()); }


// The cursor square's index in the tile layout and the block grid.
inline uint16_t cursor_square(const Map& map, const View& view) {
    return uint16_t(map.square_index(view.cursor_x, view.cursor_y));
}
