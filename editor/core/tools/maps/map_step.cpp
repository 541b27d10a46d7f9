/*
 * Picks the neighbouring map number for a move and words the message-line texts about maps that
 * could not be opened. A step carries either a map or a message, never both.
 */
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
        // Drops the open map's own number along with those on the wrong side, so it may be in the
        // list or not.
        if (next ? m <= *current : m >= *current) continue;
        // Keeps the nearest so far, whatever the order: from 5 among 9, 2, 7, next takes 9 and
        // then 7, previous takes 2.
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

std::string maps_skipped_message(const std::vector<int>& maps, const std::string& reason, bool moved) {
    if (maps.empty()) return "";
    char number[4];
    std::string list;
    for (size_t i = 0; i < maps.size(); ++i) {
        // The mask holds the text to two digits, which fit the buffer.
        std::snprintf(number, sizeof number, "%02X", unsigned(maps[i]) & 0xFFu);
        list += (i ? ", " : "") + std::string(number);
    }
    if (maps.size() == 1) {
        const std::string head = moved ? "SKIPPED MAP " + list + "." : map_not_opened_message(maps[0]);
        return reason.empty() ? head : head + " " + reason;
    }
    return moved ? "SKIPPED MAPS " + list + ", THEY CANNOT BE OPENED." : "MAPS " + list + " CANNOT BE OPENED.";
}
