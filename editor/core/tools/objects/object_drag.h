#pragma once
// The pointer's left button from frame to frame, and the start and end
// objects dragged by it.
#include "editor/core/base/input_snapshot.h"
#include "editor/core/input/input.h"
#include "editor/core/model/parts.h"

// The debounced left button, then the drag of the hovered object by the
// pointer's movement since the previous frame (only in frames whose HUD pass
// tested the hover). A dragged object stops at the map's edges: X from 0 to
// the last pixel column, Y from 0 to the last pixel row, extra rows included.
// A press opens or drops a region selection only over the map itself, not
// under the tile picker (the layer over the map).
void update_button_and_drag(Map& map, History& history, const View& view, InputState& input, Region& region,
                            Layer layer, const InputSnapshot& in, ClampedMouse mouse);
