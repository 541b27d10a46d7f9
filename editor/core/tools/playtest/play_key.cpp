/*
 * Builds a PlayTest whose callbacks are bound to the editor's map, history, platform and session,
 * runs it in one call and posts the text it returns. The callbacks capture locals by reference,
 * which holds because play_test calls them before it returns. The import callback leaves its notes
 * in a local that the final message reads.
 */
#include "editor/core/tools/playtest/play_key.h"

#include "editor/core/tools/playtest/emulator.h"
#include "editor/core/tools/playtest/play_test.h"
#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"
#include "editor/core/base/program_path.h"
#include "formats/map_folder.h"

namespace {

// Passes every request on and keeps the last message shown: the save's own
// message when it fails, which F5 also puts on the message line.
struct MessageKeeper : Platform {
    Platform& to;
    std::string last;
    explicit MessageKeeper(Platform& p) : to(p) {}
    void pause(int ms) override { to.pause(ms); }
    bool toggle_full_screen() override { return to.toggle_full_screen(); }
    void save_screen_shot(const char* path) override { to.save_screen_shot(path); }
    void clear_screen_after_save() override { to.clear_screen_after_save(); }
    void show_message(const std::string& text) override {
        last = text;
        to.show_message(text);
    }
};

}  // namespace

void play_key(Map& map, History& history, MessageLine& message, const PlaySetup& setup, uint32_t tick,
              Platform& platform, PlaySession& session) {
    PlayTest p;
    p.map_path = map.path;
    p.unsaved = has_unsaved_changes(history);
    p.save = [&]() -> std::string {
        MessageKeeper keeper(platform);
        if (save_document(map, history, keeper)) return "";
        // An empty string means saved to play_test, so a failed save that showed nothing must
        // still return some text, or the import would go on with the old file.
        return keeper.last.empty() ? "ERROR: Could not save map" : keeper.last;
    };
    // play.bin starts at the first level that plays the map being edited.
    const int number = map_number_of(map.path.substr(folder_of(map.path).size()));
    // Zero is a valid map number; a negative one becomes nullopt, so the import looks for no
    // starting level.
    const std::optional<uint8_t> edited = number < 0 ? std::nullopt : std::optional<uint8_t>(uint8_t(number));
    std::string notes;
    p.import_maps = [&](const std::string& rom, const std::string& folder) {
        PlayImport imported = import_for_play_at(rom, folder, edited);
        notes = imported.notes;
        return imported;
    };
    const std::string folder = setup.program_folder;
    p.start_emulator = [&folder, &session](const std::string& rom_path) {
        EmulatorStart started = start_emulator(rom_path, folder);
        // Kept even when the start failed. By now play_test has called end_running on the handle
        // this replaces.
        session.emulator = started.program;
        return started;
    };
    p.end_running = [&session] { end_started(session.emulator); };
    p.tell = [&platform](const std::string& text) { platform.write_standard_error(text); };
    const std::string said = play_test(p);
    // Notes are still empty when play_test stopped before the import, so such a failure is posted
    // alone.
    post_message(message, notes.empty() ? said : said + ". " + notes, tick);
}
