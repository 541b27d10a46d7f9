#pragma once
// The editor's one key table: every command, the keys (with the modifiers
// they need) that give it, how a held key repeats, and the help row that
// describes it. The frame's dispatch asks this table whether a command fired,
// the help screen builds its rows from it, and the Allegro shell maps the
// keys of editor/core/base/keys.h.
#include <cstddef>
#include <cstdint>

#include "editor/core/base/keys.h"

// The pause after most key actions: a held key acts about 7 times a second.
constexpr int THROTTLE_MS = 125;

struct InputSnapshot;

enum class Command : uint8_t {
    CameraUp, CameraDown, CameraLeft, CameraRight,
    TileUp, TileDown, TileUp16, TileDown16,
    SelectorPrev, SelectorNext,
    LineMode, RectangleMode,
    CopyTile, PasteTile,
    InsertBlock, DeleteBlock,
    Undo, Redo,
    Save,
    Help, FullScreen, HideObjects, HideBlocks, Holographic, HideHud, ScreenShot,
    Quit,
    CloseHelp, NextHelpPage, PreviousHelpPage,
    TilePicker,
    CopyRegion, CutRegion, PasteRegion,
    StepUp, StepDown, StepLeft, StepRight,
    NextScale, Overview,
    Play,
    FillTool, NextMap, PreviousMap,
    NextEnemy, PreviousEnemy, EnemyPicker, EnemyMarkers,
    UndoAndShow,
    LevelProperties, BoxApply, BoxDelete,
    Count
};

constexpr int command_count = int(Command::Count);

// Which modifiers a binding asks for. A plain binding does not fire while
// Shift or Ctrl is held, a no_ctrl binding not while Ctrl is held (the Ctrl
// chords of the same key own it then); an any binding ignores them.
// ctrl_shift asks for both.
enum class Mods : uint8_t { any, plain, shift, ctrl, no_ctrl, ctrl_shift };

// How a binding acts while its key stays down: in every frame (held), in
// every frame followed by the 125 ms pause (throttled), or once per press,
// again only after the key was released (once).
enum class Trigger : uint8_t { held, throttled, once };

struct Chord {
    Key key;
    Mods mods;
};

constexpr int max_chords = 6;

struct CommandEntry {
    Command command;
    Trigger trigger;
    int chord_count;
    Chord chords[max_chords];
    // Help page (1 or 2; 0: on no page) and the row's two columns. A command
    // whose keys column is nullptr is described by the row before it.
    int help_page;
    const char* help_keys;
    const char* help_text;
};

// The whole table, in help order.
const CommandEntry* command_table();
// The entry of one command.
const CommandEntry& command_entry(Command c);

// Whether Shift or Ctrl is held in this snapshot.
bool shift_held(const InputSnapshot& in);
bool ctrl_held(const InputSnapshot& in);

// The chord a held key belongs to, noted when it went down: a key pressed
// while Ctrl is held, or a key with a Shift binding pressed while Shift is
// held, keeps the modifiers of that moment until it is released, so letting
// go of Ctrl or Shift first does not hand it to another binding. Other keys
// (chord_free) go by the modifiers held in each frame.
constexpr uint8_t chord_free = 0;
constexpr uint8_t chord_owned = 1;
constexpr uint8_t chord_shift = 2;
constexpr uint8_t chord_ctrl = 4;

// Whether a Shift binding in the table uses this key.
bool has_shift_binding(Key k);

// Notes the chords of the keys that went down in this frame and frees those
// that are up. chords holds key_count entries; calling it twice for one
// frame changes nothing.
void note_key_chords(uint8_t* chords, const InputSnapshot& in, const bool* previous_keys);

// Whether the command fires in this frame: one of its keys is held with the
// modifiers it asks for and, for once-per-press bindings, was not held in the
// frame before (previous_keys is the snapshot of that frame's keys). A key
// that belongs to a chord (chords, when given) is matched with the modifiers
// of its chord.
bool command_fired(Command c, const InputSnapshot& in, const bool* previous_keys, const uint8_t* chords = nullptr);

// The rows of one help page, each " " + keys padded to 19 + text: the key
// rows in table order, then the page's mouse rows. Returns how many rows were
// written (at most max_rows).
int help_rows(int page, const char** keys, const char** texts, int max_rows);
