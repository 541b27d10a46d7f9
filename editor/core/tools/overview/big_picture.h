#pragma once
// The bigger picture: the scale the shell shows the screen at (the core only
// names it in the side panel's status lines), the whole level at a glance (M)
// over the map view, and the status lines below the block palette.
#include <cstdint>

#include "editor/core/tools/overview/big_picture_state.h"
#include "editor/core/base/canvas.h"
#include "editor/core/input/input.h"
#include "editor/core/model/parts.h"
#include "editor/core/tools/overview/overview.h"
#include "editor/core/base/platform.h"
#include "editor/core/draw/status_lines.h"

// M: opens the overview layer (when no other layer is open) on what the map
// view shows now, its pictures and block colours drawn from the map's
// graphics.
void open_overview(Interaction& ui, BigPicture& big, const Map& map, const Graphics& graphics, const View& view);

// Draws the open overview over the map view.
void draw_open_overview(const BigPicture& big, const Map& map, const View& view, Canvas& back);

// The keys and the button while the overview is open: the arrows scroll a map
// too large to show whole, a click centres the map view on the clicked square
// and closes it, M or Esc close it without moving. The Esc or press that
// closed it does nothing more until released (the tile picker's flags, which
// the frame already honours for every overlay).
void overview_keys(Interaction& ui, BigPicture& big, Map& map, History& history, View& view, InputState& input,
                   Region& region, const InputSnapshot& in,
                   const Intents& intents, ClampedMouse mouse, Platform& platform);

// Draws the status lines below the block palette, as many as the screen's
// height leaves room for; nothing while no tool they name is in use.
void draw_status_lines(const Graphics& graphics, const View& view, const StatusInput& status, Canvas& back);
