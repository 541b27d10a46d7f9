#pragma once
// What the editor is doing, and the commands each state takes. The
// interaction is one stored value: the tool under everything and the one
// overlay or box over the map, changed only by the transitions below. The
// state of a frame (a box over a picker over the help screen over a drawing
// mode, a region or a tool) follows from it, the help screen's flag and the
// block brush's drawing mode, each of which is kept once, where the editor
// has always kept it. The frame hands a state's handler only the commands
// the state names here; a command a state does not name does nothing in it.
#include <cstdint>

#include "editor/core/input/key_table.h"

// What a press on the map does when no drawing mode is on.
enum class Tool : uint8_t {
    pointer,     // selects enemies, drags objects, starts block drags
    tile_brush,  // the left button paints the tile brush (TileBrush::tile)
    fill,        // a click fills with the tile brush
};

// The overlay or box over the map: at most one at a time.
enum class Layer : uint8_t { none, tile_picker, enemy_picker, overview, level_box, quit_box, move_box };

struct Interaction {
    Tool tool = Tool::pointer;
    Layer layer = Layer::none;
    // An unsaved-work box takes its answer only once every key has been up
    // since it opened, so the key that opened it does not answer it.
    bool box_ready = false;
};

// The transitions. A layer opens over the map when none is open, and the
// quit box over any (the close button asks about unsaved work wherever the
// editor is); closing a layer that is not open does nothing. A tool is
// chosen or dropped back to the pointer. open_layer returns whether the
// layer is open now.
bool open_layer(Interaction& ui, Layer layer);
void close_layer(Interaction& ui, Layer layer);
inline bool layer_open(const Interaction& ui, Layer layer) { return ui.layer == layer; }
void choose_tool(Interaction& ui, Tool tool);
inline void drop_tool(Interaction& ui) { ui.tool = Tool::pointer; }
// Whether the tile brush is on (the fill tool fills with it).
inline bool tile_brush_on(const Interaction& ui) { return ui.tool != Tool::pointer; }

enum class Mode : uint8_t {
    pointer,          // no tool: presses select enemies, drag objects, draw blocks with a brush chosen
    tile_brush,       // the left button paints the tile brush
    fill,             // a click fills with the tile brush
    block_line,       // L held: the block brush draws a line
    block_rectangle,  // R held: the block brush draws a rectangle
    region,           // a region of squares is selected
    tile_picker,
    enemy_picker,
    overview,
    help,       // the help screen: the keys the editor always had, with their effect on tiles and blocks
    quit_box,   // the unsaved-work box before quitting
    move_box,   // the unsaved-work box before opening another map
    level_box,  // the level properties box (F6): size, extra rows, weather, chase
    Count
};

constexpr int mode_count = int(Mode::Count);

// The state of the frame: the layer, else the help screen (help_shown), else
// the block drawing mode (the block brush's high byte: 1 line, 2 rectangle),
// else a selected region, else the tool.
Mode current_mode(const Interaction& ui, bool help_shown, uint8_t drawing_mode, bool region_shown);

// Whether the state takes the command.
bool mode_takes(Mode mode, Command c);

// Whether a state is one of the map's own (a tool or the pointer): Esc leaves
// its layer, the map's keys and the mouse act.
bool is_map_mode(Mode mode);
