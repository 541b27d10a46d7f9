/*
 * Fills in the run's table of present maps and writes the detailed report of one level. map_exists
 * answers from that table, so build_map_present_table has to run first, and again if the ROM bytes
 * change. report_level does not use the table: it reads the level entry afresh and takes the map's
 * presence from there.
 */
#include "converter/level_report.h"

#include "converter/output.h"
#include "rom/cartridge.h"
#include "rom/level_entry.h"

std::optional<uint32_t> build_map_present_table(Run& run) {
    const MapPresence found = find_present_maps(run.rom.bytes);
    for (int m = 0; m < map_count; ++m) run.map_present[m] = found.present[size_t(m)];
    return found.past_end;
}

// The range test comes first so that a map number past the table never indexes it.
bool map_exists(const Run& run, uint8_t map) { return map < map_count && run.map_present[map]; }

void report_level(Run& run, uint8_t level, ActionReport& report) {
    const LevelEntry e = read_level_entry(run.rom.bytes, level);
    const LevelHeader& h = e.header;
    const uint8_t map = e.map;
    // The name stays in the run after the report, replacing that of any level reported before.
    run.level_name = e.name;

    report.print("\n");
    report.print("LEVEL:         0x%02X\n", level);
    report.print("NAME:          %s\n", run.level_name.c_str());
    if (e.has_name) {
        report.print("\n");
        // The bonus is held in thousands: 5 prints as 5000 points.
        report.print("PATH BONUS:    %i points\n", e.path_bonus * 1000);
        report.print("SPEED BONUS:   %i seconds\n", e.speed_bonus);
    }
    report.print("\n");
    report.print("MAP:           0x%02X\n", map);
    report.print("LEVEL X:       %i screens (0x%04X px)\n", h.width, h.width * 320u);
    // A screen is 224 px high and each unit of extra_rows adds two rows, 32 px together: 2 screens
    // with extra_rows 1 print "2 screens + 2 rows (0x01E0 px)".
    if (h.extra_rows != 0)
        report.print("LEVEL Y:       %i screens + %i rows (0x%04X px)\n", h.height, 2 * h.extra_rows,
                  h.height * 224u + h.extra_rows * 32u);
    else
        report.print("LEVEL Y:       %i screens (0x%04X px)\n", h.height, h.height * 224u);
    report.print("MAP THEME:     %s (0x%X)\n", theme_name(h.map_theme()), h.map_theme());
    report.print("ATTRIBUTES:    ");
    if (h.chase()) report.print("chase");
    if (h.weather() != 0) {
        // Indexed by weather(), which must stay within 0 to 3; the empty first entry only keeps
        // the numbering.
        static constexpr const char* weather_names[4] = {"", "lava", "weather", "weather + hail"};
        if (h.chase()) report.print("; ");
        report.print("%s", weather_names[h.weather()]);
    }
    report.print("\n");
    report.print("START X:       0x%04X px\n", h.start_x);
    report.print("START Y:       0x%04X px\n", h.start_y);
    report.print("END X:         0x%04X px\n", h.end_x);
    report.print("END Y:         0x%04X px\n", h.end_y);
    report.print("\n");
    report.print("TOTAL SCREENS: %i\n", h.width * h.height);
    // The true square count: the 16-bit grid size would wrap above 46 screens.
    report.print("GRID SIZE:     %u squares\n", h.grid_squares());
    report.print("\n\n");
    // The same rule as the map-present table: a report of a map the ROM does
    // not hold shows whatever bytes lie where its header would be.
    if (!e.map_present)
        report.print("WARNING: map 0x%02X does not exist in this ROM; the values above are not a level header\n", map);
    if (!e.name_ended) report.error("the name of level %02X at 0x%X has no end mark", level, e.name_at);
    report_read_past_end(report, e.past_end, "by the level report");
}

void report_level(Run& run, uint8_t level) {
    ActionReport report;
    report_level(run, level, report);
    present(run.con, report);
}
