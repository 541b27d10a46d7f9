// No <allegro.h> here, on purpose (see palette_bridge.h).
#include "editor/allegro/palette_bridge.h"

#include "editor/core/model/parts.h"
#include "editor/core/model/palette.h"

void editor_palette(Graphics& graphics, EditorColour out[256]) {
    // Must come first: the copy below reads graphics.palette as it stands.
    build_palette(graphics);
    built_palette(graphics, out);
}

void built_palette(const Graphics& graphics, EditorColour out[256]) {
    for (int i = 0; i < 256; ++i) {
        const Rgb& c = graphics.palette[size_t(i)];
        // The flag is looked up by index alone, whatever colour the entry holds.
        out[i] = EditorColour{c.r, c.g, c.b, palette_entry_is_set(i)};
    }
}
