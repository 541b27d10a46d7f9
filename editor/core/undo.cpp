/*
 * Keeps the newest tile edit in slot 0 by shifting the array on each push and pop, while
 * undo_count tells how many slots are valid.
 */
#include "editor/core/undo.h"

#include <cstring>

void undo_push(Document& doc, uint16_t square, uint8_t tile) {
    if (doc.undo_count < UNDO_SLOTS) ++doc.undo_count;
    // Slots 0..98 move up one; the old slot 99 is overwritten.
    std::memmove(doc.undo[1], doc.undo[0], sizeof(doc.undo[0]) * (UNDO_SLOTS - 1));
    doc.undo[0][UNDO_WORD_KIND] = UNDO_KIND_TILE;
    doc.undo[0][UNDO_WORD_SQUARE] = square;
    doc.undo[0][UNDO_WORD_SAVED] = tile;
}

void undo_push_coalescing(Document& doc, uint16_t square, uint8_t tile) {
    // The first saved tile stays, so 5 to 6 to 7 on one square undoes straight to 5. The count is
    // tested because slot 0 may hold leftovers when the history is empty.
    if (doc.undo_count != 0 && doc.undo[0][UNDO_WORD_SQUARE] == square) return;
    undo_push(doc, square, tile);
}

bool undo_pop(Document& doc) {
    if (doc.undo_count == 0) return false;
    --doc.undo_count;
    const uint16_t* e = doc.undo[0];
    // Must come before the shift, which overwrites the slot e points to.
    if (e[UNDO_WORD_KIND] == UNDO_KIND_TILE && e[UNDO_WORD_SQUARE] < doc.tiles.size())
        doc.tiles[e[UNDO_WORD_SQUARE]] = uint8_t(e[UNDO_WORD_SAVED]);
    // Slots 1..99 move down one; slot 99 keeps its content.
    std::memmove(doc.undo[0], doc.undo[1], sizeof(doc.undo[0]) * (UNDO_SLOTS - 1));
    return true;
}
