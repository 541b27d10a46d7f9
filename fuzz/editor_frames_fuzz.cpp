// The editor played frame by frame: one of the sample's maps is loaded from
// a folder of its own (with tessrin.dat and the themes, as the editor finds
// them), and the input (fuzz/frame_script.h) becomes frames of keys of the
// key table with and without Shift and Ctrl, pointer moves, clicks, drags,
// the wheel and the window's close button, each run through run_frame.
// After every frame, on a copy of the document so that the session goes on:
//  - undoing every step gives back the map as loaded, and redoing them all
//    gives the map as edited (redo steps waiting past it come back too);
//  - the map file on disk is always one the map reader takes, and a save
//    wrote the map as it is;
//  - the unsaved mark says exactly whether the map differs from that file;
//  - the folder holds no file besides the map, the data files and
//    tessrin.clip (no half-written or stray file).
// The history keeps 100 steps: once it may have let its oldest go, the map
// reached by undoing everything must be one of the maps the oldest steps led
// to, and that map is the one later frames come back to; a step goes only
// when the history is full.
// F5 is left out (it builds a cartridge and starts an emulator); a map move
// finds no other map in the folder, screen shots, full screen and scale
// steps go to the stand-in platform, which only counts them.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/frame/document.h"
#include "editor/core/frame/frame.h"
#include "editor/core/input/key_table.h"
#include "editor/core/model/load.h"
#include "editor/core/base/message_line.h"
#include "editor/core/model/palette.h"
#include "editor/core/base/platform.h"
#include "editor/core/model/undo.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "fuzz/check.h"
#include "fuzz/frame_script.h"
#include "fuzz/fuzz_input.h"

#ifndef ZT_FUZZ_SEED_DIR
#error "ZT_FUZZ_SEED_DIR names the folder fuzz-seeds writes"
#endif

namespace {

// A session is at most this many frames (5 seconds of editing): an input
// runs in well under a second even in the checking build.
constexpr int max_frames = 300;
// More steps than one frame can push: while the history holds fewer than
// UNDO_SLOTS - this many, no frame can make it drop its oldest step.
constexpr int max_steps_per_frame = 16;


// ---- the sample's files and the folder the editor works in ----

struct SampleMap {
    std::string name;
    Bytes bytes;
};

struct Sample {
    std::vector<SampleMap> maps;
    std::vector<std::string> data_files;  // tessrin.dat and the themes, as copied
    std::string folder;                   // the editor's folder, ending in '/'
};

[[noreturn]] void fail(const std::string& what);

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

Bytes read_or_fail(const std::string& path) {
    Bytes b;
    if (!read_file(path.c_str(), b)) fail("cannot read \"" + path + "\" (the sample's files are made by fuzz-seeds)");
    return b;
}

void write_or_fail(const std::string& path, const Bytes& b) {
    if (Status s = write_file_atomic(path, b); !s) fail("cannot write \"" + path + "\": " + s.problem().what);
}

std::string g_folder;  // for the clean-up at exit

void remove_work_folder() {
    if (g_folder.empty()) return;
    for (const std::string& n : folder_names(g_folder)) std::remove((g_folder + n).c_str());
    rmdir(g_folder.c_str());
}

// A broken promise: the folder goes, the run stops and libFuzzer keeps the
// input. (A sanitizer's report leaves the folder behind.)
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "editor_frames: %s\n", what.c_str());
    remove_work_folder();
    std::abort();
}

