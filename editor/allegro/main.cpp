// Tessrin: the map editor's Allegro shell. Start-up, the 60 Hz loop and the
// copy of Allegro's input into the core's per-frame snapshot. Everything the
// editor does inside a frame lives in the core (editor/core/frame/frame.h).
#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/allegro/allegro_platform.h"
#include "editor/allegro/mouse_latch.h"
#include "editor/allegro/palette_bridge.h"
#include "editor/allegro/quiet_background.h"
#include "editor/allegro/system_hooks.h"
#include "editor/core/frame/document.h"
#include "editor/core/frame/frame.h"
#include "editor/core/frame/idle.h"
#include "editor/core/model/load.h"
#include "editor/core/base/program_path.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/tools/overview/scale.h"
#include "editor/core/base/tap_merge.h"
#include "formats/program_names.h"
#include "zt_version.h"

namespace {

const char* const USAGE =
    "Drag a map onto the Tessrin icon, or run from the command prompt:\n\n"
    "USE 1 -> " TESSRIN_PROGRAM " [map.zvm]\n"
    "USE 2 -> " TESSRIN_PROGRAM " [map.zvm] [theme.zvt]";
const char* const GFX_ERROR = "ERROR: Could not set graphics mode!";
// --help: the usage, then the options.
const char* const HELP =
    "\n\nOptions, before the map:\n"
    "  -scale N   a window N times as large (N from 1 to 4), or the largest that fits the desktop\n"
    "  --help     this text\n"
    "  --version  the version of " TESSRIN_PROGRAM "\n";
static_assert(MIN_SCALE == 1 && MAX_SCALE == 4, "the help names the scales");

// Where Allegro's timers run on their own thread (see quiet_background.h),
// its 60 Hz timer paces the frames. The handler only counts the ticks; the
// main loop waits for the count to move.
std::atomic<uint32_t> tick_count{0};

void timer_handler() { tick_count.fetch_add(1); }
END_OF_FUNCTION(timer_handler)

// The frame clock: ticks 60 times a second from the moment it starts. With
// the quiet background thread the main loop keeps this clock itself: it
// sleeps until the next tick, or, when the picture cannot change without
// input, until the tick it would change by itself, woken early by input.
class FrameClock {
public:
    explicit FrameClock(bool own) : own_(own) {
        if (own_) {
            start_ = Clock::now();
            return;
        }
        LOCK_VARIABLE(tick_count);
        LOCK_FUNCTION(timer_handler);
        tick_count.store(0);
        install_int_ex(timer_handler, BPS_TO_TIMER(60));
        seen_ticks_ = 0;
        last_tick_seen_ = Clock::now();
    }

    // Whether wait can sleep over several ticks.
    bool sleeps_long() const { return own_; }

