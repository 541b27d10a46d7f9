#include "editor/core/frame/frame.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "editor/core/tools/objects/object_drag.h"
#include "editor/core/tools/overview/big_picture.h"
#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/tools/blocks/block_props.h"
#include "editor/core/tools/enemies/enemy_edit.h"
#include "editor/core/tools/level/level_box.h"
#include "editor/core/draw/help.h"
#include "editor/core/draw/hud.h"
#include "editor/core/input/key_table.h"
#include "editor/core/model/map_enemies.h"
#include "editor/core/model/palette.h"
#include "editor/core/tools/maps/map_tool_steps.h"
#include "editor/core/draw/patterns.h"
#include "editor/core/tools/playtest/play_key.h"
#include "editor/core/draw/quit_box.h"
#include "editor/core/tools/regions/region.h"
#include "editor/core/draw/render.h"
#include "editor/core/model/save.h"
#include "editor/core/draw/side_panel.h"
#include "editor/core/draw/text.h"
#include "editor/core/tools/tiles/tile_edit.h"
#include "editor/core/tools/tiles/tile_picker.h"
#include "editor/core/model/undo.h"

namespace {

// A command of the key table fired in this frame and the state takes it.
bool fired(const Document&, const Intents& intents, Command c) { return intents.has(c); }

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
    if (text.empty()) return;
    // A message of two rows ends on the last one, as one of one row does.
    const std::vector<std::string> rows = message_rows(text);
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i)
        draw_text(graphics, view, back, TEXT_MAP_VIEW, 8, view.map_view_height - 8 * (n - i), 8, 0x81,
                  rows[size_t(i)].c_str());
}

// Where a step of the history changed the map, in pixels: its first square,
// the object it moved, or the first enemy whose record it changed.
bool change_place(const Map& map, const EditStep& step, int& px, int& py) {
    if (!step.squares.empty()) {
        const int columns = map.columns();
        if (columns <= 0) return false;
        px = int(step.squares.front().square % columns) * SQUARE_PIXELS;
        py = int(step.squares.front().square / columns) * SQUARE_PIXELS;
        return true;
    }
    if (step.objects) {
        const bool start = step.object_pos[0] != map.file.start_x || step.object_pos[1] != map.file.start_y;
        px = int16_t(start ? map.file.start_x : map.file.end_x);
        py = int16_t(start ? map.file.start_y : map.file.end_y);
        return true;
    }
    if (step.enemies) {
        // The first record that differs, where it stands now (or stood, when
        // the step removed it).
        const Bytes& now = map.file.enemies;
        const Bytes& other = step.enemy_section;
        for (size_t at = enemy_header_size; at + enemy_record_size <= std::max(now.size(), other.size());
             at += enemy_record_size) {
            const bool in_now = at + enemy_record_size <= now.size();
            const bool in_other = at + enemy_record_size <= other.size();
            if (in_now && in_other && std::equal(now.begin() + long(at), now.begin() + long(at + enemy_record_size),
                                                 other.begin() + long(at)))
                continue;
            const Bytes& r = in_now ? now : other;
            px = (r[at + 4] << 8) | r[at + 5];
            py = (r[at + 6] << 8) | r[at + 7];
            return true;
        }
    }
    return false;
}

// Brings the camera to a place of the map when the map view does not show
// it: the place in the middle of the view, as far as the map lets.
void camera_to_place(const Map& map, View& view, int px, int py) {
    const int cols = view.map_view_width / SQUARE_PIXELS, rows = view.map_view_height / SQUARE_PIXELS;
    const int sx = px / SQUARE_PIXELS, sy = py / SQUARE_PIXELS;
    auto axis = [](int square, int camera, int shown, int size) {
        if (square >= camera && square < camera + shown) return camera;
        const int last = std::max(0, size - shown);
        return std::min(std::max(0, square - shown / 2), last);
    };
    view.camera_x = uint16_t(axis(sx, view.camera_x, cols, map.columns()));
    view.camera_y = uint16_t(axis(sy, view.camera_y, rows, map.rows()));
}

// Ctrl+Z, Shift+U, Ctrl+Y, Ctrl+Shift+Z: the step moves, and the camera
// follows it when the change lies off the screen.
void undo_or_redo(Document& doc, bool back) {
    if (!(back ? undo(doc.map, doc.history) : redo(doc.map, doc.history))) return;
    const std::vector<EditStep>& moved = back ? doc.history.redo : doc.history.undo;
    int px = 0, py = 0;
    if (!moved.empty() && change_place(doc.map, moved.back(), px, py)) camera_to_place(doc.map, doc.view, px, py);
}

