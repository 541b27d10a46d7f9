/*
 * Entry points for text and hexadecimal drawing that leave the canvas untouched.
 */
#include "editor/core/text.h"

void draw_text(const Document&, Canvas&, int, int, int, int, int, const char*) {}
void draw_hex(const Document&, Canvas&, int, uint32_t, int, int) {}
