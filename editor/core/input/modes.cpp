#include "editor/core/input/modes.h"

#include <initializer_list>

namespace {

using C = Command;

// The commands the editor always had, and the help screen's own keys: all
// that acts under the help screen, with the effect it always had. Newer
// commands (enemies, tools, pickers, regions, map moves, the play-test) wait
// until the help is closed.
constexpr C UNDER_HELP[] = {
    C::CameraUp,   C::CameraDown, C::CameraLeft,  C::CameraRight,  C::TileUp,       C::TileDown,
    C::TileUp16,   C::TileDown16, C::SelectorPrev, C::SelectorNext, C::LineMode,    C::RectangleMode,
    C::CopyTile,   C::PasteTile,  C::InsertBlock, C::DeleteBlock,  C::Undo,         C::Save,
    C::Help,       C::FullScreen, C::HideObjects, C::HideBlocks,   C::Holographic,  C::HideHud,
    C::ScreenShot, C::Quit,       C::CloseHelp,   C::NextHelpPage, C::PreviousHelpPage,
};

// The overlays: their own keys, the screen shot, and Esc to close them.
constexpr C TILE_PICKER[] = {C::Quit, C::TilePicker, C::ScreenShot};
constexpr C ENEMY_PICKER[] = {C::Quit, C::EnemyPicker, C::ScreenShot};
constexpr C OVERVIEW[] = {C::Quit, C::Overview, C::ScreenShot, C::CameraUp, C::CameraDown, C::CameraLeft, C::CameraRight};

// The level box: Up and Down choose a field, Left and Right or Plus and Minus
// change it, Enter applies, D answers its question, Esc cancels.
constexpr C LEVEL_BOX[] = {C::CameraUp, C::CameraDown, C::CameraLeft, C::CameraRight, C::TileUp, C::TileDown,
                           C::BoxApply, C::BoxDelete,  C::Quit,       C::ScreenShot};

// The help screen's and the boxes' own keys: no map state takes them.
bool help_only(C c) {
    return c == C::CloseHelp || c == C::NextHelpPage || c == C::PreviousHelpPage || c == C::BoxApply ||
           c == C::BoxDelete;
}

template <size_t N>
bool listed(const C (&list)[N], C c) {
    for (C l : list)
        if (l == c) return true;
    return false;
}

}  // namespace

bool open_layer(Interaction& ui, Layer layer) {
    if (ui.layer == layer) return true;
    if (ui.layer != Layer::none && layer != Layer::quit_box) return false;
    ui.layer = layer;
    ui.box_ready = false;
    return true;
}

void close_layer(Interaction& ui, Layer layer) {
    if (ui.layer != layer) return;
    ui.layer = Layer::none;
    ui.box_ready = false;
}

void choose_tool(Interaction& ui, Tool tool) { ui.tool = tool; }

Mode current_mode(const Interaction& ui, bool help_shown, uint8_t drawing_mode, bool region_shown) {
    switch (ui.layer) {
    case Layer::quit_box: return Mode::quit_box;
    case Layer::move_box: return Mode::move_box;
    case Layer::level_box: return Mode::level_box;
    case Layer::tile_picker: return Mode::tile_picker;
    case Layer::overview: return Mode::overview;
    case Layer::enemy_picker: return Mode::enemy_picker;
    case Layer::none: break;
    }
    if (help_shown) return Mode::help;
    if (drawing_mode == 1) return Mode::block_line;
    if (drawing_mode == 2) return Mode::block_rectangle;
    if (region_shown) return Mode::region;
    switch (ui.tool) {
    case Tool::fill: return Mode::fill;
    case Tool::tile_brush: return Mode::tile_brush;
    case Tool::pointer: break;
    }
    return Mode::pointer;
}

bool is_map_mode(Mode mode) {
    switch (mode) {
    case Mode::pointer:
    case Mode::tile_brush:
    case Mode::fill:
    case Mode::block_line:
    case Mode::block_rectangle:
    case Mode::region: return true;
    default: return false;
    }
}

bool mode_takes(Mode mode, Command c) {
    if (is_map_mode(mode)) return !help_only(c);
    switch (mode) {
    case Mode::help: return listed(UNDER_HELP, c);
    case Mode::tile_picker: return listed(TILE_PICKER, c);
    case Mode::enemy_picker: return listed(ENEMY_PICKER, c);
    case Mode::overview: return listed(OVERVIEW, c);
    case Mode::level_box: return listed(LEVEL_BOX, c);
    // The boxes read their answer keys themselves.
    default: return false;
    }
}
