#pragma once
// Saving the map: the map written back as a current-form map file with
// the 30-byte header, into the file it was loaded from.
#include <string>

#include "editor/core/model/parts.h"
#include "editor/core/base/platform.h"
#include "formats/bytes.h"

// Builds the bytes of the saved file. Returns "" and fills out, or the
// problem when the map cannot be expressed in the format (too large).
std::string build_saved_map(const Map& map, Bytes& out);

// Writes the map next to its file under a temporary name and moves it over
// the map only when every byte is out, so a failed save never leaves a
// truncated map; a map that cannot be written in place (made read-only) is
// not replaced. On success the screen is blanked (the sign of a save); on
// failure a message names the file. The map is never changed.
bool save_map(const Map& map, Platform& platform);

// The save of S (and of F5 and the unsaved-changes box): save_map, and on
// success the map counts as saved from now on (the history and the title).
bool save_document(Map& map, History& history, Platform& platform);