const Sample& sample() {
    static const Sample s = [] {
        Sample out;
        const std::string seeds = ZT_FUZZ_SEED_DIR;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/editor-frames.XXXXXX";
        if (!mkdtemp(&pattern[0])) fail("cannot make a folder like \"" + pattern + "\"");
        out.folder = pattern + "/";
        g_folder = out.folder;
        std::atexit(remove_work_folder);
        write_or_fail(out.folder + resource_file_name, read_or_fail(seeds + "/resource/" + resource_file_name));
        out.data_files.push_back(resource_file_name);
        for (const std::string& n : folder_names(seeds + "/theme")) {
            write_or_fail(out.folder + n, read_or_fail(seeds + "/theme/" + n));
            out.data_files.push_back(n);
        }
        // The maps the editor opens (a map of theme 0 has no theme file).
        for (const std::string& n : folder_names(seeds + "/map")) {
            if (n.size() <= 4 || n.compare(n.size() - 4, 4, ".zvm") != 0) continue;
            const Bytes bytes = read_or_fail(seeds + "/map/" + n);
            const std::string path = out.folder + n;
            write_or_fail(path, bytes);
            Map map;
            Graphics graphics;
            if (load_document(map, graphics, out.folder, path.c_str(), nullptr, MapAccess::read_write).empty())
                out.maps.push_back({n, bytes});
            std::remove(path.c_str());
        }
        if (out.maps.empty()) fail("no map in \"" + seeds + "/map\" opens (the sample's files are made by fuzz-seeds)");
        return out;
    }();
    return s;
}

// ---- the platform stand-in ----

struct CountingPlatform : Platform {
    int saves = 0;
    int switches = 0;
    int scale = 1;
    int palettes = 0;
    std::string message;  // shown since the trace last told it (a save that failed)

    void pause(int) override {}
    // Every other switch fails, as on a display without the other mode.
    bool toggle_full_screen() override { return (++switches & 1) != 0; }
    // No file: the key repeats in every frame it is held.
    void save_screen_shot(const char*) override {}
    void clear_screen_after_save() override { ++saves; }
    void show_message(const std::string& text) override { message = text; }
    int step_scale() override { return scale = scale % 3 + 1; }
    void install_palette(const Graphics&) override { ++palettes; }
};

// ---- comparing maps ----

// Everything of the map file the editor holds.
bool same_map(const MapFile& a, const MapFile& b) {
    return a.width == b.width && a.height_byte == b.height_byte && a.attr1 == b.attr1 && a.attr2 == b.attr2 &&
           a.start_x == b.start_x && a.start_y == b.start_y && a.end_x == b.end_x && a.end_y == b.end_y &&
           a.tiles == b.tiles && a.tile_overshoot == b.tile_overshoot && a.blocks == b.blocks &&
           a.background == b.background && a.enemies == b.enemies;
}

// What the save writes as the editor holds it: the file on disk holds the
// map when these agree (the save rebuilds the attribute bytes from the
// theme field, which no edit changes).
bool same_edit(const MapFile& a, const MapFile& b) {
    return a.width == b.width && a.height_byte == b.height_byte && a.background == b.background &&
           a.start_x == b.start_x && a.start_y == b.start_y && a.end_x == b.end_x && a.end_y == b.end_y &&
           a.tiles == b.tiles && a.blocks == b.blocks && a.enemies == b.enemies;
}

// The library's byte hash (not instrumented, so it costs the run little).
size_t map_hash(const MapFile& m) {
    size_t h = 0;
    for (const Bytes* b : {&m.tiles, &m.blocks, &m.enemies})
        h = h * 1000003u ^ std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
    for (uint16_t v : {m.start_x, m.start_y, m.end_x, m.end_y}) h = h * 1000003u ^ v;
    return h;
}

std::string describe(const MapFile& a, const MapFile& b) {
    std::string d;
    if (a.tiles != b.tiles) d += " tiles";
    if (a.blocks != b.blocks) d += " blocks";
    if (a.enemies != b.enemies) d += " enemies (" + std::to_string(a.enemies.size()) + " / " + std::to_string(b.enemies.size()) + " bytes)";
    if (a.start_x != b.start_x || a.start_y != b.start_y || a.end_x != b.end_x || a.end_y != b.end_y) d += " objects";
    if (!same_map(a, b) && same_edit(a, b)) d += " header or background";
    return d.empty() ? " nothing" : d;
}

// ---- one session ----

