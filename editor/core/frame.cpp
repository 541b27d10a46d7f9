#include "editor/core/frame.h"

#include "editor/core/big_picture.h"
#include "editor/core/block_edit.h"
#include "editor/core/block_props.h"
#include "editor/core/enemy_edit.h"
#include "editor/core/help.h"
#include "editor/core/hud.h"
#include "editor/core/key_table.h"
#include "editor/core/map_enemies.h"
#include "editor/core/map_tool_steps.h"
#include "editor/core/patterns.h"
#include "editor/core/play_key.h"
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

// A command of the key table fired in this frame (help hides most of them).
bool fired(const Document& doc, const Intents& intents, Command c) { return key_fired(doc.view, intents, c); }

void draw_object_position(const Document& doc, Canvas& back) {
    const bool start = doc.input.pointer.hovered_object == HOVER_START;
    draw_text(doc.graphics, doc.view, back, TEXT_MAP_VIEW, 8, 52, 8, 0x81, "OBJECT POS");
    draw_hex(doc.graphics, doc.view, back, TEXT_MAP_VIEW, start ? doc.map.file.start_x : doc.map.file.end_x, 96, 52);
    draw_hex(doc.graphics, doc.view, back, TEXT_MAP_VIEW, start ? doc.map.file.start_y : doc.map.file.end_y, 128, 52);
}

// The message line, on the last text row of the map view while a message is
// shown.
void draw_message(const Graphics& graphics, const View& view, const MessageLine& line, uint32_t tick,
                  Canvas& back) {
    const std::string& text = message_at(line, tick);
    if (!text.empty()) draw_text(graphics, view, back, TEXT_MAP_VIEW, 8, view.map_view_height - 8, 8, 0x81, text.c_str());
}

// Index 0 of the sprite is transparent.
void overlay_sprite(const Document& doc, Canvas& back, const Canvas& sprite) {
    const int x0 = (int(doc.view.cursor_x) - int(doc.view.camera_x)) * 16;
    const int y0 = (int(doc.view.cursor_y) - int(doc.view.camera_y)) * 16;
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
    return doc.input.pointer.button_held && !doc.view.help_shown && doc.view.hud_shown && doc.view.objects_shown &&
           doc.input.pointer.hovered_object != HOVER_NONE;
}

