#include "editor/core/draw/help.h"

#include <string>
#include <vector>

#include "editor/core/draw/hud.h"
#include "editor/core/input/key_table.h"
#include "editor/core/draw/text.h"

namespace {

constexpr int HELP_WIDTH = 496;
constexpr int HELP_HEIGHT = 288;
constexpr size_t ROW_CHARS = 62;
constexpr int LINE_HEIGHT = 12;
constexpr int TITLE_COLOUR = 0x81;
constexpr int KEYS_COLOUR = 0x80;

constexpr int KEYS_COLUMN = 19;
constexpr int MAX_ROWS = 40;

// One page's key list as one text: a leading line feed, then every row
// padded with spaces to the box width so the fill glyphs form a solid box
// behind it. The rows come from the key table, with an empty row above and
// below; a shorter page is padded with empty rows to the first page's height.
std::string build_key_list(int page) {
    const char* keys[MAX_ROWS];
    const char* texts[MAX_ROWS];
    const int first_page_rows = help_rows(1, keys, texts, MAX_ROWS);
    const int n = help_rows(page, keys, texts, MAX_ROWS);
    std::vector<std::string> rows;
    rows.emplace_back();
    for (int i = 0; i < n; ++i) {
        std::string r = std::string(" ") + keys[i];
        r.resize(size_t(1 + KEYS_COLUMN), ' ');
        rows.push_back(r + texts[i]);
    }
    while (int(rows.size()) < first_page_rows + 1) rows.emplace_back();
    rows.emplace_back();
    std::string t;
    for (std::string r : rows) {
        t += '\n';
        r.resize(ROW_CHARS, ' ');
        t += r;
    }
    return t;
}

const std::string& key_list(int page) {
    static const std::string first = build_key_list(1);
    static const std::string second = build_key_list(2);
    return page == 2 ? second : first;
}

}  // namespace

int help_x0(const View& view) { return (view.screen_width - HELP_WIDTH) / 2; }
int help_y0(const View& view) { return (view.screen_height - HELP_HEIGHT) / 2; }

void draw_help(const Graphics& graphics, const View& view, Canvas& back) {
    const int x0 = help_x0(view);
    const int y0 = help_y0(view);
    draw_text(graphics, view, back, TEXT_SCREEN, x0, y0, LINE_HEIGHT, TITLE_COLOUR, " T-W, by Quillanemoor  ");
    draw_text(graphics, view, back, TEXT_SCREEN, x0, y0 + 12, LINE_HEIGHT, TITLE_COLOUR, " Tessrin -             ");
    draw_text(graphics, view, back, TEXT_SCREEN, x0 + 11 * 8, y0 + 12, LINE_HEIGHT, TITLE_COLOUR, BUILD_DATE);
    draw_text(graphics, view, back, TEXT_SCREEN, x0, y0 + 36, LINE_HEIGHT, KEYS_COLOUR, key_list(view.help_page).c_str());
}