struct Session {
    Document doc;
    CountingPlatform platform;
    Canvas back{SCREEN_WIDTH, SCREEN_HEIGHT};
    Canvas sprite{16, 16};
    std::string path;
    std::vector<std::string> allowed_files;

    // Input state that lasts from action to action.
    std::array<bool, key_count> held{};
    int mouse_x = 0, mouse_y = 0, buttons = 0, wheel = 0;
    uint32_t tick = 0;
    int frames = 0;
    bool going = true;

    // What the checks compare with.
    MapFile bottom;                     // the map that undoing every step comes back to
    std::vector<size_t> oldest_maps;  // when the history is nearly full: the maps its oldest steps lead to
    Bytes disk;                         // the map file as last read
    MapFile disk_map;

    void check(bool ok, const std::string& what) const {
        if (!ok) fail("after frame " + std::to_string(frames) + ": " + what);
    }

    // With ZT_FRAMES_TRACE set, each frame is told on standard error (to
    // follow a finding's input).
    const bool trace = std::getenv("ZT_FRAMES_TRACE") != nullptr;
    void trace_frame(const InputSnapshot& s) {
        std::string keys;
        for (int k = 0; k < key_count; ++k)
            if (s.keys[size_t(k)]) keys += " " + std::to_string(k);
        std::fprintf(stderr, "frame %d: keys%s, buttons %d at %d,%d, wheel %d%s: %d steps, %d to redo, %s, message line \"%s\"\n",
                     frames, keys.c_str(), s.mouse_b, s.mouse_x, s.mouse_y, s.mouse_z, s.close_requested ? ", close" : "",
                     undo_steps(doc.history), int(doc.history.redo.size()),
                     has_unsaved_changes(doc.history) ? "unsaved" : "saved", message_at(doc.message, tick).c_str());
        if (!platform.message.empty()) std::fprintf(stderr, "  shown: %s\n", platform.message.c_str());
        platform.message.clear();
    }

    InputSnapshot snapshot(bool shift, bool ctrl) const {
        InputSnapshot s;
        s.keys = held;
        if (shift) s.press(Key::LShift);
        if (ctrl) s.press(Key::LCtrl);
        s.mouse_x = mouse_x;
        s.mouse_y = mouse_y;
        s.mouse_b = buttons;
        s.mouse_z = wheel;
        return s;
    }

    void frame(InputSnapshot s) {
        if (!going || frames >= max_frames) return;
        s.tick = ++tick;
        const bool history_nearly_full = undo_steps(doc.history) >= UNDO_SLOTS - max_steps_per_frame;
        const int saves_before = platform.saves;
        ++frames;
        going = run_frame(doc, back, sprite, s, platform);
        if (trace) trace_frame(s);
        check_history(history_nearly_full);
        check_file(platform.saves != saves_before);
    }

    void frames_of(int n, bool shift, bool ctrl) {
        for (int i = 0; i < n; ++i) frame(snapshot(shift, ctrl));
    }

