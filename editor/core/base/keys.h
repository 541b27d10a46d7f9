#pragma once
// The keys the editor reads, listed once. Each entry names the core's key and
// the suffix of the Allegro constant that holds it (KEY_ + suffix), so the
// core's enum and the shell's key mapping come from the same list.
// Keys with two bindings (Plus on the pad and '=') have one entry each.
#include <cstdint>

#define TESSRIN_KEYS(K)                                                                   \
    K(Up, UP) K(Down, DOWN) K(Left, LEFT) K(Right, RIGHT)                                 \
    K(L, L) K(R, R) K(S, S) K(C, C) K(P, P) K(U, U)                                       \
    K(F1, F1) K(F4, F4) K(F8, F8) K(F9, F9) K(F10, F10) K(F11, F11) K(F12, F12)           \
    K(Esc, ESC) K(Enter, ENTER) K(Space, SPACE)                                           \
    K(OpenBrace, OPENBRACE) K(CloseBrace, CLOSEBRACE)                                     \
    K(PlusPad, PLUS_PAD) K(Equals, EQUALS)                                                \
    K(MinusPad, MINUS_PAD) K(Minus, MINUS)                                                \
    K(Asterisk, ASTERISK)                                                                 \
    K(SlashPad, SLASH_PAD) K(Slash, SLASH)                                                \
    K(Del, DEL) K(DelPad, DEL_PAD)                                                        \
    K(Insert, INSERT) K(Pad0, 0_PAD)                                                      \
    K(PgDn, PGDN) K(PgUp, PGUP)                                                           \
    K(LShift, LSHIFT) K(RShift, RSHIFT) K(LCtrl, LCONTROL) K(RCtrl, RCONTROL)            \
    K(T, T) K(X, X) K(V, V)                                                               \
    K(E, E) K(M, M) K(F, F) K(Tab, TAB) K(F3, F3) K(F5, F5) K(F7, F7)             \
    K(Z, Z) K(Y, Y) K(D, D) K(F6, F6)

enum class Key : uint8_t {
#define TESSRIN_KEY_ENUM(name, code) name,
    TESSRIN_KEYS(TESSRIN_KEY_ENUM)
#undef TESSRIN_KEY_ENUM
    Count
};

constexpr int key_count = int(Key::Count);
