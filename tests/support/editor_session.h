#pragma once
// Driving the editor core frame by frame in a test: a recording Platform, a
// small document built in memory, and a session that runs scripted frames.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/frame/document.h"
#include "editor/core/frame/frame.h"
#include "editor/core/input/input.h"
#include "editor/core/base/platform.h"

// Records every request the core makes, in order, as short lines:
// "pause 125", "full screen", "screen shot dump.bmp", "clear screen",
// "message <text>", "scale <n>", "palette <theme path>".
struct RecordingPlatform : Platform {
    std::vector<std::string> events;
    bool full_screen_works = true;

    void pause(int ms) override;
    bool toggle_full_screen() override;
    void save_screen_shot(const char* path) override;
    void clear_screen_after_save() override;
    void show_message(const std::string& text) override;
    // "scale N": the scale step_scale answers, taken from scales in turn.
    std::vector<int> scales = {2, 1};
    size_t scale_steps = 0;
    int step_scale() override;
    void install_palette(const Graphics& graphics) override;
    // What the core wrote to standard error, line by line (kept apart from
    // the events, which it would otherwise interleave).
    std::vector<std::string> standard_error;
    void write_standard_error(const std::string& text) override { standard_error.push_back(text); }

    int count(const std::string& event) const;
    // Messages only, without the "message " prefix.
    std::vector<std::string> messages() const;
};

// A document of width x height screens with an empty block grid, tile
// numbers 0, theme 1 with an empty background list, no enemies, blank theme and resource graphics, help dismissed
// and the 640 x 480 screen.
Document make_test_document(uint8_t width = 2, uint8_t height = 2);

// A frame's input, built fluently: Input().keys({Key::S}).mouse(16, 32).button().
struct Input {
    InputSnapshot snap;
    bool moves_mouse = false;
    Input& keys(std::initializer_list<Key> ks) {
        for (Key k : ks) snap.press(k);
        return *this;
    }
    Input& mouse(int x, int y) {
        snap.mouse_x = x;
        snap.mouse_y = y;
        moves_mouse = true;
        return *this;
    }
    Input& button(bool down = true) {
        snap.mouse_b = down ? 1 : 0;
        return *this;
    }
    Input& right_button() {
        snap.mouse_b |= 2;
        return *this;
    }
    // Turns the wheel by n notches in this frame (up is positive).
    int wheel_notches = 0;
    Input& wheel(int n) {
        wheel_notches = n;
        return *this;
    }
};

// Runs frames against one document; ticks count up by one per frame and the
// pointer stays where the last frame put it unless a frame moves it.
struct Session {
    Document doc;
    RecordingPlatform platform;
    Canvas back;
    Canvas sprite{16, 16};
    uint32_t tick = 1;
    int mouse_x = 0, mouse_y = 0;
    int wheel = 0;  // the wheel position stays from frame to frame
    bool quit = false;

    explicit Session(Document d);
    // One frame; keys are held only for this frame.
    void frame(Input in = Input());
    // The same input for n frames.
    void frames(int n, Input in = Input());
    // Pointer to the middle of square (x, y) of the view.
    static Input at_square(int x, int y) { return Input().mouse(x * 16 + 8, y * 16 + 8); }
    // A left-button drag from one view square to another. The button is
    // debounced (held from the end of the second frame down) and the anchor
    // is taken from the held flag of the frame before, so the press stays
    // three frames on the start square; after the release one more frame
    // commits.
    void drag(int x0, int y0, int x1, int y1);
    // Holds a key for one frame.
    void tap(Key k) { frame(Input().keys({k})); }
};

// Block entry of square (x, y).
const uint8_t* block_of(const Document& doc, int x, int y);
void put_block(Document& doc, int x, int y, std::initializer_list<uint8_t> bytes);
