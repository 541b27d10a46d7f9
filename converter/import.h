#pragma once
// The -import action. Where the rebuilt level data goes, the level order it
// writes and the program references it points at the data are the
// cartridge's layout (rom/layout.h).
#include "converter/run.h"
#include "rom/compression.h"

// -import: reads every "mapXX.zvm" of the current directory back into the ROM.
// Tile layouts are encoded with the compressor given.
void import_maps(Run& run, Compressor compressor = compress);
