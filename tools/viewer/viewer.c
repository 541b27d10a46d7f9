/* The sample cartridge's level viewer: a small Mega Drive program that reads
   the level data the way the game's program does and shows it.

   On power-on it passes the console's security handshake, checks the
   cartridge checksum (a mismatch leaves a red backdrop and stops), then shows
   the starting level: the level the level data's first long word names (0 as
   the game's data and every romsmith -import have it; the editor's play-test
   copy names the level being edited), level 00 when it names no level. The
   addresses of the level tables come from the places of the
   program that an import redirects, so an imported cartridge shows its new
   tables and an untouched one its original tables. The pad's direction keys
   scroll by one square, A and C step to the previous and next level, B goes
   back to the map's top-left corner.

   Built with -m68000 and without libgcc: 32-bit multiplications and
   divisions are avoided (the 16-bit mulu.w is used through mul16). */
#include <stdint.h>

extern uint8_t __work_start[], __work_end[];
uint16_t sum_words(const uint16_t* from, uint32_t count);

/* ---- hardware ---- */

#define VDP_DATA (*(volatile uint16_t*)0xC00000)
#define VDP_CTRL (*(volatile uint16_t*)0xC00004)
#define VDP_CTRL_LONG (*(volatile uint32_t*)0xC00004)
#define VERSION_REG (*(volatile uint8_t*)0xA10001)
#define PAD_DATA (*(volatile uint8_t*)0xA10003)
#define PAD_CTRL (*(volatile uint8_t*)0xA10009)
#define TMSS_REG (*(volatile uint32_t*)0xA14000)

/* Video memory: theme patterns from pattern 0xBC on (where the game keeps
   them), the font above them, plane A's name table at 0xC000 (64 x 32 cells). */
#define THEME_PATTERN_ADDRESS (0xBC * 32)
#define FONT_ADDRESS 0x8000
#define FONT_PATTERN (FONT_ADDRESS / 32)
#define PLANE_A 0xC000
#define PLANE_ROW_BYTES 128

/* The cartridge header fields the checksum test reads. */
#define ROM_CHECKSUM_AT 0x18E
#define ROM_END_AT 0x1A4

/* Where the game keeps its theme tables and the font stream. */
#define THEME_PATTERNS_TABLE 0x7B018
#define THEME_METATILES_TABLE 0x7B020
#define THEME_COLOURS1_TABLE 0x7B028
#define THEME_COLOURS2_TABLE 0x7B02C
#define THEME_COLOUR_POINTER_BASE 0x7B018
#define THEME_PATTERN_BYTES 11392
#define FONT_STREAM 0x1DA86
#define FONT_BYTES 1440

#define LEVEL_COUNT 0x6A
#define SCREEN_COLUMNS 20 /* squares of 16 x 16 pixels */
#define SCREEN_ROWS 14

/* The program's references to the level data, by what they point at: the
   level data base, its pointer to the level order (base + 4) and its map
   pointers (base + 8). */
static const uint32_t base_references[] = {0x690, 0x6B8, 0x11A50, 0x19AF8};
static const uint32_t order_references[] = {0x236C,  0xBCD2,  0x11A38, 0x11AC8, 0x11D6E, 0x11DE0,
                                            0x14C3C, 0x19AE0, 0x3051A, 0x3075C, 0x307E4};
static const uint32_t map_references[] = {0x11A44, 0x19AEC};

/* ROM reads as the game's program makes them: words and long words at odd
   addresses fault, as they would in the game. */
static inline uint8_t rom_byte(uint32_t at) { return *(const uint8_t*)at; }
static inline uint16_t rom_word(uint32_t at) { return *(const uint16_t*)at; }
static inline uint32_t rom_long(uint32_t at) { return *(const uint32_t*)at; }

static inline uint32_t mul16(uint16_t a, uint16_t b) {
    uint32_t r = a;
    __asm__("mulu.w %1,%0" : "+d"(r) : "dmi"(b));
    return r;
}

static void vdp_register(uint8_t reg, uint8_t value) { VDP_CTRL = (uint16_t)(0x8000 | (reg << 8) | value); }

static void vram_write_at(uint16_t address) {
    VDP_CTRL_LONG = ((uint32_t)(0x4000 | (address & 0x3FFF)) << 16) | (address >> 14);
}

