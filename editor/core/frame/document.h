#pragma once
// The editor's program-wide state: the model's parts (model/parts.h) side by
// side with what the tools keep. main() creates one Document; only the
// frame's top level takes it whole.
#include "editor/core/base/message_line.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "editor/core/tools/level/level_box.h"
#include "editor/core/tools/maps/map_tools.h"
#include "editor/core/tools/overview/big_picture_state.h"
#include "editor/core/tools/playtest/play_setup.h"

// The editor's program-wide state: its parts side by side. main() creates
// one and passes each function the parts it reads and writes.
struct Document {
    Interaction interaction;  // the tool and the layer over the map: what the editor is doing
    Map map;
    Graphics graphics;
    View view;
    InputState input;
    History history;
    RegionClipboard clipboard;
    MessageLine message;  // what the last action said, for three seconds
    BigPicture big_picture;  // the scale, and the whole level at a glance (M)
    PlaySetup play;       // what F5 needs besides the map
    PlaySession playing;  // the emulator F5 started last
    MapTools tools;       // the fill tool, moving between maps, tessrin.clip
    EnemyEditing enemies;
    LevelBox level;       // the level properties box (F6)
};
