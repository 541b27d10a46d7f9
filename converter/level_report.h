#pragma once
// The converter's view of the level tables: which maps this run's ROM holds
// (found once, before any action) and the -info report of one level.
#include <cstdint>
#include <optional>

#include "converter/report.h"
#include "converter/run.h"
#include "rom/level_header.h"

// Fills run.map_present (see find_present_maps). Returns the first offset
// read past the ROM's end.
std::optional<uint32_t> build_map_present_table(Run& run);
bool map_exists(const Run& run, uint8_t map);

// The -info action: prints level L's name, bonuses and header.
// Sets run.level_name; the report holds what it prints.
void report_level(Run& run, uint8_t level, ActionReport& report);
void report_level(Run& run, uint8_t level);
