/*
 * Decides which editor commands the held keys give in a frame, and supplies the text of the help
 * pages. One constant table ties each command to its key chords, its trigger and its help row, and
 * both jobs read it, so a key and its description are changed in one place. In each frame
 * note_key_chords has to run before command_fired, with the same snapshot and previous keys,
 * because it fills the chord array that command_fired matches against. That array belongs to the
 * caller; nothing here keeps state between frames.
 */
#include "editor/core/input/key_table.h"

#include "editor/core/base/input_snapshot.h"

namespace {

using T = Trigger;
using M = Mods;

// The order of the entries is the order of the help rows, so an entry on a page but without help
// text has to stay behind the row that speaks for it. chord_count must equal the number of chords
// listed: a smaller count hides the last ones, a larger one reads zeroed chords. Entries may share
// a key. Modifiers keep some apart, while others fire together, as Enter gives both CloseHelp and
// BoxApply, and the mode picks the one that acts.
constexpr CommandEntry TABLE[] = {
    {Command::CameraUp, T::held, 1, {{Key::Up, M::no_ctrl}}, 1, "Arrows", "navigate across the map"},
    {Command::CameraDown, T::held, 1, {{Key::Down, M::no_ctrl}}, 1, nullptr, nullptr},
    {Command::CameraLeft, T::held, 1, {{Key::Left, M::no_ctrl}}, 1, nullptr, nullptr},
    {Command::CameraRight, T::held, 1, {{Key::Right, M::no_ctrl}}, 1, nullptr, nullptr},
    {Command::TileUp, T::throttled, 2, {{Key::PlusPad, M::any}, {Key::Equals, M::any}}, 1, "Plus, Minus",
     "increase, decrease tile, block value by 1"},
    {Command::TileDown, T::throttled, 2, {{Key::MinusPad, M::any}, {Key::Minus, M::any}}, 1, nullptr, nullptr},
    {Command::TileUp16, T::throttled, 1, {{Key::Asterisk, M::any}}, 1, "Asterisk, Slash",
     "increase, decrease tile by 16"},
    {Command::TileDown16, T::throttled, 2, {{Key::SlashPad, M::any}, {Key::Slash, M::any}}, 1, nullptr, nullptr},
    {Command::SelectorPrev, T::throttled, 1, {{Key::OpenBrace, M::any}}, 1, "Open, Close Brace",
     "move block property selector"},
    {Command::SelectorNext, T::throttled, 1, {{Key::CloseBrace, M::any}}, 1, nullptr, nullptr},
    {Command::LineMode, T::held, 1, {{Key::L, M::any}}, 1, "L", "linear block drawing mode - default"},
    {Command::RectangleMode, T::held, 1, {{Key::R, M::any}}, 1, "R", "rectangular block drawing mode"},
    {Command::CopyTile, T::held, 1, {{Key::C, M::no_ctrl}}, 1, "C", "copy tile under the cursor"},
    {Command::PasteTile, T::throttled, 1, {{Key::P, M::no_ctrl}}, 1, "P", "paste tile"},
    {Command::InsertBlock, T::throttled, 2, {{Key::Insert, M::any}, {Key::Pad0, M::any}}, 1, "Insert",
     "insert new block"},
    {Command::DeleteBlock, T::throttled, 2, {{Key::Del, M::any}, {Key::DelPad, M::any}}, 1, "Delete",
     "set tile value to 0, delete block"},
    {Command::Undo, T::throttled, 1, {{Key::U, M::plain}}, 1, "U", "undo, up to 100 times"},
    {Command::Save, T::held, 1, {{Key::S, M::any}}, 1, "S", "save changes"},
    {Command::Help, T::throttled, 1, {{Key::F1, M::any}}, 1, "F1", "help"},
    {Command::FullScreen, T::throttled, 1, {{Key::F4, M::any}}, 1, "F4", "full screen"},
    {Command::HideObjects, T::throttled, 1, {{Key::F8, M::any}}, 1, "F8", "hide objects"},
    {Command::HideBlocks, T::throttled, 1, {{Key::F9, M::any}}, 1, "F9", "hide blocks"},
    {Command::Holographic, T::throttled, 1, {{Key::F10, M::any}}, 1, "F10", "holographic view"},
    {Command::HideHud, T::throttled, 1, {{Key::F11, M::any}}, 1, "F11", "hide HUD"},
    {Command::ScreenShot, T::held, 1, {{Key::F12, M::any}}, 1, "F12", "take a screen shot, saved as DUMP.BMP"},
    {Command::Quit, T::held, 1, {{Key::Esc, M::any}}, 1, "Esc", "quit"},
    {Command::Redo, T::throttled, 3, {{Key::U, M::shift}, {Key::Y, M::ctrl}, {Key::Z, M::ctrl_shift}}, 2, "Shift U", "redo what U undid, up to 100 times"},
    {Command::NextHelpPage, T::once, 1, {{Key::PgDn, M::no_ctrl}}, 2, "Page Down, Up", "next, previous help page"},
    {Command::PreviousHelpPage, T::once, 1, {{Key::PgUp, M::no_ctrl}}, 2, nullptr, nullptr},
    {Command::TilePicker, T::once, 1, {{Key::T, M::any}}, 2, "T", "tile picker, click a tile to paint with it"},
    {Command::CopyRegion, T::once, 1, {{Key::C, M::ctrl}}, 2, "Ctrl C, X, V", "copy, cut region, paste it at the cursor"},
    {Command::CutRegion, T::once, 1, {{Key::X, M::ctrl}}, 2, nullptr, nullptr},
    {Command::PasteRegion, T::once, 1, {{Key::V, M::ctrl}}, 2, nullptr, nullptr},
    {Command::StepUp, T::once, 1, {{Key::Up, M::ctrl}}, 2, "Ctrl Arrows", "move across the map by one square"},
    {Command::StepDown, T::once, 1, {{Key::Down, M::ctrl}}, 2, nullptr, nullptr},
    {Command::StepLeft, T::once, 1, {{Key::Left, M::ctrl}}, 2, nullptr, nullptr},
    {Command::StepRight, T::once, 1, {{Key::Right, M::ctrl}}, 2, nullptr, nullptr},
    {Command::NextEnemy, T::once, 1, {{Key::Tab, M::plain}}, 2, "Tab, Shift Tab", "select next, previous enemy"},
    {Command::PreviousEnemy, T::once, 1, {{Key::Tab, M::shift}}, 2, nullptr, nullptr},
    {Command::EnemyPicker, T::once, 1, {{Key::E, M::plain}}, 2, "E", "enemy picker, adds one at the cursor"},
    {Command::EnemyMarkers, T::once, 1, {{Key::F7, M::any}}, 2, "F7", "enemy markers, kind in hex"},
    // Any of these closes the help screen.
    {Command::CloseHelp,
     T::held,
     6,
     {{Key::Up, M::no_ctrl}, {Key::Down, M::no_ctrl}, {Key::Left, M::no_ctrl}, {Key::Right, M::no_ctrl},
      {Key::Enter, M::any},
      {Key::Space, M::any}},
     0,
     nullptr,
     nullptr},
    {Command::NextScale, T::once, 1, {{Key::F3, M::any}}, 2, "F3", "next window scale that fits the desktop"},
    {Command::Overview, T::once, 1, {{Key::M, M::any}}, 2, "M", "whole level at a glance, click to go there"},
    {Command::Play, T::once, 1, {{Key::F5, M::any}}, 2, "F5", "save, import and play in the emulator"},
    {Command::FillTool, T::once, 1, {{Key::F, M::no_ctrl}}, 2, "F", "fill tool, click to fill with the tile"},
    {Command::NextMap, T::once, 1, {{Key::PgDn, M::ctrl}}, 2, "Ctrl Page Down, Up", "open the next, previous map of the folder"},
    {Command::PreviousMap, T::once, 1, {{Key::PgUp, M::ctrl}}, 2, nullptr, nullptr},
    // Undo as other editors have it: U's undo, with the camera brought to the
    // change when it lies off the screen (U itself leaves the camera).
    {Command::UndoAndShow, T::throttled, 1, {{Key::Z, M::ctrl}}, 0, nullptr, nullptr},
    {Command::LevelProperties, T::once, 1, {{Key::F6, M::any}}, 2, "F6", "level size, extra rows, weather, chase"},
    // The level box's own answers: Enter applies, D deletes the enemies the
    // new size leaves outside.
    {Command::BoxApply, T::once, 1, {{Key::Enter, M::any}}, 0, nullptr, nullptr},
    {Command::BoxDelete, T::once, 1, {{Key::D, M::plain}}, 0, nullptr, nullptr},
};
static_assert(sizeof TABLE / sizeof TABLE[0] == size_t(command_count), "every command has one entry");

// Checks for duplicates, not for sorting: Redo stands after Quit here, unlike in the enum.
// Together with the size check above it proves that no command is missing, since command_count
// entries without a repeat leave none out.
constexpr bool in_command_order() {
    bool seen[command_count] = {};
    for (const CommandEntry& e : TABLE) {
        if (seen[int(e.command)]) return false;
        seen[int(e.command)] = true;
    }
    return true;
}
static_assert(in_command_order(), "no command is listed twice");

// The shift and ctrl cases ask for their modifier alone, so Ctrl Shift Z matches the ctrl_shift
// chord of Redo but not the ctrl chord of UndoAndShow. no_ctrl leaves Shift open: Shift with an
// arrow key still moves the camera.
bool mods_match(Mods m, bool shift, bool ctrl) {
    switch (m) {
    case Mods::any: return true;
    case Mods::plain: return !shift && !ctrl;
    case Mods::shift: return shift && !ctrl;
    case Mods::ctrl: return ctrl && !shift;
    case Mods::no_ctrl: return !ctrl;
    case Mods::ctrl_shift: return ctrl && shift;
    }
    return false;
}

// What the mouse does, for the help pages: it has no entry in the key table.
struct MouseRow {
    int help_page;
    const char* help_keys;
    const char* help_text;
};

// All of these are on page 2, where help_rows puts them behind the key rows, so they are the first
// to go when max_rows is too small.
constexpr MouseRow MOUSE_ROWS[] = {
    {2, "Left button", "paint the picked tile, drag objects"},
    {2, "Right button", "pick the tile under the pointer"},
    {2, "Shift drag", "select a region of squares"},
    {2, "Wheel", "scroll, with Shift left and right"},
    {2, "tessrin.clip", "keeps the copied region for other maps"},
    {2, "Left on a name", "select, drag an enemy"},
    {2, "Braces, Plus, Del", "change, remove the selected enemy"},
};

}  // namespace

