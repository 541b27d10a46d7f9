#include "editor/allegro/allegro_platform.h"

#include <cstdio>

#include "editor/core/tools/overview/scale.h"
#include "editor/allegro/palette_bridge.h"
#include "formats/bytes.h"

void show_allegro_message(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    allegro_message("%s", text.c_str());
}

void desktop_size(int& width, int& height) {
    if (get_desktop_resolution(&width, &height) == 0 && width > 0 && height > 0) return;
    width = height = 1 << 16;
}

void AllegroPlatform::pause(int ms) { rest(unsigned(ms)); }

bool AllegroPlatform::toggle_full_screen() {
    disturbed_ = true;
    const bool windowed = gfx_driver && gfx_driver->windowed;
    const int next = windowed ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
    const int previous = windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT;
    const int w = width_ * scale_, h = height_ * scale_;
    bool switched = set_gfx_mode(next, w, h, 0, 0) == 0;
    // A mode that cannot be set must not leave the editor without a screen:
    // go back to the mode it came from.
    if (!switched && set_gfx_mode(previous, w, h, 0, 0) != 0) {
        has_screen_ = false;
        return false;
    }
    // The new mode may come with a new window: give it the title again.
    set_window_title(title_.c_str());
    set_palette(saved_);
    enable_hardware_cursor();
    return switched;
}

int AllegroPlatform::step_scale() {
    int desktop_w = 0, desktop_h = 0;
    desktop_size(desktop_w, desktop_h);
    const int next = next_scale(scale_, desktop_w, desktop_h, width_, height_);
    if (next == scale_) return scale_;
    disturbed_ = true;
    // The same kind of mode (window or full screen) at the new size; when it
    // cannot be set, the scale it came from.
    const int mode = gfx_driver && !gfx_driver->windowed ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
    if (set_gfx_mode(mode, width_ * next, height_ * next, 0, 0) == 0) {
        scale_ = next;
    } else if (set_gfx_mode(mode, width_ * scale_, height_ * scale_, 0, 0) != 0) {
        has_screen_ = false;
        return scale_;
    }
    set_window_title(title_.c_str());
    set_palette(saved_);
    enable_hardware_cursor();
    return scale_;
}

void AllegroPlatform::save_screen_shot(const char* path) {
    if (!screen) return;
    const int w = gfx_driver ? gfx_driver->w : 0;
    const int h = gfx_driver ? gfx_driver->h : 0;
    // Scaled, the shot is the picture itself, not its enlargement.
    BITMAP* shot = scale_ > 1 && picture_ ? create_sub_bitmap(picture_, 0, 0, picture_->w, picture_->h)
                                          : create_sub_bitmap(screen, 0, 0, w, h);
    if (!shot) return;
    PALETTE current;
    get_palette(current);
    // Allegro saves by name and in place, and picks the format by the name's
    // ending: it writes a temporary ".bmp" of ours, renamed over the shot
    // only when complete, so a full disk never leaves half a picture.
    Status saved = replace_file_with(path, ".bmp", [shot, &current](const std::string& temporary) {
        return save_bitmap(temporary.c_str(), shot, current) == 0;
    });
    destroy_bitmap(shot);
    if (!saved) show_message("ERROR: Could not save the screen shot " + saved.message());
}

void AllegroPlatform::clear_screen_after_save() {
    disturbed_ = true;
    if (!screen) return;
    clear_bitmap(screen);
    vsync();
}

void AllegroPlatform::show_message(const std::string& text) {
    disturbed_ = true;
    show_allegro_message(text);
}

void AllegroPlatform::install_palette(const Graphics& graphics) {
    disturbed_ = true;
    // As at start-up: the editor's entries over the mode's own colours,
    // kept for every later mode switch.
    EditorColour colours[256];
    built_palette(graphics, colours);
    for (int i = 0; i < 256; ++i) {
        if (!colours[i].set_by_editor) continue;
        RGB c = {colours[i].r, colours[i].g, colours[i].b, 0};
        set_color(i, &c);
    }
    get_palette(saved_);
}

void AllegroPlatform::set_title(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    set_window_title(title_.c_str());
}
