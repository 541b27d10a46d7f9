#pragma once
// The -all action: a folder ready for editing in one run.
#include "converter/run.h"

// Writes every map the ROM holds, the themes those maps use and
// "tessrin.dat", one line per file and a summary; pauses at most once, at
// the end, and only when a file could not be written.
void extract_all(Run& run);