// What the status lines show: the tile brush, the fill tool, the region and
// the scale.
StatusInput status_input(const Document& doc) {
    StatusInput s;
    s.tile_brush_on = tile_brush_on(doc.interaction);
    s.tile_brush = doc.input.tile_brush.tile;
    s.fill_tool = doc.interaction.tool == Tool::fill;
    s.region_shown = doc.region.shown != 0;
    if (s.region_shown) {
        const SquareRect r = selected_region(doc.region);
        s.region_columns = r.columns();
        s.region_rows = r.rows();
    }
    s.scale = doc.big_picture.scale;
    return s;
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
    // Each toggle that acts pauses as its key table row says.
    auto toggle = [&](Command c, auto act) {
        if (!fired(doc, intents, c)) return;
        act();
        throttle_after(c, platform);
    };
    toggle(Command::HideHud, [&] { doc.view.hud_shown ^= 1; });
    toggle(Command::Holographic, [&] { doc.view.holographic ^= 1; });
    toggle(Command::HideBlocks, [&] { doc.view.block_view = uint8_t((doc.view.block_view + 1) % 3); });
    toggle(Command::HideObjects, [&] { doc.view.objects_shown ^= 1; });
    toggle(Command::FullScreen, [&] { platform.toggle_full_screen(); });
    toggle(Command::Help, [&] {
        doc.view.help_shown ^= 1;
        doc.view.help_page = 1;
    });
    // The page keys are the help screen's own: only its state takes them.
    if (fired(doc, intents, Command::NextHelpPage)) doc.view.help_page = 2;
    if (fired(doc, intents, Command::PreviousHelpPage)) doc.view.help_page = 1;
    if (fired(doc, intents, Command::NextScale)) doc.big_picture.scale = platform.step_scale();
}

// Minus, Asterisk, Slash, Delete, Insert, P, U: only the first held one acts,
// and the throttle follows even when it changed nothing.
void edit_chain(Document& doc, const Intents& intents, Platform& platform) {
    constexpr Command CHAIN[] = {Command::TileDown,    Command::TileUp16,  Command::TileDown16,
                                 Command::DeleteBlock, Command::InsertBlock, Command::PasteTile,
                                 Command::Undo,        Command::UndoAndShow, Command::Redo};
    Command c = Command::Count;
    for (Command k : CHAIN)
        if (fired(doc, intents, k)) {
            c = k;
            break;
        }
    switch (c) {
    case Command::TileDown: tile_step(doc.map, doc.history, doc.view, doc.input.blocks, false); break;
    case Command::TileUp16: tile_step16(doc.map, doc.history, doc.view, true); break;
    case Command::TileDown16: tile_step16(doc.map, doc.history, doc.view, false); break;
    case Command::DeleteBlock: tile_delete(doc.map, doc.history, doc.view); break;
    case Command::InsertBlock: block_insert(doc.map, doc.history, doc.view); break;
    case Command::PasteTile: tile_paste(doc.map, doc.history, doc.view, doc.input.tile_brush); break;
    // U undoes where the camera is; the newer keys bring the camera along.
    case Command::Undo: undo(doc.map, doc.history); break;
    case Command::UndoAndShow: undo_or_redo(doc, true); break;
    case Command::Redo: undo_or_redo(doc, false); break;
    default: return;
    }
    throttle_after(c, platform);
}

// What follows any edit, wherever it was made: an edit refused for the
// format's limits says why, the enemies keep their identities (a selection
// whose enemy is gone is dropped), and a region selection never names
// squares the map does not have.
void after_edits(Document& doc) {
    if (doc.history.refused != LimitKind::none) {
        post_message(doc.message, limit_message(doc.history.refused, doc.history.refused_measure), doc.input.tick_count);
        doc.history.refused = LimitKind::none;
    }
    keep_enemy_ids(doc.map);
    enemy_selected(doc.enemies, doc.map);
    follow_level_size(doc.level, doc.map, doc.view, doc.input.blocks, doc.input.tile_brush);
    const Region& r = doc.region;
    if (r.shown && (std::max(r.x0, r.x1) >= doc.map.columns() || std::max(r.y0, r.y1) >= doc.map.rows())) {
        clear_region(doc.region);
        doc.region.drag = 0;
    }
}

}  // namespace

