#pragma once
// The -decompress action.
#include <cstdint>

#include "converter/report.h"
#include "converter/run.h"

// Decodes the stream at the address into "0x<ADDRESS>.dat".
void decompress_dump(const Run& run, uint32_t address, ActionReport& report);
// The same, its report printed at once.
void decompress_dump(Run& run, uint32_t address);
