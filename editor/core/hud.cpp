#include "editor/core/hud.h"

const char* const BUILD_DATE = "Feb 10 2010";
void draw_hud(const Document&, Canvas&) {}
