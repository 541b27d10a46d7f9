/*
 * Draws the help box in the middle of the screen: two title lines, the build date laid over the
 * second, and the key list below them. The list is joined from its rows on the first call and the
 * same text is reused afterwards. Every part is placed from one top left corner, so the box moves
 * as a whole when the screen size changes.
 */
#include "editor/core/help.h"

#include <string>

#include "editor/core/hud.h"
#include "editor/core/text.h"

namespace {

constexpr int HELP_WIDTH = 496;
constexpr int HELP_HEIGHT = 288;
// 62 characters of 8 pixels make the 496 of HELP_WIDTH, so the two must change together.
constexpr size_t ROW_CHARS = 62;
constexpr int LINE_HEIGHT = 12;
constexpr int TITLE_COLOUR = 0x81;
constexpr int KEYS_COLOUR = 0x80;

constexpr const char* KEY_ROWS[] = {
    "",
    " Arrows             navigate across the map",
    " Plus, Minus        increase, decrease tile, block value by 1",
    " Asterisk, Slash    increase, decrease tile by 16",
    " Open, Close Brace  move block property selector",
    " L                  linear block drawing mode - default",
    " R                  rectangular block drawing mode",
    " C                  copy tile under the cursor",
    " P                  paste tile",
    " Insert             insert new block",
    " Delete             set tile value to 0, delete block",
    " U                  undo, up to 100 times",
    " S                  save changes",
    " F1                 help",
    " F4                 full screen",
    " F8                 hide objects",
    " F9                 hide blocks",
    " F10                holographic view",
    " F11                hide HUD",
    " F12                take a screen shot, saved as DUMP.BMP",
    " Esc                quit",
    "",
};

// The key list as one text: a leading line feed, then every row padded with
// spaces to the box width so the fill glyphs form a solid box behind it.
const std::string& key_list() {
    static const std::string text = [] {
        std::string t;
        for (const char* row : KEY_ROWS) {
            t += '\n';
            std::string r = row;
            // This also cuts a row longer than 62 characters, which would lose its end.
            r.resize(ROW_CHARS, ' ');
            t += r;
        }
        return t;
    }();
    return text;
}

}  // namespace

// A screen 640 wide gives (640 - 496) / 2 = 72; one narrower than the box gives a negative offset.
int help_x0(const Document& doc) { return (doc.screen_width - HELP_WIDTH) / 2; }
int help_y0(const Document& doc) { return (doc.screen_height - HELP_HEIGHT) / 2; }

void draw_help(const Document& doc, Canvas& back) {
    const int x0 = help_x0(doc);
    const int y0 = help_y0(doc);
    draw_text(doc, back, TEXT_SCREEN, x0, y0, LINE_HEIGHT, TITLE_COLOUR, " T-W, by Quillanemoor  ");
    draw_text(doc, back, TEXT_SCREEN, x0, y0 + 12, LINE_HEIGHT, TITLE_COLOUR, " Tessrin -             ");
    // The date starts after the 11 characters that end with the dash and a space, and goes on
    // after the title line because that line's padding covers the same columns.
    draw_text(doc, back, TEXT_SCREEN, x0 + 11 * 8, y0 + 12, LINE_HEIGHT, TITLE_COLOUR, BUILD_DATE);
    draw_text(doc, back, TEXT_SCREEN, x0, y0 + 36, LINE_HEIGHT, KEYS_COLOUR, key_list().c_str());
}
