#pragma once
// The -all action: a folder ready for editing in one run.
#include "converter/run.h"

// Writes every map the ROM holds, the themes those maps use and
// "tessrin.dat", one line per file and a summary. A map file already there
// is never replaced: one that differs from the ROM's map is kept (the user's
// edits), and the summary names the kept ones. Returns true when every file
// was written, left unchanged or kept; otherwise (a file failed or lacks its
// enemies) pauses once, after the summary.
bool extract_all(Run& run);
