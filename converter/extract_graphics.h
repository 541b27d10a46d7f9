#pragma once
// The -theme and -resource actions: graphics gathered from their fixed places
// in the ROM into the files the editor loads.
#include <cstdint>

#include "converter/run.h"

// Writes "themeX.zvt" for theme 1 to 10.
void extract_theme(Run& run, uint8_t theme);
// Writes "tessrin.dat", the editor's graphics.
void extract_resource(Run& run);