Mode interaction_mode(const Document& doc) {
    return current_mode(doc.interaction, doc.view.help_shown != 0, drawing_mode(doc.input.blocks),
                        doc.region.shown != 0);
}

FrameInput frame_draw(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in) {
    after_edits(doc);
    back.clear(0);
    doc.input.tick_count = in.tick;
    const Intents intents = read_intents(doc.input.keys, in);
    render_map(doc.map, doc.graphics, doc.view, back);

    // While a layer is over the map (a box, a picker, the overview) the map
    // waits: no drawing, no drag, no press on the block palette.
    const Layer layer = doc.interaction.layer;
    const bool waiting = layer != Layer::none;
    ClampedMouse mouse = sample_mouse(doc.map, doc.view, doc.input.pointer, in);
    // A press that begins where the block palette does not see it chooses no entry.
    const bool began = press_began(doc.input.pointer, in);
    if (began) doc.input.blocks.palette_press = -1;
    build_cursor_sprite(doc.view, back, sprite);
    if (!waiting) {
        draw_brush_preview(doc.graphics, doc.view, doc.input.blocks, doc.input.tick_count, back);
        update_block_drag(doc.map, doc.history, doc.view, doc.input.blocks, doc.interaction, doc.input.pointer,
                          mouse.x, mouse.y, fired(doc, intents, Command::LineMode), fired(doc, intents, Command::RectangleMode),
                          object_grabbed(doc) || doc.region.drag || enemy_grabbed(doc.enemies));
        draw_drag_preview(doc.graphics, doc.view, doc.input.blocks, doc.input.pointer, back);
    }
    draw_region_outline(doc.region, doc.view, back);
    draw_enemy_overlays(doc.map, doc.graphics, doc.view, doc.enemies, back);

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
            else if (!draw_enemy_rows(doc.map, doc.graphics, doc.view, doc.enemies, back))
                draw_property_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
        }
        if (!waiting)
            update_block_palette(doc.input.blocks, doc.interaction, doc.input.pointer, began,
                                 !in.left_button() && doc.input.pointer.left_before);
        draw_side_panel(doc.map, doc.graphics, doc.view, doc.input.blocks, back);
        draw_status_lines(doc.graphics, doc.view, status_input(doc), back);
    }

    draw_message(doc.graphics, doc.view, doc.message, doc.input.tick_count, back);
    overlay_sprite(doc, back, sprite);
    switch (layer) {
    case Layer::overview: draw_open_overview(doc.big_picture, doc.map, doc.view, back); break;
    case Layer::tile_picker: draw_tile_picker(doc.map, doc.graphics, doc.view, back, mouse.x, mouse.y); break;
    case Layer::enemy_picker: draw_open_enemy_picker(doc.map, doc.graphics, doc.view, doc.enemies, back); break;
    case Layer::quit_box: draw_quit_box(doc.graphics, doc.view, back); break;
    case Layer::move_box: draw_move_box(doc.graphics, doc.view, doc.tools.move_to, back); break;
    case Layer::level_box: draw_level_box(doc.graphics, doc.view, doc.level, back); break;
    case Layer::none: break;
    }
    return FrameInput{intents, mouse};
}

