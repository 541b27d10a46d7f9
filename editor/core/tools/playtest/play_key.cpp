#include "editor/core/tools/playtest/play_key.h"

#include "editor/core/tools/playtest/emulator.h"
#include "editor/core/tools/playtest/play_test.h"
#include "editor/core/model/save.h"
#include "editor/core/model/undo.h"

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
        return keeper.last.empty() ? "ERROR: Could not save map" : keeper.last;
    };
    p.import_maps = import_for_play;
    const std::string folder = setup.program_folder;
    p.start_emulator = [&folder, &session](const std::string& rom_path) {
        EmulatorStart started = start_emulator(rom_path, folder);
        session.emulator = started.program;
        return started;
    };
    p.end_running = [&session] { end_started(session.emulator); };
    p.tell = [&platform](const std::string& text) { platform.write_standard_error(text); };
    post_message(message, play_test(p), tick);
}
