#pragma once
// The play-test (F5): the map saved when it has unsaved work, its folder's
// maps imported into play.bin, a fresh copy of the ROM the folder came from
// (as romsmith -all recorded it), and the emulator started on play.bin. The
// ROM itself is never written. The steps that need the rest of the suite
// (saving, the import, starting the emulator) are given by the caller.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/tools/playtest/emulator.h"
#include "rom/level_entry.h"

constexpr const char* PLAY_ROM_NAME = "play.bin";

// What an import came to: done, or the first "ERROR: " line it reported.
struct PlayImport {
    bool ok = false;
    std::string first_error;
    // What the import says besides (the starting level, larger grids), whole.
    std::string notes;
    // The levels the ROM could play before the import and cannot after it.
    std::vector<LostLevel> lost;
};

struct PlayTest {
    std::string map_path;  // the map being edited; its folder is the play-test's
    bool unsaved = false;  // the map has edits not yet saved
    // Saves the map: "" when saved, otherwise the save's message.
    std::function<std::string()> save;
    // Imports every map file of folder into the ROM file at rom_path,
    // rewriting it in place, with the checks and refusals of romsmith -import.
    std::function<PlayImport(const std::string& rom_path, const std::string& folder)> import_maps;
    // Starts the emulator on rom_path and returns at once.
    std::function<EmulatorStart(const std::string& rom_path)> start_emulator;
    // Ends the emulator an earlier play-test started, if it still runs:
    // called before play.bin is made again. Unset: nothing to end.
    std::function<void()> end_running;
    // Writes a text in full to standard error (the levels lost, why the
    // record is damaged, how the emulator ended). Unset: not written.
    std::function<void(const std::string&)> tell;
};

// Runs the play-test and returns the message line's text (in the font's
// alphabet) that says what happened or why it stopped. Stops at the first
// failing step: a failed save, a missing or damaged record, a recorded ROM
// that is missing, is play.bin itself or has changed since, a play.bin that
// cannot be made, a failed import (play.bin then stays as it was). The
// emulator is started only on a complete play.bin.
std::string play_test(const PlayTest& p);

// romsmith -import's own import (the same checks and refusals) of every map
// file of folder into the ROM file at rom_path.
PlayImport import_for_play(const std::string& rom_path, const std::string& folder);
// The same with the level data's starting level set to the first level that
// plays map (none: the map has no number); notes says when no level plays it
// and warns of grids larger than the ROM's own.
PlayImport import_for_play_at(const std::string& rom_path, const std::string& folder, std::optional<uint8_t> map);
