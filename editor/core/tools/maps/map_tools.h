#pragma once
// What moving between the maps of a folder (Ctrl+Page Down, Ctrl+Page Up)
// and the clipboard file tessrin.clip keep from frame to frame (the fill
// tool is a tool of the interaction, input/modes.h). Their steps are in editor/core/tools/maps/map_tool_steps.h.
#include <cstdint>
#include <string>

#include "editor/core/tools/maps/map_step.h"

struct MapTools {
    // The map the unsaved-work box before a move (the move box layer,
    // input/modes.h) would open.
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
