#pragma once
// What the editor core asks of the outside world. The Allegro shell provides
// the real one; the tests use a recording one. Everything here is a request
// the core makes from inside a frame, in the order the frame makes it.
#include <cstdio>
#include <string>

struct Graphics;

struct Platform {
    virtual ~Platform() = default;

    // Blocks for the given number of milliseconds: the throttle that keeps a
    // held key from acting in every frame.
    virtual void pause(int ms) = 0;

    // Switches between the window and full screen with the same size and
    // puts the saved palette back. When the new mode cannot be set the
    // previous one stays. Returns whether the switch happened.
    virtual bool toggle_full_screen() = 0;

    // Writes the whole screen as last shown to the given file (BMP with the
    // current palette). A failure is silent: the key repeats every frame.
    virtual void save_screen_shot(const char* path) = 0;

    // The only sign of a successful save: the screen goes blank until the
    // next frame is drawn.
    virtual void clear_screen_after_save() = 0;

    // Shows a message to the user and returns when it has been seen.
    virtual void show_message(const std::string& text) = 0;

    // F3: shows the screen at the next scale that fits the desktop (1 after
    // the largest) and returns the scale in use. A platform without scales
    // stays at 1.
    virtual int step_scale() { return 1; }
    // Installs the palette of graphics just loaded for another map (built
    // already): the entries the editor sets, as at start-up.
    virtual void install_palette(const Graphics& graphics) { (void)graphics; }
    // Writes one message of the message line, whole and as posted, as a line
    // of standard error, where it outlasts the three seconds on the screen.
    virtual void write_standard_error(const std::string& text) {
        std::fputs(text.c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
};
