/*
 * Drives the editor core from a test, one scripted frame at a time. A Session turns each Input
 * into a snapshot, passes it to run_frame with its document and canvases, and carries the tick,
 * pointer and wheel over to the next frame. What the core asks of the platform meanwhile is stored
 * as text lines, which the query methods compare literally, so a change to a line's wording must
 * be made in the tests' expectations too.
 */
#include "tests/support/editor_session.h"

#include <algorithm>

#include "formats/theme_file.h"

void RecordingPlatform::pause(int ms) { events.push_back("pause " + std::to_string(ms)); }

bool RecordingPlatform::toggle_full_screen() {
    events.push_back("full screen");
    return full_screen_works;
}

void RecordingPlatform::save_screen_shot(const char* path) { events.push_back(std::string("screen shot ") + path); }

void RecordingPlatform::clear_screen_after_save() { events.push_back("clear screen"); }

void RecordingPlatform::show_message(const std::string& text) { events.push_back("message " + text); }
void RecordingPlatform::install_palette(const Graphics& graphics) { events.push_back("palette " + graphics.theme_path); }

int RecordingPlatform::step_scale() {
    // The remainder wraps the growing counter, so {2, 1} answers 2, 1, 2, 1; scales must hold at
    // least one entry.
    const int scale = scales[scale_steps++ % scales.size()];
    events.push_back("scale " + std::to_string(scale));
    return scale;
}

// Compares whole lines: after "scale 2", asking for "scale" counts 0.
int RecordingPlatform::count(const std::string& event) const {
    return int(std::count(events.begin(), events.end(), event));
}

std::vector<std::string> RecordingPlatform::messages() const {
    std::vector<std::string> out;
    // A search with rfind from position 0 can match only at the start, and 8 is the length of
    // "message ".
    for (const std::string& e : events)
        if (e.rfind("message ", 0) == 0) out.push_back(e.substr(8));
    return out;
}

Document make_test_document(uint8_t width, uint8_t height) {
    Document doc;
    doc.map.path = "test.zvm";
    doc.graphics.theme_path = "theme1.zvt";
    doc.map.file.width = width;
    doc.map.file.height_byte = height;
    doc.map.file.attr1 = 1;  // theme 1 in both attribute bytes
    doc.map.file.attr2 = 1;
    doc.map.file.tiles.assign(doc.map.file.grid_size(), 0);
    doc.map.file.blocks.assign(size_t(doc.map.file.grid_size()) * BLOCK_ENTRY_BYTES, 0);
    doc.map.file.background = {0xFF, 0xFF};  // theme 1 keeps a piece list: an empty one
    doc.map.file.enemies.assign(7, 0);
    doc.view.set_screen_size(640, 480);
    doc.view.help_shown = 0;
    return doc;
}

// The canvas size is read from doc, as d has been moved from by then; this relies on doc being
// declared before back in the struct.
Session::Session(Document d) : doc(std::move(d)), back(doc.view.screen_width, doc.view.screen_height) {}

void Session::frame(Input in) {
    in.snap.tick = tick++;
    if (!in.moves_mouse) {
        in.snap.mouse_x = mouse_x;
        in.snap.mouse_y = mouse_y;
    }
    mouse_x = in.snap.mouse_x;
    mouse_y = in.snap.mouse_y;
    // The snapshot carries a position, not a step, so notches add up: 2 and then -1 give 2 and
    // then 1.
    wheel += in.wheel_notches;
    in.snap.mouse_z = wheel;
    if (!run_frame(doc, back, sprite, in.snap, platform)) quit = true;
}

void Session::frames(int n, Input in) {
    for (int i = 0; i < n; ++i) frame(in);
}

void Session::drag(int x0, int y0, int x1, int y1) {
    const Input start = at_square(x0, y0);
    const Input end = at_square(x1, y1);
    frames(3, Input(start).button());
    frames(2, Input(end).button());
    frames(2, end);
}

const uint8_t* block_of(const Document& doc, int x, int y) { return doc.map.block_at(doc.map.square_index(x, y)); }

// Bytes not given are cleared, so nothing of the former entry remains. The list may hold at most
// BLOCK_ENTRY_BYTES values, or the copy runs past this square's entry.
void put_block(Document& doc, int x, int y, std::initializer_list<uint8_t> bytes) {
    uint8_t* e = doc.map.block_at(doc.map.square_index(x, y));
    int i = 0;
    for (uint8_t b : bytes) e[i++] = b;
    for (; i < BLOCK_ENTRY_BYTES; ++i) e[i] = 0;
}
