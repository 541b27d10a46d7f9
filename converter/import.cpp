// The -import action's report: the import runs apart from the console
// (import_folder) and its outcome is printed here, step by step as the
// rebuild went.
#include "converter/import.h"

#include "converter/import_warning.h"

namespace {

const char* const layout_names[4] = {"tile", "block", "background", "enemy"};

bool stopped_by(const ImportOutcome& outcome, ImportProblem::Kind kind) {
    for (const ImportProblem& p : outcome.problems)
        if (p.kind == kind) return true;
    return false;
}

// The steps of the rebuild, in the order they were written.
void print_rebuild(Console& con, const ImportOutcome& outcome) {
    con.print("starting level\n");
    con.print("pointer to level order\n");
    con.print("map pointers\n");
    con.print("level order\n");
    con.print("level data\n");
    for (const ImportedMap& m : outcome.maps) {
        con.print("  appending map 0x%02X...\n", m.map);
        for (int l = 0; l < 4; ++l)
            con.print("    - %s layout (0x%06X, 0x%04X)\n", layout_names[l], m.layouts[l].at, m.layouts[l].size);
    }
    con.print("level headers\n");
    con.print("pointers\n");
    con.print("\nadjusting file size...");
    con.print("\nfixing checksum...");
}

// A level whose map has no map file points at the level data base instead of
// a level header, so the game cannot play it. The import still writes what it
// was given (importing a few maps is a way of working), but says so last,
// after "done!", where it is seen; silent when no level lost its map.
void warn_of_levels_lost(Console& con, const std::vector<LostLevel>& lost) {
    if (!lost.empty()) con.print("\n%s", levels_lost_warning(lost).c_str());
}

// A map larger than any the game itself has may not fit the game's memory
// for a level, which nobody has measured: said after the import, map by map.
void warn_of_larger_grids(Console& con, const ImportOutcome& outcome) {
    for (const LargerGrid& g : outcome.larger_grids) con.print("\nWARNING: %s\n", larger_grid_text(g).c_str());
}

// Blocks the game's block stream has no room for are left out by the
// encoder; the map file still has them, so the designer is told, map by map.
void warn_of_block_losses(Console& con, const ImportOutcome& outcome) {
    for (const ImportedMap& m : outcome.maps)
        if (m.blocks_lost.total() != 0) con.print("\nWARNING: %s\n", block_losses_text(m.map, m.blocks_lost).c_str());
}

}  // namespace

void print_import(Console& con, const ImportOutcome& outcome) {
    const std::vector<ImportProblem>& problems = outcome.problems;
    // The problems found before any map file is read stop the import with their lines alone.
    for (const ImportProblem& p : problems)
        if (p.kind == ImportProblem::two_files_for_a_map || p.kind == ImportProblem::rom_unreadable ||
            p.kind == ImportProblem::rom_locked || p.kind == ImportProblem::not_a_cartridge)
            con.error("%s", p.text.c_str());
    if (stopped_by(outcome, ImportProblem::two_files_for_a_map)) {
        con.print("\nnothing was imported; the ROM file is unchanged\n");
        return;
    }
    for (const ImportedMap& m : outcome.maps) {
        con.print("map%02X.zvm\n", m.map);
        if (m.problem >= 0) con.error("%s", problems[size_t(m.problem)].text.c_str());
    }
    if (stopped_by(outcome, ImportProblem::damaged_map)) {
        con.print("\nnothing was imported; the ROM file is unchanged\n");
        return;
    }
    for (const ImportProblem& p : problems)
        if (p.kind == ImportProblem::no_map_files || p.kind == ImportProblem::past_address_space)
            con.error("%s", p.text.c_str());
    if (!outcome.rom_built) return;
    print_rebuild(con, outcome);
    if (!outcome.rom_written) {
        con.print("\n");
        con.error("%s", problems.empty() ? "" : problems.back().text.c_str());
        return;
    }
    con.print("\nfreeing data...");
    con.print("\ndone!\n");
    warn_of_levels_lost(con, outcome.levels_lost);
    warn_of_larger_grids(con, outcome);
    warn_of_block_losses(con, outcome);
}

void import_maps(Run& run, Compressor compressor) {
    print_import(run.con, import_folder(run.rom, ".", compressor));
}
