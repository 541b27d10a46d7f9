#pragma once
// The undo history of tile edits: a fixed stack of 100 entries of six words,
// newest in slot 0, held in the document (undo, undo_count). Only tile
// numbers are recorded; block edits and object moves are not undoable.
#include <cstdint>

#include "editor/core/document.h"

constexpr uint16_t UNDO_KIND_TILE = 0;

// Word positions inside one entry.
constexpr int UNDO_WORD_KIND = 0;
constexpr int UNDO_WORD_SQUARE = 1;
constexpr int UNDO_WORD_SAVED = 2;

// Pushes a tile entry (square index, tile number before the change); at 100
// entries the oldest is lost.
void undo_push(Document& doc, uint16_t square, uint8_t tile);

// Pushes unless the newest entry already records this square, so a held key
// on one square makes a single entry.
void undo_push_coalescing(Document& doc, uint16_t square, uint8_t tile);

// Restores the newest entry into the tile layout and removes it. Returns
// false when the history is empty. An entry whose square lies outside the
// layout is dropped without writing anything.
bool undo_pop(Document& doc);
