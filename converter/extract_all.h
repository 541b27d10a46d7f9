#pragma once
// The -all action: a folder ready for editing in one run.
#include "converter/run.h"

// Writes every map the ROM holds, the themes those maps use and
// "tessrin.dat", one line per file and a summary. A map file already there
// is never replaced: one that differs from the ROM's map is kept. Returns
// true when every file holds all the ROM has for it; otherwise pauses once,
// after the summary.
bool extract_all(Run& run);