static void cram_write_at(uint16_t address) { VDP_CTRL_LONG = 0xC0000000 | ((uint32_t)address << 16); }

static void vsram_write_at(uint16_t address) { VDP_CTRL_LONG = 0x40000010 | ((uint32_t)address << 16); }

static void wait_vblank(void) {
    while (VDP_CTRL & 8) {
    }
    while (!(VDP_CTRL & 8)) {
    }
}

static void display(int on) { vdp_register(1, on ? 0x44 : 0x04); }

static void vdp_init(void) {
    static const uint8_t registers[] = {
        0x04, /* 0: no line interrupt */
        0x04, /* 1: display off, mode 5 */
        0x30, /* 2: plane A at 0xC000 */
        0x2C, /* 3: window at 0xB000 (not shown) */
        0x07, /* 4: plane B at 0xE000 */
        0x78, /* 5: sprites at 0xF000 */
        0x00, 0x00, /* 6; 7: backdrop is colour 0 of line 0 */
        0x00, 0x00, 0xFF, /* 8, 9, 10 */
        0x00, /* 11: whole-screen scrolling */
        0x81, /* 12: 320 pixels wide */
        0x3F, /* 13: horizontal scroll table at 0xFC00 */
        0x00, /* 14 */
        0x02, /* 15: the address moves 2 bytes per write */
        0x01, /* 16: planes of 64 x 32 cells */
        0x00, 0x00, /* 17, 18: no window */
    };
    (void)VDP_CTRL; /* a status read cancels a half-written command */
    for (uint8_t i = 0; i < sizeof registers; ++i) vdp_register(i, registers[i]);
    vram_write_at(0);
    for (uint16_t i = 0; i < 0x8000; ++i) VDP_DATA = 0;
    cram_write_at(0);
    for (uint16_t i = 0; i < 64; ++i) VDP_DATA = 0;
    vsram_write_at(0);
    for (uint16_t i = 0; i < 40; ++i) VDP_DATA = 0;
}

static void pad_init(void) {
    PAD_CTRL = 0x40; /* TH is an output */
    PAD_DATA = 0x40;
}

enum { PAD_UP = 1, PAD_DOWN = 2, PAD_LEFT = 4, PAD_RIGHT = 8, PAD_B = 0x10, PAD_C = 0x20, PAD_A = 0x40 };

/* The held buttons, 1 bits: with TH high the pad answers up, down, left,
   right, B, C; with TH low A and Start (bits 4 and 5); low means held. */
static uint8_t read_pad(void) {
    PAD_DATA = 0x40;
    __asm__ volatile("nop\n\tnop");
    uint8_t high = PAD_DATA;
    PAD_DATA = 0x00;
    __asm__ volatile("nop\n\tnop");
    uint8_t low = PAD_DATA;
    PAD_DATA = 0x40;
    return (uint8_t)~((high & 0x3F) | ((low & 0x30) << 2));
}

/* ---- the game's compression format ---- */

/* Decodes the stream at ROM address `at` into out, stopping at target bytes
   (a last copy that runs past the target writes nothing past it); a stream
   that ends early is completed with zero bytes. The codes: 1 = a literal
   byte; 0 0 L = L + 2 bytes from distance D (one data byte); 0 1 HHH SS =
   SS + 3 bytes from distance HHH:low byte, or with SS = 3 a count byte too.
   Distance 0 appends length - 1 zero bytes. Decoding goes on while the code
   before began inside the flag area. */
