#pragma once
// F5 in the editor: the play-test (play_test.h) on the map being edited,
// with the editor's own save, romsmith -import's import and the emulator
// found beside tessrin; what it came to is shown on the message line.
#include <cstdint>

#include "editor/core/model/parts.h"
#include "editor/core/base/message_line.h"
#include "editor/core/base/platform.h"
#include "editor/core/tools/playtest/play_setup.h"

// Runs the play-test on the map: saved first as S saves it when the history
// has unsaved work (a failed save shows its message as S does and stops
// F5), then play.bin made and the emulator started. Posts the outcome on the
// message line at tick (and in full on standard error what it must say
// whole). An emulator that session holds from an earlier F5 is ended before
// play.bin is made again; the one started now is kept there.
void play_key(Map& map, History& history, MessageLine& message, const PlaySetup& setup, uint32_t tick,
              Platform& platform, PlaySession& session);
