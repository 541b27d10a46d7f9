#pragma once
// The core's palette, handed over without its header: Allegro's own global
// default_palette would clash with the core's name for the same idea.
struct Document;

struct EditorColour {
    unsigned char r, g, b;
    bool set_by_editor;  // false: the mode's default colour stays
};

// Builds the palette in the document and copies it out.
void editor_palette(Document& doc, EditorColour out[256]);
