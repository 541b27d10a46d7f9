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
