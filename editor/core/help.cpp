#include "editor/core/help.h"

int help_x0(const Document& doc) { return (doc.screen_width - 496) / 2; }
int help_y0(const Document& doc) { return (doc.screen_height - 288) / 2; }
void draw_help(const Document&, Canvas&) {}