    // Undo and redo on a copy: the map at the bottom of the history, then
    // the map as it is, then past it through the redo steps and back.
    void check_history(bool history_nearly_full) {
        Document copy = doc;
        const int steps = undo_steps(copy.history);
        const int redo_steps = int(copy.history.redo.size());
        for (int i = 0; i < steps; ++i) check(undo(copy.map, copy.history), "undo " + std::to_string(i + 1) + " of " + std::to_string(steps) + " did nothing");
        check(!undo(copy.map, copy.history), "undo went on past the history's steps");
        if (!history_nearly_full) {
            check(same_map(copy.map.file, bottom), "undoing all " + std::to_string(steps) + " steps does not give back the map as loaded; differs in" + describe(copy.map.file, bottom));
        } else {
            const size_t h = map_hash(copy.map.file);
            const auto at = std::find(oldest_maps.begin(), oldest_maps.end(), h);
            check(at != oldest_maps.end(),
                  "undoing all " + std::to_string(steps) + " steps of the full history gives a map its oldest steps never led to");
            // The oldest step goes only to make room for a new one, which
            // stays in the history (to undo, or to redo when undone since).
            if (at != oldest_maps.begin())
                check(steps + redo_steps == UNDO_SLOTS,
                      "the history let its oldest step go and holds " + std::to_string(steps) + " steps to undo and " +
                          std::to_string(redo_steps) + " to redo");
            bottom = copy.map.file;
        }
        // The maps the oldest steps lead to, for the next frame.
        const bool next_nearly_full = steps >= UNDO_SLOTS - max_steps_per_frame;
        oldest_maps.clear();
        if (next_nearly_full) oldest_maps.push_back(map_hash(copy.map.file));
        for (int i = 0; i < steps; ++i) {
            check(redo(copy.map, copy.history), "redo " + std::to_string(i + 1) + " of " + std::to_string(steps) + " did nothing");
            if (next_nearly_full && i < max_steps_per_frame) oldest_maps.push_back(map_hash(copy.map.file));
        }
        check(same_map(copy.map.file, doc.map.file), "undoing then redoing all " + std::to_string(steps) + " steps does not give the map as edited; differs in" + describe(copy.map.file, doc.map.file));
        for (int i = 0; i < redo_steps; ++i) check(redo(copy.map, copy.history), "a waiting redo step did nothing");
        check(!redo(copy.map, copy.history), "redo went on past the history's steps");
        for (int i = 0; i < redo_steps; ++i) check(undo(copy.map, copy.history), "undo of a redone step did nothing");
        check(same_map(copy.map.file, doc.map.file), "redoing the waiting steps and undoing them again does not give the map as edited; differs in" + describe(copy.map.file, doc.map.file));
    }

    // The file on disk: readable by the map reader whenever it changed, the
    // map itself just after a save, and different from the map exactly
    // when the unsaved mark is up.
    void check_file(bool saved) {
        check(doc.map.path == path, "the editor left its map for \"" + doc.map.path + "\"");
        check(platform.palettes == 0, "the editor installed another map's palette");
        Bytes now;
        check(read_file(path.c_str(), now), "the map file \"" + path + "\" cannot be read");
        if (now != disk) {
            Result<MapFile> parsed = parse_map_file(now, path);
            check(parsed.ok(), "the saved map file is refused by the map reader: " + (parsed.ok() ? std::string() : parsed.message()));
            disk = std::move(now);
            disk_map = std::move(parsed.value());
        }
        const bool differs = !same_edit(disk_map, doc.map.file);
        if (saved) check(!differs, "the save wrote a map that differs in" + describe(disk_map, doc.map.file));
        check(has_unsaved_changes(doc.history) == differs,
              std::string("the unsaved mark is ") + (differs ? "down" : "up") + " while the map " +
                  (differs ? "differs from the file in" + describe(disk_map, doc.map.file) : "is what the file holds"));
        for (const std::string& n : folder_names(sample().folder))
            check(std::find(allowed_files.begin(), allowed_files.end(), n) != allowed_files.end(),
                  "a stray file \"" + n + "\" in the map's folder");
    }

    // Keys of the table, whatever the byte; F5's keys give no key.
    static bool usable(Key k) {
        const CommandEntry& play = command_entry(Command::Play);
        for (int i = 0; i < play.chord_count; ++i)
            if (play.chords[i].key == k) return false;
        return true;
    }
    static Key key_of(uint8_t b) { return Key(b % key_count); }

    static int px(uint8_t b) { return b * SCREEN_WIDTH / 256; }
    static int py(uint8_t b) { return b * SCREEN_HEIGHT / 256; }

