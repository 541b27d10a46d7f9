#pragma once
// The editor's Platform on Allegro 4: the throttle, the full-screen switch,
// the screen shot, the blank screen after a save, and message boxes.
#include <allegro.h>

#include <string>

#include "editor/core/platform.h"

// Shows a message box and copies the text to standard error, so a message is
// never lost when no box can be shown (no display, no xmessage).
void show_allegro_message(const std::string& text);

class AllegroPlatform : public Platform {
public:
    AllegroPlatform(int width, int height, const PALETTE& saved) : width_(width), height_(height) {
        for (int i = 0; i < PAL_SIZE; ++i) saved_[i] = saved[i];
    }

    void pause(int ms) override;
    bool toggle_full_screen() override;
    void save_screen_shot(const char* path) override;
    void clear_screen_after_save() override;
    void show_message(const std::string& text) override;
    void install_palette(const Graphics& graphics) override;

    // Whether the screen was changed outside the frame (a message, the blank
    // screen after a save, a mode switch) since the last call.
    bool take_disturbance() {
        const bool d = disturbed_;
        disturbed_ = false;
        return d;
    }

    // Gives the window this title when it differs from the one it has.
    void set_title(const std::string& title);

    // False once no graphics mode could be set at all (a failed switch whose
    // way back failed too): the loop must end then.
    bool has_screen() const { return has_screen_; }

private:
    int width_;
    int height_;
    PALETTE saved_;
    bool has_screen_ = true;
    std::string title_ = "Tessrin";
    bool disturbed_ = false;
};
