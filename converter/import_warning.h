#pragma once
// The warning an import ends with when levels lost their map, worded once
// for every program that imports: romsmith -import prints it after "done!",
// the editor's play-test writes it to standard error in full (and words its
// short message line from the levels themselves).
#include <string>
#include <vector>

#include "rom/level_entry.h"

// How many lost levels the warning names; a line counts the others.
constexpr size_t lost_levels_named = 3;

// "WARNING: 2 levels can no longer be played: ..." with the first few levels
// by number, name and map, and the way to keep every level, each line ended
// by a line feed; "" when no level was lost.
std::string levels_lost_warning(const std::vector<LostLevel>& lost);
