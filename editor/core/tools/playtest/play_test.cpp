#include "editor/core/tools/playtest/play_test.h"

#include <cstdio>
#include <filesystem>

#include "converter/import_folder.h"
#include "converter/import_warning.h"
#include "editor/core/base/message_line.h"
#include "formats/bytes.h"
#include "formats/map_folder.h"
#include "rom/layout.h"
#include "rom/rom_reader.h"
#include "rom/rom_record.h"
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string name_of(const fs::path& p) { return to_font_alphabet(p.filename().string()); }

std::string hex4(unsigned v) {
    char s[8];
    std::snprintf(s, sizeof s, "%04X", v & 0xFFFF);
    return s;
}

// Whether the recorded ROM is the very file play.bin is (or leads to): the
// same path, or the same file through a link.
bool is_play_rom(const fs::path& rom, const fs::path& play) {
    std::error_code rom_error, play_error;
    const fs::path a = fs::weakly_canonical(rom, rom_error), b = fs::weakly_canonical(play, play_error);
    if (!rom_error && !play_error && a == b) return true;
    return fs::equivalent(rom, play, rom_error) && !rom_error;
}

// A name of our own beside play.bin for the copy being imported into, taken
// only when free, so no file of the user's is ever used; "" when none is.
std::string scratch_name(const fs::path& folder) {
#ifdef _WIN32
    const long long pid = ::_getpid();
#else
    const long long pid = ::getpid();
#endif
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path p = folder / (".~play" + std::to_string(pid) + "-" + std::to_string(attempt) + ".bin");
        if (!output_exists(p.string())) return p.string();
    }
    return "";
}

// play.bin made from rom: the copy is imported into under a scratch name and
// renamed over play.bin only when the import is done, so play.bin is never
// half-made. Returns "" or the message.
std::string make_play_rom(const PlayTest& p, const Bytes& rom, const fs::path& folder, const fs::path& play,
                          std::vector<LostLevel>& lost) {
    if (Status s = check_output(play.string()); !s) return "PLAY. PLAY.BIN NOT MADE, " + s.problem().what;
    std::error_code ec;
    // A link is kept: the file it leads to is replaced.
    const fs::path target = fs::is_symlink(fs::symlink_status(play, ec)) ? fs::canonical(play, ec) : play;
    const std::string scratch = scratch_name(target.parent_path());
    if (scratch.empty()) return "PLAY. PLAY.BIN NOT MADE, NO FREE NAME FOR ITS COPY";
    if (Status s = write_file_atomic(scratch, rom); !s) return "PLAY. PLAY.BIN NOT MADE, " + s.problem().what;
    const PlayImport imported = p.import_maps(scratch, folder.string());
    if (!imported.ok) {
        std::remove(scratch.c_str());
        return imported.first_error.empty() ? "PLAY. THE IMPORT FAILED" : imported.first_error;
    }
    lost = imported.lost;
    if (!rename_over(scratch.c_str(), target.string().c_str())) {
        std::remove(scratch.c_str());
        return "PLAY. PLAY.BIN CANNOT BE REPLACED, IS IT STILL OPEN?";
    }
    return "";
}

void tell(const PlayTest& p, const std::string& text) {
    if (!p.tell || text.empty()) return;
    p.tell(text.back() == '\n' ? text.substr(0, text.size() - 1) : text);
}

// The short form of the levels-lost warning for the message line: the first
// few levels by number, then how many more; "" when none was lost.
std::string lost_note(const std::vector<LostLevel>& lost) {
    if (lost.empty()) return "";
    std::string note = lost.size() == 1 ? ". LEVEL " : ". LEVELS ";
    for (size_t i = 0; i < lost.size() && i < lost_levels_named; ++i)
        note += (i ? ", " : "") + hex4(lost[i].level).substr(2);
    if (lost.size() > lost_levels_named) note += " AND " + std::to_string(lost.size() - lost_levels_named) + " MORE";
    return note + (lost.size() == 1 ? " LOST ITS MAP" : " LOST THEIR MAP");
}