static void decompress(uint32_t at, uint8_t* out, uint16_t target) {
    const uint8_t* flag = (const uint8_t*)(at + 2);
    const uint8_t* data_area = flag + rom_word(at);
    const uint8_t* data = data_area;
    const uint8_t* latest = flag;
    uint8_t bit = 0, bits = *flag; /* the flag byte's bits not yet read, from bit 7 down */
    uint16_t count = 0;
#define NEXT_BIT(v)              \
    do {                         \
        v = (uint8_t)(bits >> 7); \
        bits = (uint8_t)(bits << 1); \
        if (++bit == 8) {        \
            bit = 0;             \
            bits = *++flag;      \
        }                        \
    } while (0)
    while (count < target && latest < data_area) {
        latest = flag;
        uint8_t b;
        NEXT_BIT(b);
        if (b) {
            out[count++] = *data++;
            continue;
        }
        uint16_t distance, length;
        NEXT_BIT(b);
        if (!b) {
            NEXT_BIT(b);
            length = (uint16_t)(b + 2);
            distance = *data++;
        } else {
            uint8_t h = 0, s = 0;
            for (uint8_t i = 0; i < 3; ++i) {
                NEXT_BIT(b);
                h = (uint8_t)(h << 1 | b);
            }
            for (uint8_t i = 0; i < 2; ++i) {
                NEXT_BIT(b);
                s = (uint8_t)(s << 1 | b);
            }
            distance = (uint16_t)(h << 8 | *data++);
            length = s == 3 ? *data++ : (uint16_t)(s + 3);
        }
        if (distance == 0) length = length ? (uint16_t)(length - 1) : 0;
        for (; length && count < target; --length, ++count)
            out[count] = distance == 0 || distance > count ? 0 : out[count - distance];
    }
#undef NEXT_BIT
    while (count < target) out[count++] = 0;
}

/* ---- text ---- */

#define TEXT_LINES 12
#define TEXT_WIDTH 38
static char text[TEXT_LINES][TEXT_WIDTH + 1];
static uint8_t text_line, text_column;

static void say(const char* s) {
    for (; *s; ++s) {
        if (*s == '\n' || text_column == TEXT_WIDTH) {
            if (text_line + 1 < TEXT_LINES) ++text_line;
            text_column = 0;
            if (*s == '\n') continue;
        }
        text[text_line][text_column++] = *s;
    }
}

static void say_hex(uint32_t value, uint8_t digits) {
    char s[9];
    for (uint8_t i = 0; i < digits; ++i) {
        uint8_t d = (uint8_t)((value >> (4 * (digits - 1 - i))) & 15);
        s[i] = (char)(d < 10 ? '0' + d : 'A' + d - 10);
    }
    s[digits] = 0;
    say(s);
}

static void text_clear(void) {
    for (uint8_t l = 0; l < TEXT_LINES; ++l)
        for (uint8_t c = 0; c <= TEXT_WIDTH; ++c) text[l][c] = 0;
    text_line = text_column = 0;
}

/* The font's glyph for a character: A-Z, the dash, 1-9, 0, . ' , ! ?; 0xFF
   for a blank cell. */
static uint8_t glyph(char c) {
    if (c >= 'A' && c <= 'Z') return (uint8_t)(c - 'A');
    if (c >= 'a' && c <= 'z') return (uint8_t)(c - 'a');
    if (c >= '1' && c <= '9') return (uint8_t)(27 + c - '1');
    switch (c) {
    case '-': return 26;
    case '0': return 36;
    case '.': return 37;
    case '\'': return 38;
    case ',': return 39;
    case '!': return 40;
    case '?': return 41;
    default: return 0xFF;
    }
}

/* Shows the text on a dark blue screen with the sample's font (white with a
   black shadow). */
static void show_text(void) {
    display(0);
    decompress(FONT_STREAM, __work_start, FONT_BYTES);
    vram_write_at(FONT_ADDRESS);
    const uint16_t* font = (const uint16_t*)__work_start;
    for (uint16_t i = 0; i < FONT_BYTES / 2; ++i) VDP_DATA = font[i];
    static const uint16_t colours[4] = {0x0600, 0x0000, 0x0888, 0x0EEE};
    cram_write_at(0);
    for (uint8_t i = 0; i < 16; ++i) VDP_DATA = colours[i < 4 ? i : 3];
    vram_write_at(PLANE_A);
    for (uint16_t i = 0; i < 64 * 32; ++i) VDP_DATA = 0;
    for (uint8_t l = 0; l < TEXT_LINES; ++l) {
        vram_write_at((uint16_t)(PLANE_A + (3 + 2 * l) * PLANE_ROW_BYTES + 2 * 1));
        for (uint8_t c = 0; c < TEXT_WIDTH && text[l][c]; ++c) {
            uint8_t g = glyph(text[l][c]);
            VDP_DATA = g == 0xFF ? 0 : (uint16_t)(FONT_PATTERN + g);
        }
    }
    display(1);
}

/* ---- the level tables ---- */

static uint32_t level_base, order_field, map_pointers;

/* True when every reference of the program leads where the first one says;
   otherwise the text names the first that does not. */
