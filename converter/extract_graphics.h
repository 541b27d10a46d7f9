#pragma once
// The -theme and -resource actions: graphics gathered from their fixed places
// in the ROM into the files the editor loads.
#include <cstdint>

#include "converter/report.h"
#include "converter/run.h"

// Writes "themeX.zvt" for theme 1 to 10. True when the file was written
// without an error; what the action has to say goes into the report.
bool extract_theme(const Run& run, uint8_t theme, ActionReport& report);
// Writes "tessrin.dat", the editor's graphics, the same way.
bool extract_resource(const Run& run, ActionReport& report);
// The same, their reports printed at once (the -theme and -resource actions).
void extract_theme(Run& run, uint8_t theme);
void extract_resource(Run& run);
