#pragma once
// The box that asks before unsaved changes would be dropped, and the window
// title that tells whether there are any.
#include <string>
#include <vector>

#include "editor/core/base/canvas.h"
#include "editor/core/input/modes.h"
#include "editor/core/model/parts.h"

// Draws the unsaved-changes box in the middle of the screen, in the font of
// the help screen.
void draw_quit_box(const Graphics& graphics, const View& view, Canvas& back);
// A box of that kind with other rows (each at most 28 characters).
void draw_question_box(const Graphics& graphics, const View& view, Canvas& back, const std::vector<std::string>& rows);
// A box of that kind, `chars` characters wide, with one row (highlighted,
// -1 for none) drawn in the help screen's title colour.
void draw_text_box(const Graphics& graphics, const View& view, Canvas& back, const std::vector<std::string>& rows,
                   size_t chars, int highlighted);

// "Tessrin" until the first edit or save; then "Tessrin - NAME *" while the
// map has unsaved changes and "Tessrin - NAME" when it has none (NAME the map
// file's name without its folder). While the tile brush is the tool,
// " - TILE 9A" (its number in hexadecimal) follows, and " - TILE 9A - FILL"
// while the fill tool is.
std::string window_title(const Map& map, const TileBrush& brush, const History& history, Tool tool);

// While the help screen is shown, the title says which of its pages is shown
// and how to turn and close them: "Tessrin - HELP PAGE 1 OF 2 - PAGE DOWN
// AND PAGE UP TURN PAGES, SPACE CLOSES HELP"; "" while it is not shown (the
// title is then window_title's).
std::string help_window_title(const View& view);
