#include "editor/core/frame.h"

#include "editor/core/block_edit.h"
#include "editor/core/block_props.h"
#include "editor/core/help.h"
#include "editor/core/hud.h"
#include "editor/core/key_table.h"
#include "editor/core/patterns.h"
#include "editor/core/quit_box.h"
#include "editor/core/region.h"
#include "editor/core/render.h"
#include "editor/core/save.h"
#include "editor/core/side_panel.h"
#include "editor/core/text.h"
#include "editor/core/tile_edit.h"
#include "editor/core/tile_picker.h"
#include "editor/core/undo.h"

namespace {

void draw_object_position(const Document& doc, Canvas& back) {
    const bool start = doc.hovered_object == HOVER_START;
    draw_text(doc, back, TEXT_MAP_VIEW, 8, 52, 8, 0x81, "OBJECT POS");
    draw_hex(doc, back, TEXT_MAP_VIEW, start ? doc.start_x : doc.end_x, 96, 52);
    draw_hex(doc, back, TEXT_MAP_VIEW, start ? doc.start_y : doc.end_y, 128, 52);
}

// Index 0 of the sprite is transparent.
void overlay_sprite(const Document& doc, Canvas& back, const Canvas& sprite) {
    const int x0 = (int(doc.cursor_x) - int(doc.camera_x)) * 16;
    const int y0 = (int(doc.cursor_y) - int(doc.camera_y)) * 16;
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i) {
            const uint8_t v = sprite.at(i, j);
            if (v != 0) back.set(x0 + i, y0 + j, v);
        }
}

// Whether a held button is dragging the hovered object in this frame: the
// HUD pass will run the hover test, which keeps the object while the button
// is held, and the key pass then moves it with the pointer.
bool object_grabbed(const Document& doc) {
    return doc.button_held && !doc.help_shown && doc.hud_shown && doc.objects_shown &&
           doc.hovered_object != HOVER_NONE;
}