const CommandEntry* command_table() { return TABLE; }

// Searches by command, because the table is in help order and the enum value is no index into it.
const CommandEntry& command_entry(Command c) {
    for (const CommandEntry& e : TABLE)
        if (e.command == c) return e;
    return TABLE[0];  // unreachable: every command has an entry
}

bool shift_held(const InputSnapshot& in) { return in.held(Key::LShift) || in.held(Key::RShift); }
bool ctrl_held(const InputSnapshot& in) { return in.held(Key::LCtrl) || in.held(Key::RCtrl); }

// True for U and Tab. Z does not count, since its chord is ctrl_shift, but there the held Ctrl
// already makes note_key_chords own the key.
bool has_shift_binding(Key k) {
    for (const CommandEntry& e : TABLE)
        for (int i = 0; i < e.chord_count; ++i)
            if (e.chords[i].key == k && e.chords[i].mods == Mods::shift) return true;
    return false;
}

// With null previous_keys every held key counts as newly pressed and gets its chord anew.
// Otherwise a key that stays down takes neither branch below, which is what preserves the chord of
// its first frame.
void note_key_chords(uint8_t* chords, const InputSnapshot& in, const bool* previous_keys) {
    const bool shift = shift_held(in);
    const bool ctrl = ctrl_held(in);
    for (int k = 0; k < key_count; ++k) {
        if (!in.keys[size_t(k)]) {
            chords[k] = chord_free;
        } else if (!(previous_keys && previous_keys[k])) {
            // U pressed under Shift gets 1 | 2 = 3 and stays Redo when Shift is let go first,
            // instead of turning into Undo. Z under Ctrl gets 1 | 4 = 5. An arrow key under Shift
            // alone stays chord_free, as no Shift binding uses it.
            uint8_t chord = chord_free;
            if (ctrl || (shift && has_shift_binding(Key(k))))
                chord = uint8_t(chord_owned | (shift ? chord_shift : 0) | (ctrl ? chord_ctrl : 0));
            chords[k] = chord;
        }
    }
}

