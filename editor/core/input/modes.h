#pragma once
// What the editor is doing, as one value, and the commands each state takes.
// The frame finds the state once per frame (the topmost layer: a box over a
// picker over the help screen over a tool) and hands its handler only the
// commands the state names here; a command a state does not name does
// nothing in it.
#include <cstdint>

#include "editor/core/input/key_table.h"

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

// Whether the state takes the command.
bool mode_takes(Mode mode, Command c);

// Whether a state is one of the map's own (a tool or the pointer): Esc leaves
// its layer, the map's keys and the mouse act.
bool is_map_mode(Mode mode);
