/*
 * Decides whether a tick needs a new picture by comparing its input with that of the last composed
 * frame, and works out how long a shell may sleep.
 */
#include "editor/core/frame/idle.h"

#include "editor/core/tools/blocks/block_edit.h"

namespace {

bool quiet(const InputSnapshot& in) { return !in.any_key_held() && in.mouse_b == 0 && !in.close_requested; }

bool same_pointer(const InputSnapshot& a, const InputSnapshot& b) {
    return a.mouse_x == b.mouse_x && a.mouse_y == b.mouse_y && a.mouse_z == b.mouse_z;
}

}  // namespace

bool brush_preview_visible(const BlockBrush& brush, uint32_t tick) {
    return drawing_mode(brush) != DRAW_NONE && tick % 3 != 0;
}

bool frame_needed(IdleTracker& t, const BlockBrush& brush, const InputSnapshot& in) {
    const bool preview = brush_preview_visible(brush, in.tick);
    const bool unchanged = quiet(in) && quiet(t.last) && same_pointer(in, t.last);
    if (unchanged && t.settled >= SETTLE_FRAMES && preview == t.preview_shown) return false;
    // A changed frame resets the count to 0 and three unchanged ones raise it to 3, so the fourth
    // is the first that can be left out.
    t.settled = unchanged ? t.settled + 1 : 0;
    t.last = in;
    t.preview_shown = preview;
    return true;
}

uint32_t next_frame_without_input(const IdleTracker& t, const BlockBrush& brush, uint32_t tick, uint32_t horizon) {
    if (!quiet(t.last) || t.settled < SETTLE_FRAMES) return tick + 1;
    // With a drawing mode on, the preview shown and tick 4, tick 5 still matches and tick 6 hides
    // it, so 6 is returned.
    for (uint32_t k = 1; k < horizon; ++k)
        if (brush_preview_visible(brush, tick + k) != t.preview_shown) return tick + k;
    return tick + horizon;
}

void screen_disturbed(IdleTracker& t) { t.settled = 0; }
