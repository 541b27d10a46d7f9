/*
 * Builds the closing warning as one string: a headline worded for one or several levels, a capped
 * list of the lost levels, and the advice.
 */
#include "converter/import_warning.h"

#include <cstdio>

#include "formats/program_names.h"

std::string levels_lost_warning(const std::vector<LostLevel>& lost) {
    if (lost.empty()) return "";
    std::string w = lost.size() == 1
                        ? "WARNING: 1 level can no longer be played: its map had no map file in this folder.\n"
                        : "WARNING: " + std::to_string(lost.size()) +
                              " levels can no longer be played: their maps had no map file in this folder.\n";
    for (size_t i = 0; i < lost.size() && i < lost_levels_named; ++i) {
        // Only the fixed-width parts go through this buffer; the name is appended as a string, so
        // a long one is not cut.
        char line[64];
        std::snprintf(line, sizeof line, "  level %02X ", lost[i].level);
        w += line + (lost[i].name.empty() ? "" : lost[i].name + " ");
        std::snprintf(line, sizeof line, "(map %02X)\n", lost[i].map);
        w += line;
    }
    // With 5 levels lost and 3 named, this adds "and 2 more"; the test also keeps the unsigned
    // subtraction from wrapping.
    if (lost.size() > lost_levels_named) w += "  and " + std::to_string(lost.size() - lost_levels_named) + " more\n";
    return w + "To import every map, run \"" ROMSMITH_PROGRAM " <original ROM> -all\" in this folder first (it keeps\n"
               "the map files you edited and adds the others), then import into a fresh copy of that ROM.\n";
}
