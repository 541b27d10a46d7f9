#pragma once
// The -decompress action.
#include <cstdint>

#include "converter/run.h"

// Decodes the stream at the address into "0x<ADDRESS>.dat".
void decompress_dump(Run& run, uint32_t address);
