#pragma once
// The -import action: import_folder on the current folder, its outcome
// printed as the import's report.
#include "converter/import_folder.h"
#include "converter/run.h"

// -import: reads every "mapXX.zvm" of the current directory back into the ROM.
// Tile layouts are encoded with the compressor given.
void import_maps(Run& run, Compressor compressor = compress);

// Prints what an import did: the map files read, the steps of the rebuild
// and where each layout went, then "done!" or its errors.
void print_import(Console& con, const ImportOutcome& outcome);