void view_toggles(Document& doc, const InputSnapshot& in, Platform& platform) {
    if (key_fired(doc, in, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
    if (key_fired(doc, in, Command::HideHud)) {
        doc.hud_shown ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (key_fired(doc, in, Command::Holographic)) {
        doc.holographic ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (key_fired(doc, in, Command::HideBlocks)) {
        doc.block_view = uint8_t((doc.block_view + 1) % 3);
        platform.pause(THROTTLE_MS);
    }
    if (key_fired(doc, in, Command::HideObjects)) {
        doc.objects_shown ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (key_fired(doc, in, Command::FullScreen)) {
        platform.toggle_full_screen();
        platform.pause(THROTTLE_MS);
    }
    if (key_fired(doc, in, Command::Help)) {
        doc.help_shown ^= 1;
        doc.help_page = 1;
        platform.pause(THROTTLE_MS);
    }
    if (doc.help_shown && key_fired(doc, in, Command::NextHelpPage)) doc.help_page = 2;
    if (doc.help_shown && key_fired(doc, in, Command::PreviousHelpPage)) doc.help_page = 1;
}

// Minus, Asterisk, Slash, Delete, Insert, P, U: only the first held one acts,
// and the throttle follows even when it changed nothing.
void edit_chain(Document& doc, const InputSnapshot& in, Platform& platform) {
    if (key_fired(doc, in, Command::TileDown))
        tile_step(doc, false);
    else if (key_fired(doc, in, Command::TileUp16))
        tile_step16(doc, true);
    else if (key_fired(doc, in, Command::TileDown16))
        tile_step16(doc, false);
    else if (key_fired(doc, in, Command::DeleteBlock))
        tile_delete(doc);
    else if (key_fired(doc, in, Command::InsertBlock))
        block_insert(doc);
    else if (key_fired(doc, in, Command::PasteTile))
        tile_paste(doc);
    else if (key_fired(doc, in, Command::Undo))
        undo_pop(doc);
    else if (key_fired(doc, in, Command::Redo))
        redo_pop(doc);
    else
        return;
    platform.pause(THROTTLE_MS);
}

}  // namespace

ClampedMouse frame_draw(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in) {
    back.clear(0);
    doc.tick_count = in.tick;
    note_key_chords(doc.key_chords, in, doc.keys_before);
    render_map(doc, back);

    // While the unsaved-changes box or the tile picker is shown the map
    // waits: no drawing, no drag, no press on the block palette.
    const bool waiting = doc.quit_box != 0 || doc.picker_open != 0;
    ClampedMouse mouse = sample_mouse(doc, in);
    // A press that begins where the block palette does not see it chooses no entry.
    const bool began = press_began(doc, in);
    if (began) doc.palette_press = -1;
    build_cursor_sprite(doc, back, sprite);
    if (!waiting)
        block_drawing_pass(doc, back, mouse.x, mouse.y, key_fired(doc, in, Command::LineMode),
                           key_fired(doc, in, Command::RectangleMode), object_grabbed(doc) || doc.region_drag);
    draw_region_outline(doc, back);

    if (doc.help_shown) {
        draw_help(doc, back);
        if (key_fired(doc, in, Command::CloseHelp)) doc.help_shown = 0;
    } else {
        if (doc.hud_shown) {
            draw_hud(doc, back);
            if (!waiting) {
                hover_test(doc, mouse);
                mouse.hover_tested = true;
            }
            if (doc.hovered_object != HOVER_NONE)
                draw_object_position(doc, back);
            else
                draw_property_panel(doc, back);
        }
        if (!waiting) update_block_palette(doc, began, !in.left_button() && doc.left_before);
        draw_side_panel(doc, back);
    }

    overlay_sprite(doc, back, sprite);
    if (doc.picker_open) draw_tile_picker(doc, back, mouse.x, mouse.y);
    if (doc.quit_box) draw_quit_box(doc, back);
    return mouse;
}

namespace {

// Saves; on success the map counts as saved from now on.
bool save(Document& doc, Platform& platform) {
    if (!save_map(doc, platform)) return false;
    mark_saved(doc);
    return true;
}

// The unsaved-changes box: answers count only once every key has been up,
// so the Esc that opened it does not answer it. S saves and quits (a failed
// save keeps the editor open with the save's message), Esc or the close
// button quits without saving, any other key goes back to the map.
bool quit_box_keys(Document& doc, const InputSnapshot& in, Platform& platform) {
    const bool any = in.any_key_held();
    if (doc.quit_box == 1) {
        if (!any) doc.quit_box = 2;
        return true;
    }
    if (in.close_requested) return false;
    if (!any) return true;
    doc.quit_box = 0;
    doc.wait_release = 1;
    if (in.held(Key::S)) return !save(doc, platform);
    if (in.held(Key::Esc)) return false;
    return true;
}

// The open tile picker takes the keys and the button: a press on a tile
// makes it the tile brush and closes the picker, T or Esc close it without
// choosing. The Esc that closed it does not quit as well.
void picker_keys(Document& doc, const InputSnapshot& in, ClampedMouse mouse) {
    update_button_and_drag(doc, in, mouse);
    // The press chooses in its first frame, so a quick click counts.
    if (press_began(doc, in)) {
        const int tile = picker_tile_at(doc, mouse.x, mouse.y);
        if (tile >= 0) {
            choose_tile_brush(doc, uint8_t(tile));
            doc.picker_open = 0;
            // The press chose the tile: it must not paint as well.
            doc.button_held = 0;
            doc.press_toggle = 0;
            doc.button_swallowed = 1;
        }
    }
    if (key_fired(doc, in, Command::Quit) && !doc.esc_taken) {
        doc.picker_open = 0;
        doc.esc_taken = 1;
    } else if (key_fired(doc, in, Command::TilePicker) || in.close_requested) {
        doc.picker_open = 0;
    }
}

// Esc or the close button: quits, unless there are unsaved changes, which
// are never dropped without asking. Returns false to quit.
bool quit_or_ask(Document& doc) {
    if (!has_unsaved_changes(doc)) return false;
    doc.quit_box = 1;
    return true;
}

// The mouse with the tile brush: the right button takes the tile under the
// pointer as the brush (outside the map there is none to take), the left
// button paints it, except in a press that drags an object or selects a
// region. Painting starts in the press's first frame, so a quick click
// paints its square; a press with Shift is left to the region.
void tile_brush_mouse(Document& doc, const InputSnapshot& in, ClampedMouse mouse) {
    if (doc.help_shown || !mouse.inside_view) return;
    const uint16_t square = cursor_square(doc);
    if (square >= doc.tiles.size()) return;
    if (in.right_button()) {
        if (mouse.over_map) choose_tile_brush(doc, doc.tiles[square]);
        return;
    }
    const bool on_object = mouse.hover_tested && doc.hovered_object != HOVER_NONE;
    const bool first_frame = press_began(doc, in) && !doc.button_swallowed && !shift_held(in);
    if (doc.tile_brush_on && (doc.button_held || first_frame) && !doc.region_drag && !on_object) paint_tile(doc);
}

void region_keys(Document& doc, const InputSnapshot& in) {
    if (key_fired(doc, in, Command::CopyRegion))
        copy_region(doc);
    else if (key_fired(doc, in, Command::CutRegion))
        cut_region(doc);
    else if (key_fired(doc, in, Command::PasteRegion))
        paste_region(doc);
}

bool keys_pass(Document& doc, const InputSnapshot& in, ClampedMouse mouse, Platform& platform) {
    if (doc.quit_box) return quit_box_keys(doc, in, platform);
    if (doc.wait_release) {
        if (in.any_key_held()) return true;
        doc.wait_release = 0;
    }
    if (!in.held(Key::Esc)) doc.esc_taken = 0;
    if (doc.picker_open) {
        if (key_fired(doc, in, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        picker_keys(doc, in, mouse);
        return in.close_requested ? quit_or_ask(doc) : true;
    }
    move_camera(doc, in);
    update_button_and_drag(doc, in, mouse);
    tile_brush_mouse(doc, in, mouse);
    view_toggles(doc, in, platform);
    if (key_fired(doc, in, Command::TilePicker)) doc.picker_open = 1;

    if ((key_fired(doc, in, Command::Quit) && !doc.esc_taken) || in.close_requested) return quit_or_ask(doc);
    const bool save_held = key_fired(doc, in, Command::Save);
    if (!save_held) doc.save_blocked = 0;
    if (save_held) {
        // A failed save is not retried while S stays down: the message would
        // otherwise come back in every frame.
        if (!doc.save_blocked && !save(doc, platform)) doc.save_blocked = 1;
        return true;
    }

    if (key_fired(doc, in, Command::SelectorPrev)) {
        doc.property_selector = int8_t(doc.property_selector - 1);
        platform.pause(THROTTLE_MS);
    } else if (key_fired(doc, in, Command::SelectorNext)) {
        doc.property_selector = int8_t(doc.property_selector + 1);
        platform.pause(THROTTLE_MS);
    }
    const uint16_t square = cursor_square(doc);
    if (square < doc.tiles.size()) wrap_property_selector(doc.property_selector, doc.block_at(square)[0]);

    if (key_fired(doc, in, Command::TileUp)) {
        tile_step(doc, true);
        platform.pause(THROTTLE_MS);
    }
    edit_chain(doc, in, platform);
    if (key_fired(doc, in, Command::CopyTile)) tile_copy(doc);
    region_keys(doc, in);
    return true;
}

}  // namespace

bool frame_keys(Document& doc, const InputSnapshot& in, ClampedMouse mouse, Platform& platform) {
    note_key_chords(doc.key_chords, in, doc.keys_before);
    const bool go_on = keys_pass(doc, in, mouse, platform);
    for (int k = 0; k < key_count; ++k) doc.keys_before[k] = in.keys[size_t(k)];
    doc.wheel_before = in.mouse_z;
    doc.left_before = in.left_button() ? 1 : 0;
    return go_on;
}

bool run_frame(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in, Platform& platform) {
    const ClampedMouse mouse = frame_draw(doc, back, sprite, in);
    return frame_keys(doc, in, mouse, platform);
}
