#pragma once
// The editor's Platform on Allegro 4: the throttle, the full-screen switch,
// the window's scale, the screen shot, the blank screen after a save, and
// message boxes.
#include <allegro.h>

#include <string>

// The desktop's size, or a size every scale fits when Allegro cannot tell.
void desktop_size(int& width, int& height);

#include "editor/core/base/platform.h"

// Shows a message box and copies the text to standard error, so a message is
// never lost when no box can be shown (no display, no xmessage).
void show_allegro_message(const std::string& text);

class AllegroPlatform : public Platform {
public:
    // width x height is the picture; the screen shows it scale times as large.
    AllegroPlatform(int width, int height, const PALETTE& saved, int scale = 1)
        : width_(width), height_(height), scale_(scale) {
        for (int i = 0; i < PAL_SIZE; ++i) saved_[i] = saved[i];
    }

    void pause(int ms) override;
    bool toggle_full_screen() override;
    void save_screen_shot(const char* path) override;
    void clear_screen_after_save() override;
    void show_message(const std::string& text) override;
    int step_scale() override;

    int scale() const { return scale_; }
    // The picture as last shown, before scaling: what the screen shot
    // writes while the scale is above 1.
    void set_picture(BITMAP* picture) { picture_ = picture; }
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
    int scale_;
    BITMAP* picture_ = nullptr;
    PALETTE saved_;
    bool has_screen_ = true;
    std::string title_ = "Tessrin";
    bool disturbed_ = false;
};
