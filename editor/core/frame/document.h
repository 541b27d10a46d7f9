#pragma once
// The editor's program-wide state, in two halves: the session, which lasts
// from start-up to exit, and the edit of the open map, which a move to
// another map replaces whole with a fresh one. main() creates one Document;
// only the frame's top level takes it whole, every other function the parts
// it reads and writes.
#include "editor/core/base/message_line.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "editor/core/tools/level/level_box.h"
#include "editor/core/tools/maps/map_tools.h"
#include "editor/core/tools/overview/big_picture_state.h"
#include "editor/core/tools/playtest/play_setup.h"

// What outlives a map: the tool and the layer over the map, the screen and
// the switches the user set, the brushes and the keys and button as last
// seen, the clipboard, the message line, the scale, the play-test, the
// data folder and the clipboard file's state.
struct EditorSession {
    Interaction interaction;  // the tool and the layer over the map: what the editor is doing
    View view;
    InputState input;
    RegionClipboard clipboard;
    MessageLine message;     // what the last action said, for three seconds
    BigPicture big_picture;  // the scale, and the whole level at a glance (M)
    PlaySetup play;          // what F5 needs besides the map
    PlaySession playing;     // the emulator F5 started last
    MapTools tools;          // moving between maps, tessrin.clip
};

// What belongs to the open map: the map and its graphics, its history, and
// the selections and boxes that name its squares and enemies. Each member
// starts as a freshly loaded map has it.
struct MapEdit {
    Map map;
    Graphics graphics;
    History history;
    Region region;        // the selected squares
    EnemyEditing enemies;  // the selected enemy, its field, its drag; the enemy picker's square
    LevelBox level;       // the level properties box (F6) and the level size the view was fitted to
};

// The two halves side by side: doc.map, doc.view and so on name the parts.
struct Document : EditorSession, MapEdit {};

inline EditorSession& session_of(Document& doc) { return doc; }
inline const EditorSession& session_of(const Document& doc) { return doc; }
inline MapEdit& map_edit_of(Document& doc) { return doc; }
inline const MapEdit& map_edit_of(const Document& doc) { return doc; }
