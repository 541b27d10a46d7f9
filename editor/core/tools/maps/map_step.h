#pragma once
// Moving to the next or previous map of the map's folder: which map number
// comes next among those present, or why the editor stays where it is. The
// folder listing is the caller's (the map numbers of the map files found).
#include <optional>
#include <string>
#include <vector>

enum class MapStepDirection { next, previous };

struct MapStep {
    std::optional<int> map;  // the map to open; empty: stay
    std::string message;     // why it stays, for the message line; "" when it moves
};

// current: the open map's number, or empty when its file name carries none.
// present: the map numbers found in the folder, in any order, the open map's
// own number included or not.
MapStep step_map(std::optional<int> current, const std::vector<int>& present, MapStepDirection direction);

// The message-line text for a map that was chosen but could not be opened.
std::string map_not_opened_message(int map);
// The message-line text for maps passed over because they could not be
// opened: `moved` when a map beyond them was opened, else the editor stayed.
// With one map, `reason` (short) follows; with more, their numbers only.
std::string maps_skipped_message(const std::vector<int>& maps, const std::string& reason, bool moved);
