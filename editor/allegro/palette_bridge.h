#pragma once
// The core's palette, handed over without its header: Allegro's own global
// default_palette would clash with the core's name for the same idea.
struct Graphics;

struct EditorColour {
    unsigned char r, g, b;
    bool set_by_editor;  // false: the mode's default colour stays
};

// Builds the palette of the graphics and copies it out.
void editor_palette(Graphics& graphics, EditorColour out[256]);
// Copies out the palette built already.
void built_palette(const Graphics& graphics, EditorColour out[256]);