    // Waits for tick `due` (or, on Allegro's timer, the next tick), or for
    // the next tick after input arrives when the generation `seen` changes
    // first. Returns the tick reached.
    uint32_t wait(uint32_t due, unsigned seen) {
        if (!own_) return wait_for_count();
        if (due > now() + 1 && wait_for_input(seen, time_of(due))) due = now() + 1;
        std::this_thread::sleep_until(time_of(due));
        const uint32_t reached = now();
        return reached > due ? reached : due;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int64_t TICKS_PER_SECOND = 60;

    Clock::time_point time_of(uint32_t tick) const {
        return start_ + std::chrono::nanoseconds(int64_t(tick) * 1000000000 / TICKS_PER_SECOND);
    }
    uint32_t now() const {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
        return uint32_t(ns * TICKS_PER_SECOND / 1000000000);
    }

    // Waits until the handler's count moves past the count last returned
    // (at once when ticks came while the frame was drawn). It sleeps most of
    // a tick first, then looks once a millisecond.
    uint32_t wait_for_count() {
        if (tick_count.load() == seen_ticks_) {
            std::this_thread::sleep_until(last_tick_seen_ + std::chrono::milliseconds(15));
            while (tick_count.load() == seen_ticks_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        last_tick_seen_ = Clock::now();
        seen_ticks_ = tick_count.load();
        return seen_ticks_;
    }

    bool own_;
    Clock::time_point start_;
    uint32_t seen_ticks_ = 0;
    Clock::time_point last_tick_seen_;
};

// The longest sleep of an idle editor: once a second it looks anyway.
constexpr uint32_t IDLE_HORIZON_TICKS = 60;

// Set by Allegro when the window's close button is pressed; the main loop
// takes it into the next frame's input, where it acts as Esc does.
std::atomic<int> close_flag{0};

void close_button_handler() {
    close_flag.store(1);
    report_input();
}
END_OF_FUNCTION(close_button_handler)

// The Allegro key that holds each of the core's keys, in the core's order:
// both come from the one key list.
const int ALLEGRO_KEYS[] = {
#define TESSRIN_ALLEGRO_KEY(name, code) KEY_##code,
    TESSRIN_KEYS(TESSRIN_ALLEGRO_KEY)
#undef TESSRIN_ALLEGRO_KEY
};
static_assert(sizeof(ALLEGRO_KEYS) / sizeof(ALLEGRO_KEYS[0]) == size_t(key_count), "every key is bound");

// Keys pressed since the last snapshot, by scancode, set by Allegro's
// keyboard handler. The editor looks at the keys once per frame; a tap that
// begins and ends between two looks (a busy machine, a quick typist) would
// otherwise be lost.
std::atomic<bool> pressed_since_snapshot[128];

void key_event(int scancode) {
    if ((scancode & 0x80) != 0) return;
    pressed_since_snapshot[scancode & 0x7F].store(true);
    report_input();
}
END_OF_FUNCTION(key_event)

// The start-up message naming every input part that could not be
// installed, or "" when all of them were.
std::string input_install_error(bool keyboard_up, bool mouse_up, bool timer_up) {
    std::vector<const char*> missing;
    if (!keyboard_up) missing.push_back("keyboard");
    if (!mouse_up) missing.push_back("mouse");
    if (!timer_up) missing.push_back("timer");
    if (missing.empty()) return "";
    std::string text = "ERROR: Could not install ";
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
        text += missing[i];
    }
    return text + "!";
}

// The pointer on a screen scale times as large as the picture (width x
// height) is mapped back onto the picture.
InputSnapshot take_snapshot(uint32_t tick, int scale, int width, int height) {
    static TapMerge merge;  // what the previous snapshot showed
    InputSnapshot in;
    latch_mouse_buttons();
    if (mouse_needs_poll()) poll_mouse();
    in.mouse_x = scale > 1 ? unscale_position(mouse_x, scale, width) : mouse_x;
    in.mouse_y = scale > 1 ? unscale_position(mouse_y, scale, height) : mouse_y;
    in.mouse_b = merge_buttons(merge, mouse_b, take_latched_buttons());
    in.mouse_z = mouse_z;
    for (int k = 0; k < key_count; ++k) {
        const int code = ALLEGRO_KEYS[k];
        const bool tapped = pressed_since_snapshot[code].exchange(false);
        in.keys[size_t(k)] = merge_key(merge, Key(k), key[code] != 0, tapped);
    }
    in.tick = tick;
    in.close_requested = close_flag.exchange(0) != 0;
    return in;
}

void copy_to_bitmap(const Canvas& canvas, BITMAP* bmp) {
    for (int y = 0; y < canvas.height && y < bmp->h; ++y)
        std::memcpy(bmp->line[y], canvas.rows[size_t(y)], size_t(canvas.width < bmp->w ? canvas.width : bmp->w));
}

// Fails with a message: every start-up failure ends with status 1.
int fail(const std::string& message, bool allegro_up) {
    show_allegro_message(message);
    if (allegro_up) end_allegro();
    return 1;
}

// The windowed mode, 640 x 480 or else 640 x 400 (each scale times as large,
// trying smaller scales down to 1 when a window cannot be had), with the
// editor's palette entries over the mode's default palette. Returns the
// picture's height, or 0 when no mode could be set, and leaves the scale set
// in scale. The whole palette is kept in saved for every later mode switch.
int set_up_screen(Document& doc, PALETTE saved, int& scale) {
    set_color_depth(8);
    int height = 0;
    for (; scale >= MIN_SCALE && !height; --scale) {
        for (int h : {int(SCREEN_HEIGHT), int(FALLBACK_SCREEN_HEIGHT)})
            if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH * scale, h * scale, 0, 0) == 0) {
                height = h;
                break;
            }
        if (height) break;
    }
    if (!height) return 0;
    doc.view.set_screen_size(uint16_t(SCREEN_WIDTH), uint16_t(height));
    EditorColour colours[256];
    editor_palette(doc.graphics, colours);
    for (int i = 0; i < 256; ++i) {
        if (!colours[i].set_by_editor) continue;
        RGB c = {colours[i].r, colours[i].g, colours[i].b, 0};
        set_color(i, &c);
    }
    get_palette(saved);
    return height;
}

// The 60 Hz loop until Esc quits or the screen is lost. Returns the exit
// status.
int run_editor(Document& doc, FrameClock& clock, BITMAP* back_bitmap, AllegroPlatform& platform) {
    const int width = back_bitmap->w;
    const int height = back_bitmap->h;
    platform.set_picture(back_bitmap);
    // The picture enlarged, while the scale is above 1.
    struct BitmapDeleter {
        void operator()(BITMAP* b) const { destroy_bitmap(b); }
    };
    std::unique_ptr<BITMAP, BitmapDeleter> scaled;
    Canvas sprite(16, 16);
    Canvas back(width, height);
    IdleTracker idle;
    uint32_t tick = 0;
    bool resting = false;  // the last frame asked about was not needed
    unsigned seen = input_generation();
    bool message_drawn = false;  // the last frame shown has the message line
    for (;;) {
        // Sleep until the tick: an idle editor must not keep a core busy.
        // While a message is shown it looks at every tick, so the message
        // goes when its three seconds are over.
        uint32_t due = tick + 1;
        if (resting && clock.sleeps_long() && !message_drawn)
            due = next_frame_without_input(idle, doc.input.blocks, tick, IDLE_HORIZON_TICKS);
        tick = clock.wait(due, seen);

        seen = input_generation();
        const int scale = platform.scale();
        const InputSnapshot in = take_snapshot(tick, scale, width, height);
        // A message that comes or goes changes the picture without input.
        const bool message_now = !message_at(doc.message, tick).empty();
        if (message_now != message_drawn) screen_disturbed(idle);
        // Nothing to do when the frame would show the picture already shown.
        resting = !frame_needed(idle, doc.input.blocks, in);
        if (resting) continue;
        message_drawn = message_now;
        note_frame_shown();
        const FrameInput frame = frame_draw(doc, back, sprite, in);
        show_mouse(screen);
        vsync();
        copy_to_bitmap(back, back_bitmap);
        if (scale > 1) {
            if (!scaled || scaled->w != width * scale) scaled.reset(create_bitmap(width * scale, height * scale));
            if (!scaled) {
                show_allegro_message(GFX_ERROR);
                return 1;
            }
            scale_picture(back, scale, scaled->line);
            blit(scaled.get(), screen, 0, 0, 0, 0, scaled->w, scaled->h);
        } else {
            blit(back_bitmap, screen, 0, 0, 0, 0, width, height);
        }

        if (!frame_keys(doc, in, frame, platform)) return 0;
        if (platform.take_disturbance()) screen_disturbed(idle);
        // While the help screen is up the title says which page it shows and
        // how to turn and close it; otherwise the map, its state and the tool.
        const std::string help_title = help_window_title(doc.view);
        platform.set_title(help_title.empty()
                               ? window_title(doc.map, doc.input.tile_brush, doc.history, doc.interaction.tool)
                               : help_title);
        if (!platform.has_screen()) {
            show_allegro_message(GFX_ERROR);
            return 1;
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Alone on the command line, before Allegro (they need no display): the
    // version, or the usage as asked for.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", TESSRIN_PROGRAM, ZT_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", USAGE, HELP);
        return 0;
    }
    Document doc;  // the view flags start at their initial values

    // Without a display allegro_init fails, and nothing of Allegro may be
    // used after that; loading errors are still reported first.
    use_quiet_background_thread();
    const bool allegro_up = allegro_init() == 0;
    if (allegro_up) set_window_title("Tessrin");

    // "-scale N" before the map and theme asks for a window N times as large.
    int requested_scale = MIN_SCALE;
    int first = 1;
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "-scale") == 0 && parse_scale(argv[2]) != 0) {
        requested_scale = parse_scale(argv[2]);
        first = 3;
    }
    const int file_args = argc - first;
    if (file_args != 1 && file_args != 2) return fail(USAGE, allegro_up);

