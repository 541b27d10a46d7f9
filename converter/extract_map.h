#pragma once
// The -map action.
#include <cstdint>

#include "converter/run.h"

// Writes "mapXX.zvm" for one map, keeping only the filtered block type
// (0xFF keeps every type).
void extract_map(Run& run, uint8_t map, uint8_t block_filter);
