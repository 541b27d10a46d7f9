#pragma once
// The converter's texts for what the codecs hand back: the size report after
// a decode and the lines for block entries of unknown types. They go into
// the action's report; the Console forms print them at once.
#include <string>

#include "converter/report.h"
#include "rom/block_codec.h"
#include "rom/compression.h"
#include "rom/enemy_codec.h"

// The size report printed after every decode.
void print_size_report(ActionReport& report, const Decompressed& d);
void print_size_report(Console& con, const Decompressed& d);

// The line and pause of each unknown entry kept, as the game's tools always
// have, then one line for the entries left unshown (without pausing).
void report_unknown_blocks(ActionReport& report, const DecodedBlocks& blocks);
void report_unknown_blocks(Console& con, const DecodedBlocks& blocks);

// The error text for enemies that could not be read, without "ERROR: ".
std::string enemy_finding_text(const EnemyFinding& f);