std::string run(const PlayTest& p) {
    if (p.unsaved) {
        const std::string failed = p.save();
        if (!failed.empty()) return failed;
    }
    fs::path folder = fs::path(p.map_path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const fs::path play = fs::absolute(folder / PLAY_ROM_NAME, ec).lexically_normal();

    const RomRecordRead record = read_rom_record(folder.string());
    switch (record.trouble) {
    case RomRecordTrouble::none: break;
    case RomRecordTrouble::missing: return "PLAY. NO ROM.TXT BESIDE THE MAP, ROMSMITH ALL WRITES IT";
    case RomRecordTrouble::unreadable:
        tell(p, record.message());
        return "PLAY. ROM.TXT BESIDE THE MAP CANNOT BE READ";
    case RomRecordTrouble::damaged:
        tell(p, record.message());
        return "PLAY. ROM.TXT BESIDE THE MAP IS DAMAGED";
    }
    const fs::path rom_path = record.value().rom_path;
    const std::string rom_name = name_of(rom_path);
    if (is_play_rom(rom_path, play)) return "PLAY. THE RECORDED ROM IS PLAY.BIN ITSELF, EXTRACT AGAIN";
    if (!output_exists(rom_path.string())) return "PLAY. THE RECORDED ROM " + rom_name + " IS MISSING";
    Rom rom;
    if (!load_rom(rom, rom_path.string(), false)) return "PLAY. THE RECORDED ROM " + rom_name + " CANNOT BE READ";
    const uint16_t sum = cartridge_checksum(rom.bytes.data(), rom.bytes.size());
    if (sum != record.value().checksum)
        return "PLAY. " + rom_name + " HAS CHANGED, CHECKSUM " + hex4(sum) + " NOT " + hex4(record.value().checksum);

    // The emulator an earlier F5 started is ended first: it holds play.bin
    // open (so it could not be replaced on Windows) and plays the old one.
    if (p.end_running) p.end_running();
    std::vector<LostLevel> lost;
    if (std::string failed = make_play_rom(p, rom.bytes, folder, play, lost); !failed.empty()) return failed;
    tell(p, levels_lost_warning(lost));
    const std::string lost_says = lost_note(lost);

    const std::string map_name = name_of(p.map_path);
    const std::string done = "PLAY. " + map_name + (p.unsaved ? " SAVED AND IMPORTED" : " IMPORTED");
    const EmulatorStart started = p.start_emulator(play.string());
    if (!started.started) {
        tell(p, started.detail);
        return "PLAY.BIN READY. " + started.message + lost_says;
    }
    return done + ", EMULATOR STARTED" + lost_says;
}

}  // namespace

std::string play_test(const PlayTest& p) { return to_font_alphabet(run(p)); }

PlayImport import_for_play(const std::string& rom_path, const std::string& folder) {
    return import_for_play_at(rom_path, folder, std::nullopt);
}

PlayImport import_for_play_at(const std::string& rom_path, const std::string& folder, std::optional<uint8_t> map) {
    ImportOptions options;
    options.start_at_map = map;
    const ImportOutcome outcome = import_folder(rom_path, folder, options);
    PlayImport result;
    result.ok = outcome.ok();
    // The editor's message names the map files as they stand in the map's
    // folder, without the folder's path before them.
    std::string line = first_error_line(outcome);
    const std::string folder_prefix = path_in_folder(folder, "");
    if (!folder_prefix.empty())
        for (size_t at; (at = line.find(folder_prefix)) != std::string::npos;) line.erase(at, folder_prefix.size());
    result.first_error = line;
    if (result.ok && outcome.start_map_not_played)
        result.notes = "NO LEVEL PLAYS " + (map ? map_file_name(*map) : std::string("THIS MAP")) +
                       ", PLAY STARTS AT LEVEL 0.";
    for (const LargerGrid& g : outcome.larger_grids) result.notes += " WARNING: " + larger_grid_text(g);
    for (const ImportedMap& m : outcome.maps)
        if (m.blocks_lost.total() != 0) result.notes += " WARNING: " + block_losses_text(m.map, m.blocks_lost);
    result.lost = outcome.levels_lost;
    return result;
}
