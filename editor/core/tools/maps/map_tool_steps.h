#pragma once
// The fill tool (F), moving to the next or previous map of the map's folder
// (Ctrl+Page Down, Ctrl+Page Up) and the region clipboard kept in
// tessrin.clip: the steps the frame calls. Their state is MapTools
// (editor/core/tools/maps/map_tools.h).
#include <cstdint>
#include <optional>
#include <string>

#include "editor/core/base/canvas.h"
#include "editor/core/base/input_snapshot.h"
#include "editor/core/base/message_line.h"
#include "editor/core/base/platform.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"
#include "editor/core/tools/maps/clip_file.h"
#include "editor/core/tools/maps/map_step.h"
#include "editor/core/tools/maps/map_tools.h"

// F: turns the fill tool on when the tile brush is the tool (else the
// message line asks for a tile first), or off (back to the tile brush).
void toggle_fill_tool(Interaction& ui, MessageLine& message, uint32_t tick);
// A left click with the fill tool: the 4-connected squares around the cursor
// square that hold its tile take the brush tile, as one edit step; a fill
// that changes nothing records none. Returns whether squares changed.
bool fill_at_cursor(Map& map, History& history, const View& view, const TileBrush& brush);

// A map a move opened, loaded through the start-up load (its own theme,
// never the one named on the command line): the editor takes it in place of
// the open one, with a fresh edit of it.
struct OpenedMap {
    Map map;
    Graphics graphics;
};

// Ctrl+Page Down / Ctrl+Page Up: the next or previous map file of the map's
// folder by map number that can be opened; the maps passed over are named
// with why (the message line short, standard error in full). Without
// unsaved work that map is the answer; with unsaved work the move box opens
// first, naming the map that would open. At the first or last map, or when
// no map beyond can be opened, the answer is none and the message line says
// why.
std::optional<OpenedMap> ask_map_move(const Map& map, const History& history, MapTools& tools, Interaction& ui,
                                      MessageLine& message, uint32_t tick, MapStepDirection direction);
// Opens map number `number` of the open map's folder. Should it not open,
// the maps beyond it in the move's direction are tried as the move tries
// them; with none, the answer is none and the message line says why.
std::optional<OpenedMap> open_map_number(const Map& map, const MapTools& tools, MessageLine& message, uint32_t tick,
                                         int number);
// The keys while the move box is shown, by the quit box's rules: answers
// count once every key has been up (keys then wait until all are up); S
// saves and moves on (a failed save stays, with the save's message), D moves
// on without saving, Esc and any other key go back; the close button asks to
// quit instead. The answer is the map to move to, if any.
std::optional<OpenedMap> move_box_keys(Map& map, History& history, MapTools& tools, Interaction& ui, KeyMemory& keys,
                                       MessageLine& message, uint32_t tick, const InputSnapshot& in,
                                       Platform& platform);
// Draws the move box in the quit box's place and style.
void draw_move_box(const Graphics& graphics, const View& view, int map, Canvas& back);

// The clipboard and the file: after a copy or cut the clipboard is written
// to tessrin.clip (the message line says when it cannot be); a paste takes
// the file's copy when it is there and sound, else (a damaged or foreign
// file is named on the message line) the run's own clipboard.
std::string clip_path(const Graphics& graphics);
ClipData clip_data_of(const RegionClipboard& clipboard);
RegionClipboard clipboard_of(const ClipData& clip);
void keep_clipboard(MapTools& tools, const Graphics& graphics, const RegionClipboard& clipboard, MessageLine& message,
                    uint32_t tick);
void take_clipboard(const MapTools& tools, const Graphics& graphics, RegionClipboard& clipboard, MessageLine& message,
                    uint32_t tick);
