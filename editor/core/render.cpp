/*
 * Leaves the canvas untouched and gives every enemy number the same name.
 */
#include "editor/core/render.h"

void render_map(Document&, Canvas&) {}
const char* enemy_name(unsigned) { return ""; }