void view_toggles(Document& doc, const Intents& intents, Platform& platform) {
    if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
    if (fired(doc, intents, Command::HideHud)) {
        doc.view.hud_shown ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (fired(doc, intents, Command::Holographic)) {
        doc.view.holographic ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (fired(doc, intents, Command::HideBlocks)) {
        doc.view.block_view = uint8_t((doc.view.block_view + 1) % 3);
        platform.pause(THROTTLE_MS);
    }
    if (fired(doc, intents, Command::HideObjects)) {
        doc.view.objects_shown ^= 1;
        platform.pause(THROTTLE_MS);
    }
    if (fired(doc, intents, Command::FullScreen)) {
        platform.toggle_full_screen();
        platform.pause(THROTTLE_MS);
    }
    if (fired(doc, intents, Command::Help)) {
        doc.view.help_shown ^= 1;
        doc.view.help_page = 1;
        platform.pause(THROTTLE_MS);
    }
    if (doc.view.help_shown && fired(doc, intents, Command::NextHelpPage)) doc.view.help_page = 2;
    if (doc.view.help_shown && fired(doc, intents, Command::PreviousHelpPage)) doc.view.help_page = 1;
    if (fired(doc, intents, Command::NextScale)) doc.big_picture.scale = platform.step_scale();
}

// Minus, Asterisk, Slash, Delete, Insert, P, U: only the first held one acts,
// and the throttle follows even when it changed nothing.
void edit_chain(Document& doc, const Intents& intents, Platform& platform) {
    if (fired(doc, intents, Command::TileDown))
        tile_step(doc.map, doc.history, doc.view, doc.input.blocks, false);
    else if (fired(doc, intents, Command::TileUp16))
        tile_step16(doc.map, doc.history, doc.view, true);
    else if (fired(doc, intents, Command::TileDown16))
        tile_step16(doc.map, doc.history, doc.view, false);
    else if (fired(doc, intents, Command::DeleteBlock))
        tile_delete(doc.map, doc.history, doc.view);
    else if (fired(doc, intents, Command::InsertBlock))
        block_insert(doc.map, doc.history, doc.view);
    else if (fired(doc, intents, Command::PasteTile))
        tile_paste(doc.map, doc.history, doc.view, doc.input.tile_brush);
    else if (fired(doc, intents, Command::Undo))
        undo(doc.map, doc.history);
    else if (fired(doc, intents, Command::Redo))
        redo(doc.map, doc.history);
    else
        return;
    platform.pause(THROTTLE_MS);
}

}  // namespace

FrameInput frame_draw(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in) {
    back.clear(0);
    doc.input.tick_count = in.tick;
    const Intents intents = read_intents(doc.input.keys, in);
    render_map(doc.map, doc.graphics, doc.view, back);

    // While the unsaved-changes box, the tile picker, the overview, the enemy
    // picker or the box before a move to another map is shown the map waits:
    // no drawing, no drag, no press on the block palette.
    const bool waiting = doc.input.quit_box != 0 || doc.input.picker.open != 0 || doc.big_picture.overview_open != 0 ||
                         doc.enemies.picker.open || doc.tools.move_box != 0;
    ClampedMouse mouse = sample_mouse(doc.map, doc.view, doc.input.pointer, in);
    // A press that begins where the block palette does not see it chooses no entry.
    const bool began = press_began(doc.input.pointer, in);
    if (began) doc.input.blocks.palette_press = -1;
    build_cursor_sprite(doc.view, back, sprite);
    if (!waiting) {
        draw_brush_preview(doc.graphics, doc.view, doc.input.blocks, doc.input.tick_count, back);
        update_block_drag(doc.map, doc.history, doc.view, doc.input.blocks, doc.input.tile_brush, doc.input.pointer,
                          mouse.x, mouse.y, fired(doc, intents, Command::LineMode), fired(doc, intents, Command::RectangleMode),
                          object_grabbed(doc) || doc.input.region.drag || enemy_grabbed(doc.enemies));
        draw_drag_preview(doc.graphics, doc.view, doc.input.blocks, doc.input.pointer, back);
    }
    draw_region_outline(doc.input.region, doc.view, back);
    draw_enemy_overlays(doc, back);

    if (doc.view.help_shown) {
        draw_help(doc.graphics, doc.view, back);
        if (fired(doc, intents, Command::CloseHelp)) doc.view.help_shown = 0;
    } else {
        if (doc.view.hud_shown) {
            draw_hud(doc.map, doc.graphics, doc.view, doc.input.tile_brush, doc.history, back);
            if (!waiting) {
                hover_test(doc.map, doc.view, doc.input.pointer, mouse);
                mouse.hover_tested = true;
            }
            if (doc.input.pointer.hovered_object != HOVER_NONE)
                draw_object_position(doc, back);
            else if (!draw_enemy_rows(doc, back))
                draw_property_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
        }
        if (!waiting)
            update_block_palette(doc.input.blocks, doc.input.tile_brush, doc.input.pointer, began,
                                 !in.left_button() && doc.input.pointer.left_before);
        draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
        draw_status_lines(doc.graphics, doc.view, status_input(doc), back);
    }

    draw_message(doc.graphics, doc.view, doc.message, doc.input.tick_count, back);
    overlay_sprite(doc, back, sprite);
    if (doc.big_picture.overview_open) draw_open_overview(doc.big_picture, doc.map, doc.view, back);
    if (doc.input.picker.open) draw_tile_picker(doc.map, doc.graphics, doc.view, back, mouse.x, mouse.y);
    draw_open_enemy_picker(doc, back);
    if (doc.input.quit_box) draw_quit_box(doc.graphics, doc.view, back);
    if (doc.tools.move_box) draw_move_box(doc.graphics, doc.view, doc.tools.move_to, back);
    return FrameInput{intents, mouse};
}

namespace {

// Saves; on success the map counts as saved from now on.
bool save(Document& doc, Platform& platform) { return save_document(doc.map, doc.history, platform); }

// The unsaved-changes box: answers count only once every key has been up,
// so the Esc that opened it does not answer it. S saves and quits (a failed
// save keeps the editor open with the save's message), Esc or the close
// button quits without saving, any other key goes back to the map.
bool quit_box_keys(Document& doc, const InputSnapshot& in, Platform& platform) {
    const bool any = in.any_key_held();
    if (doc.input.quit_box == 1) {
        if (!any) doc.input.quit_box = 2;
        return true;
    }
    if (in.close_requested) return false;
    if (!any) return true;
    doc.input.quit_box = 0;
    doc.input.keys.wait_release = 1;
    if (in.held(Key::S)) return !save(doc, platform);
    if (in.held(Key::Esc)) return false;
    return true;
}

// The open tile picker takes the keys and the button: a press on a tile
// makes it the tile brush and closes the picker, T or Esc close it without
// choosing. The Esc that closed it does not quit as well.
void picker_keys(Document& doc, const InputSnapshot& in, const Intents& intents, ClampedMouse mouse) {
    update_button_and_drag(doc, in, mouse);
    // The press chooses in its first frame, so a quick click counts.
    if (press_began(doc.input.pointer, in)) {
        const int tile = picker_tile_at(doc.view, mouse.x, mouse.y);
        if (tile >= 0) {
            choose_tile_brush(doc.input.blocks, doc.input.tile_brush, uint8_t(tile));
            doc.input.picker.open = 0;
            // The press chose the tile: it must not paint as well.
            doc.input.pointer.button_held = 0;
            doc.input.pointer.press_toggle = 0;
            doc.input.picker.button_swallowed = 1;
        }
    }
    if (fired(doc, intents, Command::Quit) && !doc.input.picker.esc_taken) {
        doc.input.picker.open = 0;
        doc.input.picker.esc_taken = 1;
    } else if (fired(doc, intents, Command::TilePicker) || in.close_requested) {
        doc.input.picker.open = 0;
    }
}

// Esc or the close button: quits, unless there are unsaved changes, which
// are never dropped without asking. Returns false to quit.
bool quit_or_ask(Document& doc) {
    if (!has_unsaved_changes(doc.history)) return false;
    doc.input.quit_box = 1;
    return true;
}

// The mouse with the tile brush: the right button takes the tile under the
// pointer as the brush (outside the map there is none to take), the left
// button paints it, except in a press that drags an object or selects a
// region. Painting starts in the press's first frame, so a quick click
// paints its square; a press with Shift is left to the region.
void tile_brush_mouse(Document& doc, const InputSnapshot& in, ClampedMouse mouse) {
    if (doc.view.help_shown || !mouse.inside_view) return;
    const uint16_t square = cursor_square(doc.map, doc.view);
    if (square >= doc.map.file.tiles.size()) return;
    if (in.right_button()) {
        if (mouse.over_map) choose_tile_brush(doc.input.blocks, doc.input.tile_brush, doc.map.file.tiles[square]);
        return;
    }
    const bool on_object = mouse.hover_tested && doc.input.pointer.hovered_object != HOVER_NONE;
    const bool first_frame = press_began(doc.input.pointer, in) && !doc.input.picker.button_swallowed && !shift_held(in);
    // The fill tool fills once per click, on the map only, and never paints.
    if (doc.tools.fill) {
        if (first_frame && mouse.over_map && !doc.input.region.drag && !on_object)
            fill_at_cursor(doc.map, doc.history, doc.view, doc.input.tile_brush);
        return;
    }
    if (doc.input.tile_brush.on && (doc.input.pointer.button_held || first_frame) && !doc.input.region.drag && !on_object) paint_tile(doc.map, doc.history, doc.view, doc.input.tile_brush);
}

void region_keys(Document& doc, const Intents& intents) {
    if (fired(doc, intents, Command::CopyRegion)) {
        if (copy_region(doc.map, doc.input.region, doc.clipboard)) keep_clipboard(doc);
    } else if (fired(doc, intents, Command::CutRegion)) {
        if (cut_region(doc.map, doc.history, doc.input.region, doc.clipboard)) keep_clipboard(doc);
    } else if (fired(doc, intents, Command::PasteRegion)) {
        take_clipboard(doc);
        // A paste whose enemies do not fit changes nothing and says why.
        if (const char* refused = paste_enemies_refusal(doc.map, doc.view, doc.clipboard))
            post_message(doc.message, refused, doc.input.tick_count);
        else
            paste_region(doc.map, doc.history, doc.view, doc.clipboard);
    }
}

bool keys_pass(Document& doc, const InputSnapshot& in, const Intents& intents, ClampedMouse mouse, Platform& platform) {
    if (doc.input.quit_box) return quit_box_keys(doc, in, platform);
    if (doc.tools.move_box) return move_box_keys(doc, in, platform);
    if (doc.input.keys.wait_release) {
        if (in.any_key_held()) return true;
        doc.input.keys.wait_release = 0;
    }
    if (!in.held(Key::Esc)) doc.input.picker.esc_taken = 0;
    if (doc.input.picker.open) {
        if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        picker_keys(doc, in, intents, mouse);
        return in.close_requested ? quit_or_ask(doc) : true;
    }
    if (doc.big_picture.overview_open) {
        if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        overview_keys(doc, in, intents, mouse, platform);
        return in.close_requested ? quit_or_ask(doc) : true;
    }
    if (doc.enemies.picker.open) {
        if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        enemy_picker_keys(doc, in, intents, mouse);
        return in.close_requested ? quit_or_ask(doc) : true;
    }
    move_camera(doc.map, doc.view, doc.input.pointer, intents, in);
    enemy_pointer(doc, in, mouse);
    update_button_and_drag(doc, in, mouse);
    tile_brush_mouse(doc, in, mouse);
    view_toggles(doc, intents, platform);
    if (fired(doc, intents, Command::TilePicker)) doc.input.picker.open = 1;
    if (fired(doc, intents, Command::Overview) && !doc.input.picker.open)
        open_overview(doc.big_picture, doc.map, doc.graphics, doc.view);

    if ((fired(doc, intents, Command::Quit) && !doc.input.picker.esc_taken) || in.close_requested) return quit_or_ask(doc);
    const bool save_held = fired(doc, intents, Command::Save);
    if (!save_held) doc.input.save_blocked = 0;
    if (save_held) {
        // A failed save is not retried while S stays down: the message would
        // otherwise come back in every frame.
        if (!doc.input.save_blocked && !save(doc, platform)) doc.input.save_blocked = 1;
        return true;
    }

    // With an enemy selected the selector, field and Delete keys edit it.
    const bool enemy_acted = enemy_keys(doc, intents, platform);
    if (enemy_acted) {
    } else if (fired(doc, intents, Command::SelectorPrev)) {
        doc.input.blocks.property_selector = int8_t(doc.input.blocks.property_selector - 1);
        platform.pause(THROTTLE_MS);
    } else if (fired(doc, intents, Command::SelectorNext)) {
        doc.input.blocks.property_selector = int8_t(doc.input.blocks.property_selector + 1);
        platform.pause(THROTTLE_MS);
    }
    const uint16_t square = cursor_square(doc.map, doc.view);
    if (square < doc.map.file.tiles.size()) wrap_property_selector(doc.input.blocks.property_selector, doc.map.block_at(square)[0]);

    if (!enemy_acted && fired(doc, intents, Command::TileUp)) {
        tile_step(doc.map, doc.history, doc.view, doc.input.blocks, true);
        platform.pause(THROTTLE_MS);
    }
    if (!enemy_acted) edit_chain(doc, intents, platform);
    if (fired(doc, intents, Command::CopyTile)) tile_copy(doc.map, doc.view, doc.input.tile_brush);
    region_keys(doc, intents);
    if (fired(doc, intents, Command::Play))
        play_key(doc.map, doc.history, doc.message, doc.play, doc.input.tick_count, platform);
    if (fired(doc, intents, Command::FillTool)) toggle_fill_tool(doc.tools, doc.input.tile_brush, doc.message, doc.input.tick_count);
    // Last: a move replaces the map this frame's keys acted on.
    if (fired(doc, intents, Command::NextMap))
        ask_map_move(doc, MapStepDirection::next, platform);
    else if (fired(doc, intents, Command::PreviousMap))
        ask_map_move(doc, MapStepDirection::previous, platform);
    return true;
}

}  // namespace

bool frame_keys(Document& doc, const InputSnapshot& in, const FrameInput& frame, Platform& platform) {
    const bool go_on = keys_pass(doc, in, frame.intents, frame.mouse, platform);
    fill_follows_brush(doc.tools, doc.input.tile_brush);
    for (int k = 0; k < key_count; ++k) doc.input.keys.before[k] = in.keys[size_t(k)];
    doc.input.pointer.wheel_before = in.mouse_z;
    doc.input.pointer.left_before = in.left_button() ? 1 : 0;
    return go_on;
}

bool run_frame(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in, Platform& platform) {
    const FrameInput frame = frame_draw(doc, back, sprite, in);
    return frame_keys(doc, in, frame, platform);
}
