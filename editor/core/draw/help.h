#pragma once
// The help screen, drawn instead of the HUD and side panel while help is shown.
#include "editor/core/base/canvas.h"
#include "editor/core/model/parts.h"

// The help screen's box corner for the current screen size.
int help_x0(const View& view);
int help_y0(const View& view);

// Draws the two title rows and the key list. Dismissing the help (arrow keys,
// Enter, Space) belongs to the input pass.
void draw_help(const Graphics& graphics, const View& view, Canvas& back);