    const std::string self = program_path(argv[0]);
    // The editor saves the map back: one it could not write is not opened.
    const std::string data_folder = program_data_folder(executable_folder(self));
    const std::string problem = load_document(doc.map, doc.graphics, data_folder, argv[first],
                                              file_args == 2 ? argv[first + 1] : nullptr, MapAccess::read_write);
    if (!problem.empty()) return fail(problem, allegro_up);
    doc.play.program_folder = executable_folder(self);
    // Later maps load from the same places; copies go to tessrin.clip.
    doc.tools.data_folder = data_folder;
    doc.tools.clip_file = true;

    if (!allegro_up) return fail(GFX_ERROR, false);
    const bool keyboard_up = install_keyboard() == 0;
    LOCK_VARIABLE(pressed_since_snapshot);
    LOCK_FUNCTION(key_event);
    keyboard_lowlevel_callback = key_event;
    const bool mouse_up = install_mouse() >= 0;
    const bool timer_up = install_timer() == 0;
    // A window that takes no key or click would only look like an editor.
    const std::string deaf = input_install_error(keyboard_up, mouse_up, timer_up);
    if (!deaf.empty()) return fail(deaf, true);

    // A scale whose window would not fit the desktop starts at the largest
    // that does.
    int scale = MIN_SCALE;
    if (requested_scale > MIN_SCALE) {
        int desktop_w = 0, desktop_h = 0;
        desktop_size(desktop_w, desktop_h);
        scale = starting_scale(requested_scale, desktop_w, desktop_h, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    PALETTE saved;
    const int height = set_up_screen(doc, saved, scale);
    doc.big_picture.scale = scale;
    BITMAP* back_bitmap = height ? create_bitmap(SCREEN_WIDTH, height) : nullptr;
    if (!back_bitmap) {
        remove_timer();
        return fail(GFX_ERROR, true);
    }
    clear_bitmap(back_bitmap);

    FrameClock clock(quiet_background_running());
    poll_mouse();
    doc.input.blocks.brush = 0;
    doc.input.blocks.anchor_x = NO_ANCHOR;
    doc.input.blocks.anchor_y = NO_ANCHOR;

    // The system draws the pointer, so it never lands in the screen's pixels
    // (no droppings, and screen shots show exactly the frame).
    enable_hardware_cursor();
    AllegroPlatform platform(SCREEN_WIDTH, height, saved, scale);
    LOCK_VARIABLE(close_flag);
    LOCK_FUNCTION(close_button_handler);
    set_close_button_callback(close_button_handler);

    const int status = run_editor(doc, clock, back_bitmap, platform);

    remove_timer();
    show_mouse(nullptr);
    destroy_bitmap(back_bitmap);
    end_allegro();
    return status;
}
END_OF_MAIN()