    void action(FuzzInput& in) {
        const uint8_t op = in.u8();
        const bool shift = op & frame_op_shift, ctrl = op & frame_op_ctrl;
        const int n = 1 + (op >> frame_op_repeat_bit);
        switch (FrameOp(op & 7)) {
        case FrameOp::tap: {
            const Key k = key_of(in.u8());
            InputSnapshot s = snapshot(shift, ctrl);
            if (usable(k)) s.press(k);
            for (int i = 0; i < n; ++i) frame(s);
            break;
        }
        case FrameOp::hold: {
            const Key k = key_of(in.u8());
            if (usable(k)) held[size_t(k)] = !held[size_t(k)];
            if (shift) held[size_t(Key::LShift)] = !held[size_t(Key::LShift)];
            if (ctrl) held[size_t(Key::LCtrl)] = !held[size_t(Key::LCtrl)];
            frames_of(n, false, false);
            break;
        }
        case FrameOp::move:
            mouse_x = px(in.u8());
            mouse_y = py(in.u8());
            frames_of(n, shift, ctrl);
            break;
        case FrameOp::buttons:
            buttons = in.u8() & 3;
            frames_of(n, shift, ctrl);
            break;
        case FrameOp::click: {
            mouse_x = px(in.u8());
            mouse_y = py(in.u8());
            const int was = buttons;
            buttons = in.u8() & 3;
            frames_of(n, shift, ctrl);
            buttons = was & ~buttons;
            frames_of(1, shift, ctrl);
            break;
        }
        case FrameOp::drag: {
            const int x0 = px(in.u8()), y0 = py(in.u8()), x1 = px(in.u8()), y1 = py(in.u8());
            mouse_x = x0;
            mouse_y = y0;
            buttons |= 1;
            frames_of(n, shift, ctrl);
            mouse_x = x1;
            mouse_y = y1;
            frames_of(2, shift, ctrl);
            buttons &= ~1;
            frames_of(1, shift, ctrl);
            break;
        }
        case FrameOp::wheel: {
            wheel += int8_t(in.u8());
            frames_of(n, shift, ctrl);
            break;
        }
        case FrameOp::idle: {
            const uint8_t arg = in.u8();
            tick += uint32_t(arg >> 1) * 8;
            InputSnapshot s = snapshot(shift, ctrl);
            s.close_requested = arg & 1;
            frame(s);
            frames_of(n - 1, shift, ctrl);
            break;
        }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Sample& s = sample();
    FuzzInput in{data, size};
    const SampleMap& m = s.maps[in.u8() % s.maps.size()];

    // The folder as a new session finds it: the data files and this map.
    for (const std::string& n : folder_names(s.folder))
        if (std::find(s.data_files.begin(), s.data_files.end(), n) == s.data_files.end()) std::remove((s.folder + n).c_str());
    write_or_fail(s.folder + m.name, m.bytes);

    Session session;
    session.path = s.folder + m.name;
    session.allowed_files = s.data_files;
    session.allowed_files.push_back(m.name);
    session.allowed_files.push_back("tessrin.clip");

    // Loaded and set up as the editor's start-up does.
    Document& doc = session.doc;
    const std::string problem =
        load_document(doc.map, doc.graphics, s.folder, session.path.c_str(), nullptr, MapAccess::read_write);
    if (!problem.empty()) fail("the sample map \"" + m.name + "\" does not load: " + problem);
    build_palette(doc.graphics);
    doc.view.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    doc.play.program_folder = s.folder;
    doc.tools.data_folder = s.folder;
    doc.tools.clip_file = true;
    doc.big_picture.scale = 1;

    session.bottom = doc.map.file;
    session.disk = m.bytes;
    Result<MapFile> loaded = parse_map_file(m.bytes, session.path);
    if (!loaded) fail("the sample map \"" + m.name + "\" is refused: " + loaded.message());
    session.disk_map = loaded.value();

    while (in.size > 0 && session.going && session.frames < max_frames) session.action(in);
    if (session.trace)
        std::fprintf(stderr, "%d frames, %s, %d steps, %d saves\n", session.frames, session.going ? "editing" : "quit",
                     undo_steps(doc.history), session.platform.saves);
    return 0;
}
