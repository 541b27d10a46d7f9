#pragma once
// The converter's actions, run by the driver in a fixed order. Each reports
// its own problems as "ERROR: " lines through run.con.
#include <cstdint>
#include <string>

#include "converter/run.h"

// Writes "mapXX.zvm" for one map, keeping only the filtered block type
// (0xFF keeps every type).
void extract_map(Run& run, uint8_t map, uint8_t block_filter);
// Writes "themeX.zvt" for theme 1 to 10.
void extract_theme(Run& run, uint8_t theme);
// Writes "tessrin.dat", the editor's graphics.
void extract_resource(Run& run);
// Reads every "mapXX.zvm" of the current directory back into the ROM.
void import_maps(Run& run);

// Called by an action once it has built the file name in run.buf: when the
// action read past the end of the ROM, the file would carry zeros that are
// not in the ROM, so it is reported with the action's name (during, e.g.
// "theme extraction") and must not be written. Returns true in that case.
bool refuse_output_past_rom_end(Run& run, const char* during, const std::string& name);