namespace {

// Takes a map a move opened in place of the open one: a fresh edit of it
// replaces the old edit whole (its history, selections and boxes with it);
// the session stays. The title names the map from now on.
void take_map(Document& doc, OpenedMap next, Platform& platform) {
    MapEdit edit;
    edit.map = std::move(next.map);
    edit.graphics = std::move(next.graphics);
    build_palette(edit.graphics);
    edit.history.edited_or_saved = true;
    map_edit_of(doc) = std::move(edit);
    platform.install_palette(doc.graphics);
    // The view and the pointer, which the session keeps, stand on the new
    // map's top left with nothing dragged.
    doc.view.camera_x = doc.view.camera_y = 0;
    doc.view.cursor_x = doc.view.cursor_y = 0;
    forget_map_marks(doc.input);
}

// Saves; on success the map counts as saved from now on.
bool save(Document& doc, Platform& platform) { return save_document(doc.map, doc.history, platform); }

// The unsaved-changes box: answers count only once every key has been up,
// so the Esc that opened it does not answer it. S saves and quits (a failed
// save keeps the editor open with the save's message), D or the close
// button quits without saving, Esc or any other key goes back to the map.
bool quit_box_keys(Document& doc, const InputSnapshot& in, Platform& platform) {
    Interaction& ui = doc.interaction;
    const bool any = in.any_key_held();
    if (!ui.box_ready) {
        ui.box_ready = !any;
        return true;
    }
    if (in.close_requested) return false;
    if (!any) return true;
    close_layer(ui, Layer::quit_box);
    doc.input.keys.wait_release = 1;
    switch (box_answer(in)) {
    case BoxAnswer::save: return !save(doc, platform);
    case BoxAnswer::discard: return false;
    case BoxAnswer::stay: return true;
    }
    return true;
}

// The open tile picker takes the keys and the button: a press on a tile
// makes it the tile brush and closes the picker, T or Esc close it without
// choosing. The Esc that closed it does not quit as well.
void picker_keys(Document& doc, const InputSnapshot& in, const Intents& intents, ClampedMouse mouse) {
    update_button_and_drag(doc.map, doc.history, doc.view, doc.input, doc.region, doc.interaction.layer, in, mouse);
    // The press chooses in its first frame, so a quick click counts.
    if (press_began(doc.input.pointer, in)) {
        const int tile = picker_tile_at(doc.view, mouse.x, mouse.y);
        if (tile >= 0) {
            choose_tile_brush(doc.input.blocks, doc.interaction, doc.input.tile_brush, uint8_t(tile));
            close_layer(doc.interaction, Layer::tile_picker);
            // The press chose the tile: it must not paint as well.
            doc.input.pointer.button_held = 0;
            doc.input.pointer.press_toggle = 0;
            doc.input.picker.button_swallowed = 1;
        }
    }
    if (fired(doc, intents, Command::Quit) && !doc.input.picker.esc_taken) {
        close_layer(doc.interaction, Layer::tile_picker);
        doc.input.picker.esc_taken = 1;
    } else if (fired(doc, intents, Command::TilePicker) || in.close_requested) {
        close_layer(doc.interaction, Layer::tile_picker);
    }
}

// Esc (with no layer left) or the close button: quits, unless there are unsaved changes, which
// are never dropped without asking. Returns false to quit.
bool quit_or_ask(Document& doc) {
    if (!has_unsaved_changes(doc.history)) return false;
    open_layer(doc.interaction, Layer::quit_box);
    return true;
}

// The mouse with the tile brush: the right button takes the tile under the
// pointer as the brush (outside the map there is none to take), the left
// button paints it, except in a press that drags an object or selects a
// region. Painting starts in the press's first frame, so a quick click
// paints its square; a press with Shift is left to the region.
void tile_brush_mouse(Document& doc, const InputSnapshot& in, ClampedMouse mouse) {
    // The cursor square is clamped to the map's last row and column: a press
    // beyond them is over no square and changes none.
    if (doc.view.help_shown || !mouse.over_map || enemy_grabbed(doc.enemies)) return;
    const uint16_t square = cursor_square(doc.map, doc.view);
    if (square >= doc.map.file.tiles.size()) return;
    if (in.right_button()) {
        if (mouse.over_map)
            choose_tile_brush(doc.input.blocks, doc.interaction, doc.input.tile_brush, doc.map.file.tiles[square]);
        return;
    }
    const bool on_object = mouse.hover_tested && doc.input.pointer.hovered_object != HOVER_NONE;
    const bool first_frame = press_began(doc.input.pointer, in) && !doc.input.picker.button_swallowed && !shift_held(in);
    // The fill tool fills once per click, on the map only, and never paints.
    if (doc.interaction.tool == Tool::fill) {
        if (first_frame && mouse.over_map && !doc.region.drag && !on_object)
            fill_at_cursor(doc.map, doc.history, doc.view, doc.input.tile_brush);
        return;
    }
    if (doc.interaction.tool == Tool::tile_brush && (doc.input.pointer.button_held || first_frame) &&
        !doc.region.drag && !on_object)
        paint_tile(doc.map, doc.history, doc.view, doc.input.tile_brush);
}

void region_keys(Document& doc, const Intents& intents) {
    if (fired(doc, intents, Command::CopyRegion)) {
        if (copy_region(doc.map, doc.region, doc.clipboard)) keep_clipboard(doc.tools, doc.graphics, doc.clipboard, doc.message, doc.input.tick_count);
    } else if (fired(doc, intents, Command::CutRegion)) {
        if (cut_region(doc.map, doc.history, doc.region, doc.clipboard)) keep_clipboard(doc.tools, doc.graphics, doc.clipboard, doc.message, doc.input.tick_count);
    } else if (fired(doc, intents, Command::PasteRegion)) {
        take_clipboard(doc.tools, doc.graphics, doc.clipboard, doc.message, doc.input.tick_count);
        // A paste whose enemies do not fit changes nothing and says why.
        if (const char* refused = paste_enemies_refusal(doc.map, doc.view, doc.clipboard))
            post_message(doc.message, refused, doc.input.tick_count);
        else if (paste_region(doc.map, doc.history, doc.view, doc.clipboard) && doc.history.refused == LimitKind::none) {
            const std::string warning = paste_theme_warning(doc.map, doc.clipboard);
            if (!warning.empty()) post_message(doc.message, warning, doc.input.tick_count);
        }
    }
}

// Esc in a state of the map: leaves one layer per press (the region
// selection, then the tile brush or the fill tool); with none of them it
// quits or asks about the unsaved work. Returns false to quit.
bool esc_in_map(Document& doc) {
    doc.input.picker.esc_taken = 1;  // one layer per press
    if (doc.region.shown) {
        clear_region(doc.region);
        doc.region.drag = 0;
        return true;
    }
    if (doc.interaction.tool != Tool::pointer) {
        drop_tool(doc.interaction);
        return true;
    }
    return quit_or_ask(doc);
}

// The map's states and the help screen: the camera, the pointer, the view
// toggles, then Esc, S and the edit keys. Every command arrives filtered by
// the state (modes.h); the state is found again after the toggles, which may
// open or close the help screen.
bool map_keys(Document& doc, const InputSnapshot& in, const Intents& all, ClampedMouse mouse, Platform& platform) {
    Mode mode = interaction_mode(doc);
    Intents intents = taken_by(mode, all);
    move_camera(doc.map, doc.view, doc.input.pointer, intents, in);
    // Under the help screen the enemy pointer only lets go of a drag.
    enemy_pointer(doc.enemies, doc.map, doc.history, doc.view, doc.input, in, mouse);
    update_button_and_drag(doc.map, doc.history, doc.view, doc.input, doc.region, doc.interaction.layer, in, mouse);
    tile_brush_mouse(doc, in, mouse);
    view_toggles(doc, intents, platform);
    mode = interaction_mode(doc);
    intents = taken_by(mode, all);

    if (fired(doc, intents, Command::TilePicker)) open_layer(doc.interaction, Layer::tile_picker);
    if (fired(doc, intents, Command::Overview))
        open_overview(doc.interaction, doc.big_picture, doc.map, doc.graphics, doc.view);

    if (in.close_requested) return quit_or_ask(doc);
    if (fired(doc, intents, Command::Quit) && !doc.input.picker.esc_taken)
        return is_map_mode(mode) ? esc_in_map(doc) : quit_or_ask(doc);
    const bool save_held = fired(doc, intents, Command::Save);
    if (!save_held) doc.input.save_blocked = 0;
    if (save_held) {
        // A failed save is not retried while S stays down: the message would
        // otherwise come back in every frame.
        if (!doc.input.save_blocked && !save(doc, platform)) doc.input.save_blocked = 1;
        return true;
    }

    // With an enemy selected the selector, field and Delete keys edit it
    // (the enemy tool is no part of the help screen's state).
    const bool enemy_acted =
        is_map_mode(mode) && enemy_keys(doc.enemies, doc.interaction, doc.map, doc.history, doc.view, doc.message,
                                        doc.input.tick_count, intents, platform);
    if (!enemy_acted) {
        for (Command c : {Command::SelectorPrev, Command::SelectorNext}) {
            if (!fired(doc, intents, c)) continue;
            doc.input.blocks.property_selector =
                int8_t(doc.input.blocks.property_selector + (c == Command::SelectorNext ? 1 : -1));
            throttle_after(c, platform);
            break;
        }
    }
    const uint16_t square = cursor_square(doc.map, doc.view);
    if (square < doc.map.file.tiles.size()) wrap_property_selector(doc.input.blocks.property_selector, doc.map.block_at(square)[0]);

    if (!enemy_acted && fired(doc, intents, Command::TileUp)) {
        tile_step(doc.map, doc.history, doc.view, doc.input.blocks, true);
        throttle_after(Command::TileUp, platform);
    }
    if (!enemy_acted) edit_chain(doc, intents, platform);
    if (fired(doc, intents, Command::CopyTile)) tile_copy(doc.map, doc.view, doc.input.tile_brush);
    region_keys(doc, intents);
    if (fired(doc, intents, Command::Play))
        play_key(doc.map, doc.history, doc.message, doc.play, doc.input.tick_count, platform,
                 doc.playing);
    if (fired(doc, intents, Command::LevelProperties))
        open_level_box(doc.interaction, doc.level, doc.map);
    if (fired(doc, intents, Command::FillTool)) toggle_fill_tool(doc.interaction, doc.message, doc.input.tick_count);
    // Last: a move replaces the map this frame's keys acted on.
    const bool next = fired(doc, intents, Command::NextMap);
    if (next || fired(doc, intents, Command::PreviousMap)) {
        std::optional<OpenedMap> opened =
            ask_map_move(doc.map, doc.history, doc.tools, doc.interaction, doc.message, doc.input.tick_count,
                         next ? MapStepDirection::next : MapStepDirection::previous);
        if (opened) take_map(doc, std::move(*opened), platform);
    }
    return true;
}

// The one dispatch: the state the editor is in decides who reads the input.
bool keys_pass(Document& doc, const InputSnapshot& in, const Intents& all, ClampedMouse mouse, Platform& platform) {
    const Mode mode = interaction_mode(doc);
    if (mode == Mode::quit_box) return quit_box_keys(doc, in, platform);
    if (mode == Mode::move_box) {
        std::optional<OpenedMap> opened = move_box_keys(doc.map, doc.history, doc.tools, doc.interaction,
                                                        doc.input.keys, doc.message, doc.input.tick_count, in,
                                                        platform);
        if (opened) take_map(doc, std::move(*opened), platform);
        return true;
    }
    if (doc.input.keys.wait_release) {
        if (in.any_key_held()) return true;
        doc.input.keys.wait_release = 0;
    }
    if (!in.held(Key::Esc)) doc.input.picker.esc_taken = 0;
    const Intents intents = taken_by(mode, all);
    switch (mode) {
    case Mode::level_box:
        if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        if (in.close_requested) {
            doc.level.asking = false;
            close_layer(doc.interaction, Layer::level_box);
            return quit_or_ask(doc);
        }
        level_box_keys(doc.level, doc.interaction, doc.map, doc.history, doc.input.picker, intents, platform);
        return true;
    case Mode::tile_picker:
    case Mode::overview:
    case Mode::enemy_picker:
        if (fired(doc, intents, Command::ScreenShot)) platform.save_screen_shot(SCREEN_SHOT_FILE);
        if (mode == Mode::tile_picker)
            picker_keys(doc, in, intents, mouse);
        else if (mode == Mode::overview)
            overview_keys(doc.interaction, doc.big_picture, doc.map, doc.history, doc.view, doc.input, doc.region, in,
                          intents, mouse, platform);
        else
            enemy_picker_keys(doc.enemies, doc.interaction, doc.map, doc.history, doc.view, doc.input, doc.region,
                              doc.message, in, intents, mouse);
        return in.close_requested ? quit_or_ask(doc) : true;
    default: return map_keys(doc, in, all, mouse, platform);
    }
}

}  // namespace

bool frame_keys(Document& doc, const InputSnapshot& in, const FrameInput& frame, Platform& platform) {
    const bool go_on = keys_pass(doc, in, frame.intents, frame.mouse, platform);
    after_edits(doc);
    // Every message also goes whole to standard error.
    for (const std::string& text : doc.message.unsent) platform.write_standard_error(text);
    doc.message.unsent.clear();
    for (int k = 0; k < key_count; ++k) doc.input.keys.before[k] = in.keys[size_t(k)];
    doc.input.pointer.wheel_before = in.mouse_z;
    doc.input.pointer.left_before = in.left_button() ? 1 : 0;
    return go_on;
}

bool run_frame(Document& doc, Canvas& back, Canvas& sprite, const InputSnapshot& in, Platform& platform) {
    const FrameInput frame = frame_draw(doc, back, sprite, in);
    return frame_keys(doc, in, frame, platform);
}