static int references_agree(void) {
    level_base = rom_long(base_references[0]);
    static const struct {
        const uint32_t* at;
        uint8_t count;
        uint8_t offset;
    } groups[3] = {{base_references, 4, 0}, {order_references, 11, 4}, {map_references, 2, 8}};
    for (uint8_t g = 0; g < 3; ++g)
        for (uint8_t i = 0; i < groups[g].count; ++i) {
            uint32_t at = groups[g].at[i];
            uint32_t expected = level_base + groups[g].offset;
            uint32_t found = rom_long(at);
            if (found != expected) {
                say("THE PROGRAM'S REFERENCE AT ");
                say_hex(at, 6);
                say("\nLEADS TO ");
                say_hex(found, 6);
                say(", NOT TO ");
                say_hex(expected, 6);
                say(".\nTHE LEVEL TABLES CANNOT BE FOUND.");
                return 0;
            }
        }
    order_field = rom_long(order_references[0]);
    map_pointers = rom_long(map_references[0]);
    return 1;
}

/* The level the level data starts at: its first long word, read as the
   game's data lays it out (4 bytes at the base); 0 when it names no level or
   the tables cannot be found. */
static uint8_t starting_level(void) {
    if (!references_agree()) return 0;
    uint32_t level = rom_long(level_base);
    return level < LEVEL_COUNT ? (uint8_t)level : 0;
}

/* ---- the map on screen ---- */

static struct {
    int shown; /* a map is drawn, so the pad scrolls it */
    uint16_t columns, rows;
    uint32_t metatiles;
    uint16_t camera_x, camera_y;
} view;

/* Draws the 20 x 14 squares from the camera on: each metatile's four
   name-table words, as the ROM holds them, into plane A. */
static void draw_view(void) {
    const uint8_t* row = __work_start + mul16(view.camera_y, view.columns) + view.camera_x;
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r, row += view.columns)
        for (uint16_t half = 0; half < 2; ++half) {
            vram_write_at((uint16_t)(PLANE_A + (2 * r + half) * PLANE_ROW_BYTES));
            for (uint16_t c = 0; c < SCREEN_COLUMNS; ++c) {
                uint32_t words = view.metatiles + ((uint32_t)row[c] << 3) + (half << 2);
                VDP_DATA = rom_word(words);
                VDP_DATA = rom_word(words + 2);
            }
        }
}

static void say_level(uint8_t level, uint8_t map) {
    say("LEVEL ");
    say_hex(level, 2);
    say(", MAP ");
    say_hex(map, 2);
    say("\n\n");
}

static void show_level(uint8_t level) {
    view.shown = 0;
    text_clear();
    if (!references_agree()) {
        show_text();
        return;
    }
    uint8_t map = rom_byte(rom_long(order_field) + level);
    uint32_t header = level_base + rom_word(map_pointers + 2 * (uint32_t)map);
    uint8_t width = rom_byte(header), height = rom_byte(header + 1) & 0x3F;
    uint8_t theme = rom_byte(header + 3) & 0x0F;
    say_level(level, map);
    if (width == 0 || height == 0 || theme != (rom_byte(header + 2) & 0x0F)) {
        say("THIS CARTRIDGE DOES NOT HOLD THE MAP.\n\nA AND C STEP TO ANOTHER LEVEL.");
        show_text();
        return;
    }
    if (theme == 0 || theme > 10) {
        say("THE MAP HAS NO GRAPHICS THEME.\n\nA AND C STEP TO ANOTHER LEVEL.");
        show_text();
        return;
    }
    uint32_t grid = mul16((uint16_t)mul16(width, height), 280);
    uint32_t room = (uint32_t)(__work_end - __work_start);
    if (grid > room) {
        say("THE MAP IS TOO BIG FOR THIS VIEWER.\nITS TILE LAYOUT HAS ");
        say_hex(grid, 6);
        say(" BYTES,\nTHE WORK RAM LEFT HOLDS ");
        say_hex(room, 6);
        say(".\nBOTH NUMBERS ARE HEXADECIMAL.\n\nA AND C STEP TO ANOTHER LEVEL.");
        show_text();
        return;
    }
    display(0);

    /* Colours: the theme's colours 0-14 in entries 1-15 of all four palette
       lines, colour 15 (the second block's first word) as the backdrop. */
    uint32_t c1 = rom_long(THEME_COLOUR_POINTER_BASE + rom_word(rom_long(THEME_COLOURS1_TABLE) + 2 * theme));
    uint32_t c2 = rom_long(THEME_COLOUR_POINTER_BASE + rom_word(rom_long(THEME_COLOURS2_TABLE) + 2 * theme));
    cram_write_at(0);
    for (uint8_t line = 0; line < 4; ++line) {
        VDP_DATA = rom_word(c2);
        for (uint8_t i = 0; i < 15; ++i) VDP_DATA = rom_word(c1 + 2 * i);
    }

    /* Patterns: decompressed through work RAM into video memory. */
    decompress(rom_long(rom_long(THEME_PATTERNS_TABLE) + 4 * theme), __work_start, THEME_PATTERN_BYTES);
    vram_write_at(THEME_PATTERN_ADDRESS);
    const uint16_t* patterns = (const uint16_t*)__work_start;
    for (uint16_t i = 0; i < THEME_PATTERN_BYTES / 2; ++i) VDP_DATA = patterns[i];

    /* The tile layout stays in work RAM while the map is shown. */
    decompress(rom_long(header + 12), __work_start, (uint16_t)grid);
    view.metatiles = rom_long(rom_long(THEME_METATILES_TABLE) + 4 * theme);
    view.columns = (uint16_t)mul16(width, SCREEN_COLUMNS);
    view.rows = (uint16_t)mul16(height, SCREEN_ROWS);
    view.camera_x = view.camera_y = 0;
    view.shown = 1;
    draw_view();
    display(1);
}

