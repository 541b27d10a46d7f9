/*
 * Lists the levels in two passes. The first reads each level entry and measures the widest name,
 * size and theme; the second formats the lines with those widths, so nothing can be printed until
 * all entries are read. The size and attribute texts are built by the same functions for measuring
 * and for printing, which keeps the columns aligned.
 */
#include "converter/level_list.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "converter/output.h"
#include "rom/layout.h"

std::string level_size_text(const LevelHeader& h) {
    std::string size = std::to_string(h.width) + " x " + std::to_string(h.height) + " screens";
    // One unit of extra_rows is two rows, so a value of 3 reads "+ 6 rows".
    if (h.extra_rows != 0) size += " + " + std::to_string(2 * h.extra_rows) + " rows";
    return size;
}

std::string level_attributes_text(const LevelHeader& h) {
    std::string text = h.chase() ? "chase" : "";
    if (h.weather() != 0) text += (text.empty() ? "" : "; ") + std::string(map_weather_names[h.weather()]);
    return text;
}

std::string level_list_line(const LevelEntry& e, size_t name_width, size_t size_width, size_t theme_width) {
    char head[16];
    std::snprintf(head, sizeof head, "%02X  ", e.level);
    // The widths are unsigned: without the comparison, a name longer than name_width would wrap to
    // a huge padding count.
    std::string line = head + e.name + std::string(name_width > e.name.size() ? name_width - e.name.size() : 0, ' ');
    char map[16];
    std::snprintf(map, sizeof map, "  map %02X  ", e.map);
    line += map;
    // Returns before the header is used, since its fields describe no map here.
    if (!e.map_present) return line + "no map";
    const std::string size = level_size_text(e.header);
    line += size + std::string(size_width > size.size() ? size_width - size.size() : 0, ' ') + "  " +
            theme_name(e.header.map_theme());
    // Chase and weather after the theme, only where one is set.
    const std::string attributes = level_attributes_text(e.header);
    if (attributes.empty()) return line;
    const size_t theme = std::string(theme_name(e.header.map_theme())).size();
    return line + std::string(theme_width > theme ? theme_width - theme : 0, ' ') + "  " + attributes;
}

void list_levels(const Run& run, ActionReport& report) {
    std::vector<LevelEntry> levels;
    size_t name_width = 0, size_width = 0, theme_width = 0;
    std::optional<uint32_t> past_end;
    for (int level = 0; level < level_count; ++level) {
        levels.push_back(read_level_entry(run.rom.bytes, uint8_t(level)));
        const LevelEntry& e = levels.back();
        name_width = std::max(name_width, e.name.size());
        // Lines ending in "no map" have no size or theme column, so they must not widen those
        // columns.
        if (e.map_present) {
            size_width = std::max(size_width, level_size_text(e.header).size());
            theme_width = std::max(theme_width, std::string(theme_name(e.header.map_theme())).size());
        }
        // Keeps the first read past the end, in level order; later ones are not reported.
        if (!past_end) past_end = e.past_end;
    }
    for (const LevelEntry& e : levels)
        report.print("%s\n", level_list_line(e, name_width, size_width, theme_width).c_str());
    for (const LevelEntry& e : levels)
        if (!e.name_ended) report.error("the name of level %02X at 0x%X has no end mark", e.level, e.name_at);
    report_read_past_end(report, past_end, "by the level list");
}

void list_levels(Run& run) {
    ActionReport report;
    list_levels(run, report);
    present(run.con, report);
}
