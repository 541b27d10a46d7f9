// Enemy edits through the real programs: romsmith -all extracts the sample
// cartridge, the editor's core edits a map's enemies and saves it, romsmith
// -import takes it back into the cartridge, and a second -all gives back the
// edited enemy section byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/core/frame/document.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "editor/core/model/save.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/support/program_run.h"

namespace {

// The first extracted map with an enemy header and at least two enemies.
std::string map_with_enemies(const TempDir& dir, MapFile& out) {
    for (int m = 0; m <= 0x7D; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "map%02x.zvm", m);
        Bytes bytes;
        if (!read_file(dir.file(name).c_str(), bytes)) continue;
        Result<MapFile> map = parse_map_file(bytes, name);
        if (map && enemy_count(map.value().enemies) >= 2) {
            out = map.value();
            return name;
        }
    }
    return "";
}

TEST(EnemyRoundTrip, EditedEnemiesComeBackThroughImportAndExtraction) {
    TempDir first;
    ASSERT_EQ(run_program(bin("make-sample-rom"), {"rom.bin"}, first.path).status, 0);
    run_program(romsmith_path(), {"rom.bin", "-all"}, first.path);
    Document doc;
    const std::string name = map_with_enemies(first, doc.map.file);
    ASSERT_NE(name, "") << "the sample cartridge has no map with two enemies";
    doc.map.path = first.file(name);
    const Bytes original = doc.map.file.enemies;
    const Bytes art(original.begin(), original.begin() + 6);

    // Edits as the keys make them: a drag of the first enemy, its kind and
    // parameter changed, the second deleted, a new enemy from the picker.
    History& history = doc.history;
    EnemyEditing& state = doc.enemies;
    cycle_selected_enemy(state, doc.map, doc.view, 1);
    drag_selected_enemy(state, doc.map, history, 24, 8);
    change_selected_enemy(state, doc.map, history, 1);
    state.field = EnemyField::parameter;
    change_selected_enemy(state, doc.map, history, 16);
    select_enemy_index(state, doc.map, 1);
    delete_selected_enemy(state, doc.map, history);
    Interaction ui;
    open_enemy_picker(ui, state.picker, 3, 2);
    ASSERT_EQ(add_picked_enemy(state, ui, doc.map, history, 9), nullptr);
    EXPECT_EQ(ui.layer, Layer::none);
    const Bytes edited = doc.map.file.enemies;
    ASSERT_EQ(Bytes(edited.begin(), edited.begin() + 6), art);
    ASSERT_EQ(edited.size(), original.size());
    ASSERT_NE(edited, original);
    ASSERT_EQ(undo_steps(history), 5);

    Bytes saved;
    ASSERT_EQ(build_saved_map(doc.map, saved), "");
    ASSERT_TRUE(bool(write_file_atomic(doc.map.path, saved)));
    const ProgramResult imported = run_program(romsmith_path(), {"rom.bin", "-import"}, first.path);
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;

    TempDir second;
    Bytes rom;
    ASSERT_TRUE(read_file(first.file("rom.bin").c_str(), rom));
    ASSERT_TRUE(bool(write_file_atomic(second.file("rom.bin"), rom)));
    run_program(romsmith_path(), {"rom.bin", "-all"}, second.path);
    Bytes again;
    ASSERT_TRUE(read_file(second.file(name).c_str(), again)) << name << " was not extracted again";
    Result<MapFile> back = parse_map_file(again, name);
    ASSERT_TRUE(bool(back));
    EXPECT_EQ(back.value().enemies, edited);
}

}  // namespace