/* ---- power-on ---- */

static int checksum_matches(void) {
    uint32_t end = rom_long(ROM_END_AT);
    if (end < 0x200 || end > 0x3FFFFF) return 0;
    return sum_words((const uint16_t*)0x200, (end + 1 - 0x200) >> 1) == rom_word(ROM_CHECKSUM_AT);
}

void viewer_main(void) {
    if (VERSION_REG & 0x0F) TMSS_REG = 0x53454741; /* "SEGA" */
    vdp_init();
    if (!checksum_matches()) {
        cram_write_at(0);
        VDP_DATA = 0x000E; /* red */
        display(1);
        for (;;) {
        }
    }
    pad_init();
    uint8_t level = starting_level();
    show_level(level);
    uint8_t before = 0, held_for = 0;
    for (;;) {
        wait_vblank();
        uint8_t now = read_pad();
        uint8_t pressed = (uint8_t)(now & ~before);
        /* Held direction keys repeat after a third of a second. */
        uint8_t directions = now & before & (PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT);
        held_for = directions ? (uint8_t)(held_for + 1) : 0;
        if (held_for > 20 && (held_for & 3) == 0) pressed |= directions;
        if (held_for > 200) held_for = 24;
        before = now;
        if (pressed & (PAD_A | PAD_C)) {
            if (pressed & PAD_A)
                level = level == 0 ? LEVEL_COUNT - 1 : (uint8_t)(level - 1);
            else
                level = level == LEVEL_COUNT - 1 ? 0 : (uint8_t)(level + 1);
            show_level(level);
            continue;
        }
        if (!view.shown) continue;
        uint16_t x = view.camera_x, y = view.camera_y;
        if (pressed & PAD_B) x = y = 0;
        if ((pressed & PAD_LEFT) && x > 0) --x;
        if ((pressed & PAD_RIGHT) && x + SCREEN_COLUMNS < view.columns) ++x;
        if ((pressed & PAD_UP) && y > 0) --y;
        if ((pressed & PAD_DOWN) && y + SCREEN_ROWS < view.rows) ++y;
        if (x != view.camera_x || y != view.camera_y) {
            view.camera_x = x;
            view.camera_y = y;
            draw_view();
        }
    }
}

/* Every exception ends here: access is 1 for a bus or address error, whose
   faulting address is given. */
void viewer_exception(uint32_t access, uint32_t address) {
    vdp_init();
    text_clear();
    if (access) {
        say("THE 68000 STOPPED ON A BUS OR\nADDRESS ERROR AT ");
        say_hex(address & 0xFFFFFF, 6);
        say(".\nA WORD OR LONG WORD AT AN ODD\nADDRESS FAULTS ON THIS CPU.");
    } else {
        say("THE 68000 STOPPED ON AN\nUNEXPECTED EXCEPTION.");
    }
    show_text();
    for (;;) {
    }
}
