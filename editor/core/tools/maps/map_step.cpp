#include "editor/core/tools/maps/map_step.h"

#include <cstdio>

MapStep step_map(std::optional<int> current, const std::vector<int>& present, MapStepDirection direction) {
    MapStep step;
    if (!current) {
        step.message = "THIS MAP'S FILE NAME HAS NO MAP NUMBER.";
        return step;
    }
    const bool next = direction == MapStepDirection::next;
    for (int m : present) {
        if (next ? m <= *current : m >= *current) continue;
        if (!step.map || (next ? m < *step.map : m > *step.map)) step.map = m;
    }
    if (!step.map) step.message = next ? "THIS IS THE LAST MAP." : "THIS IS THE FIRST MAP.";
    return step;
}

std::string map_not_opened_message(int map) {
    char text[48];
    std::snprintf(text, sizeof text, "MAP %02X CANNOT BE OPENED.", unsigned(map) & 0xFFu);
    return text;
}