// Fires on the first chord that passes every test; a chord that fails does not stop the next one.
// Held and throttled triggers give the same answer here, as the pause is left to throttle_after
// (input.h).
bool command_fired(Command c, const InputSnapshot& in, const bool* previous_keys, const uint8_t* chords) {
    const CommandEntry& e = command_entry(c);
    for (int i = 0; i < e.chord_count; ++i) {
        const Chord& ch = e.chords[i];
        if (!in.held(ch.key)) continue;
        const uint8_t chord = chords ? chords[int(ch.key)] : chord_free;
        const bool owned = (chord & chord_owned) != 0;
        // An owned key takes both modifiers from its chord, so a modifier added later changes
        // nothing either: Z held with chord 5 stays UndoAndShow when Shift joins, and does not
        // become Redo.
        const bool shift = owned ? (chord & chord_shift) != 0 : shift_held(in);
        const bool ctrl = owned ? (chord & chord_ctrl) != 0 : ctrl_held(in);
        if (!mods_match(ch.mods, shift, ctrl)) continue;
        // The key itself must be new, not just the combination: with C already down, pressing Ctrl
        // matches CopyRegion but does not fire it. With null previous_keys a once binding fires in
        // every frame.
        if (e.trigger == Trigger::once && previous_keys && previous_keys[int(ch.key)]) continue;
        return true;
    }
    return false;
}

// The arrays need room for max_rows pointers. They receive the table's constant strings, which the
// caller must not free.
int help_rows(int page, const char** keys, const char** texts, int max_rows) {
    int n = 0;
    for (const CommandEntry& e : TABLE) {
        if (e.help_page != page || !e.help_keys || n >= max_rows) continue;
        keys[n] = e.help_keys;
        texts[n] = e.help_text;
        ++n;
    }
    for (const MouseRow& r : MOUSE_ROWS) {
        if (r.help_page != page || n >= max_rows) continue;
        keys[n] = r.help_keys;
        texts[n] = r.help_text;
        ++n;
    }
    return n;
}
