#pragma once
// What the fill tool (F), moving between the maps of a folder (Ctrl+Page
// Down, Ctrl+Page Up) and the clipboard file tessrin.clip keep from frame to
// frame. Their steps are in editor/core/tools/maps/map_tool_steps.h.
#include <cstdint>
#include <string>

#include "editor/core/tools/maps/map_step.h"

struct MapTools {
    // F: a left click fills the squares around the clicked one with the tile
    // brush. On only while a tile brush is on (the title and the side
    // panel's status show FILL from this flag).
    bool fill = false;

    // The unsaved-work box before a move: 0 not shown, 1 shown and waiting
    // until every key is up, 2 taking an answer; and the map it would open.
    uint8_t move_box = 0;
    int move_to = -1;
    // The way the move went: should map move_to fail to open once the box is
    // answered, the maps beyond it in this direction are tried.
    MapStepDirection move_direction = MapStepDirection::next;

    // Where start-up looked first for tessrin.dat and the themes: a move
    // loads the next map the same way.
    std::string data_folder;

    // Whether copies are kept in tessrin.clip beside tessrin.dat (the
    // program turns it on; without it the clipboard lasts for the run).
    bool clip_file = false;
    // The last copy could not be written: the file holds an older copy, so
    // a paste takes the run's own clipboard.
    bool clip_write_failed = false;
};
