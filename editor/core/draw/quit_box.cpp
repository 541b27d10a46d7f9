/*
 * Draws centred text boxes and composes the window titles. The quit box is a fixed set of rows
 * handed to draw_question_box, which passes them on to draw_text_box with the standard width and
 * no highlight. The titles are only returned as strings, built afresh from the map, brush, history
 * and view on each call.
 */
#include "editor/core/draw/quit_box.h"

#include <cstdio>

#include "editor/core/draw/text.h"
#include "editor/core/model/undo.h"

namespace {

// An empty row above and below, every row padded so the fill glyphs form a
// solid box behind the words (the font has no colon).
constexpr const char* BOX_ROWS[] = {
    "",
    " UNSAVED CHANGES",
    "",
    " S  SAVE AND QUIT",
    " D  QUIT WITHOUT SAVING",
    " ESC, ANY OTHER KEY  STAY",
    "",
};
constexpr int BOX_ROW_COUNT = int(sizeof BOX_ROWS / sizeof BOX_ROWS[0]);
// The longest row above has 25 characters; a row longer than this width would be cut by the resize
// in draw_text_box.
constexpr size_t BOX_CHARS = 28;
constexpr int LINE_HEIGHT = 12;
constexpr int BOX_COLOUR = 0x80;
constexpr int HIGHLIGHT_COLOUR = 0x81;

}  // namespace

void draw_quit_box(const Graphics& graphics, const View& view, Canvas& back) {
    draw_question_box(graphics, view, back, std::vector<std::string>(BOX_ROWS, BOX_ROWS + BOX_ROW_COUNT));
}

void draw_question_box(const Graphics& graphics, const View& view, Canvas& back, const std::vector<std::string>& rows) {
    draw_text_box(graphics, view, back, rows, BOX_CHARS, -1);
}

void draw_text_box(const Graphics& graphics, const View& view, Canvas& back, const std::vector<std::string>& rows,
                   size_t chars, int highlighted) {
    std::string text;
    for (std::string r : rows) {
        r.resize(chars, ' ');
        // Puts a line feed between rows but not before the first. Testing text works even when the
        // first row is empty, because padding has already made it nonempty.
        if (!text.empty()) text += '\n';
        text += r;
    }
    const int w = int(chars) * 8;
    const int h = int(rows.size()) * LINE_HEIGHT;
    // The quit box is 28 * 8 = 224 by 7 * 12 = 84 pixels, so on a 640 x 480 screen its corner is
    // (208, 198).
    const int x0 = (int(view.screen_width) - w) / 2;
    const int y0 = (int(view.screen_height) - h) / 2;
    draw_text(graphics, view, back, TEXT_SCREEN, x0, y0, LINE_HEIGHT, BOX_COLOUR, text.c_str());
    // The highlighted row is drawn a second time over the finished box, padded to the same width
    // so that it covers the same cells. An index outside the rows leaves the box plain.
    if (highlighted < 0 || size_t(highlighted) >= rows.size()) return;
    std::string row = rows[size_t(highlighted)];
    row.resize(chars, ' ');
    draw_text(graphics, view, back, TEXT_SCREEN, x0, y0 + highlighted * LINE_HEIGHT, LINE_HEIGHT, HIGHLIGHT_COLOUR,
              row.c_str());
}

namespace {

// " - TILE 9A" while the tile brush is on (its tool or the fill tool), else
// nothing.
std::string tile_brush_suffix(const TileBrush& brush, Tool tool) {
    if (tool == Tool::pointer) return "";
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " - TILE %02X", unsigned(brush.tile));
    return suffix;
}

}  // namespace

std::string window_title(const Map& map, const TileBrush& brush, const History& history, Tool current) {
    const std::string tool = tile_brush_suffix(brush, current) + (current == Tool::fill ? " - FILL" : "");
    if (!history.edited_or_saved) return "Tessrin" + tool;
    size_t cut = map.path.find_last_of('/');
#ifdef _WIN32
    const size_t back = map.path.find_last_of('\\');
    // Windows paths may mix both separators, so the later one marks where the folder ends.
    if (back != std::string::npos && (cut == std::string::npos || back > cut)) cut = back;
#endif
    // Without a separator the whole path is the name; "maps/a.zvt" gives "a.zvt".
    const std::string name = cut == std::string::npos ? map.path : map.path.substr(cut + 1);
    return "Tessrin - " + name + (has_unsaved_changes(history) ? " *" : "") + tool;
}

std::string help_window_title(const View& view) {
    if (!view.help_shown) return "";
    // Any page value but 2 counts as page 1, matching key_list in help.cpp, so title and screen
    // agree.
    return "Tessrin - HELP PAGE " + std::to_string(view.help_page == 2 ? 2 : 1) +
           " OF 2 - PAGE DOWN AND PAGE UP TURN PAGES, SPACE CLOSES HELP";
}
