// The ten sample graphics themes: colours, terrain patterns, metatiles and
// their attributes. Every theme draws the same set of metatile shapes (see
// Metatile in sample_rom.h) in its own colours and surface style, so any map
// can be drawn with any theme.
//
// Pixel values: the terrain uses 1 (outline), 9 and 10 (surface), 11 to 13
// (earth) and 14 (accent); the values 2 to 8 and 15 keep the same colours in
// every theme, because the block and end-object pictures of the resource file
// are drawn with them. The forest theme is drawn through the editor's forest
// remap, so its patterns store the values that the remap turns into these.
#include <map>

#include "tools/sample_rom.h"

namespace {

// Pixel value v shows colours1[v - 1], because value 0 is transparent: WHITE is 5, and make_theme
// puts md_colour(7, 7, 7) in colours1[4]. These numbers and the order of colours1 must change
// together.
constexpr uint8_t OUT = 1, SURF_LIGHT = 9, SURF_DARK = 10, EARTH_DARK = 11, EARTH = 12, EARTH_LIGHT = 13, ACCENT = 14;
constexpr uint8_t WHITE = 5, LIGHT = 4;

enum class Surface { grass, snow, sand, moss, plate, rock };

// The background goes to colours2 and the other seven colours to colours1, while surface selects
// the shape of the surface band and the details of the earth texture.
struct ThemeStyle {
    Surface surface;
    uint16_t background;
    uint16_t outline, surf_light, surf_dark, earth_dark, earth, earth_light, accent;
};

// Indexed by theme 1 to 10 (entry 0 unused).
const ThemeStyle styles[11] = {
    {},
    {Surface::grass, md_colour(4, 6, 7), md_colour(1, 1, 2), md_colour(3, 6, 2), md_colour(1, 4, 1), md_colour(3, 2, 1), md_colour(4, 3, 1), md_colour(5, 4, 2), md_colour(6, 3, 6)},
    {Surface::snow, md_colour(1, 2, 4), md_colour(0, 1, 3), md_colour(7, 7, 7), md_colour(5, 6, 7), md_colour(3, 5, 6), md_colour(4, 6, 7), md_colour(6, 7, 7), md_colour(2, 6, 7)},
    {Surface::grass, md_colour(3, 5, 7), md_colour(1, 1, 0), md_colour(2, 5, 1), md_colour(0, 3, 0), md_colour(3, 2, 0), md_colour(4, 3, 1), md_colour(5, 4, 1), md_colour(7, 6, 0)},
    {Surface::sand, md_colour(2, 5, 7), md_colour(1, 1, 1), md_colour(2, 6, 2), md_colour(0, 4, 2), md_colour(5, 4, 2), md_colour(6, 5, 3), md_colour(7, 6, 4), md_colour(0, 3, 6)},
    {Surface::sand, md_colour(7, 6, 4), md_colour(3, 1, 0), md_colour(7, 6, 3), md_colour(6, 5, 2), md_colour(5, 3, 1), md_colour(6, 4, 1), md_colour(7, 5, 2), md_colour(1, 4, 1)},
    {Surface::moss, md_colour(2, 3, 2), md_colour(0, 1, 0), md_colour(3, 5, 1), md_colour(2, 3, 0), md_colour(2, 2, 1), md_colour(3, 3, 1), md_colour(4, 3, 2), md_colour(5, 2, 5)},
    {Surface::snow, md_colour(5, 5, 6), md_colour(1, 1, 1), md_colour(7, 7, 7), md_colour(6, 6, 6), md_colour(2, 2, 3), md_colour(3, 3, 4), md_colour(4, 4, 5), md_colour(6, 2, 1)},
    {Surface::rock, md_colour(0, 0, 1), md_colour(0, 0, 0), md_colour(4, 3, 5), md_colour(2, 1, 3), md_colour(1, 1, 2), md_colour(2, 2, 3), md_colour(3, 3, 4), md_colour(2, 7, 6)},
    {Surface::moss, md_colour(1, 3, 2), md_colour(0, 1, 0), md_colour(1, 5, 1), md_colour(0, 3, 0), md_colour(2, 1, 0), md_colour(3, 2, 1), md_colour(4, 3, 1), md_colour(6, 1, 1)},
    {Surface::plate, md_colour(3, 3, 4), md_colour(0, 0, 0), md_colour(4, 5, 6), md_colour(2, 3, 4), md_colour(3, 3, 3), md_colour(4, 4, 4), md_colour(5, 5, 5), md_colour(7, 6, 1)},
};

// The values the forest remap turns into each displayed value (0 = none).
constexpr uint8_t forest_source[16] = {0, 1, 11, 1, 4, 7, 10, 9, 14, 7, 6, 2, 3, 4, 10, 10};

// Draws the 16 x 16 metatile pictures. Random numbers come from generators made inside the
// methods, so the same seed and style give the same picture again. The corner, wall, ceiling and
// slope rely on this: they start from seed 1, like the plain ground and fill, and so share their
// texture. The style is held by reference and must outlive the painter.
struct Painter {
    const ThemeStyle& style;

    Picture texture(uint32_t seed) {
        // The multiplication wraps at 32 bits and spreads the small seeds 1 to 4 far apart, so
        // that their speckles differ from the first draw on.
        Random r(seed * 2654435761u + 7);
        Picture p(16, 16);
        p.fill(0, 0, 16, 16, EARTH);
        if (style.surface == Surface::plate) {
            // Concrete panels: seams and bolts.
            p.fill(0, 7, 16, 1, EARTH_DARK);
            p.fill(7, 0, 1, 7, EARTH_DARK);
            p.fill(15, 8, 1, 8, EARTH_DARK);
            p.set(2, 2, EARTH_LIGHT);
            p.set(11, 11, EARTH_LIGHT);
        }
        for (int i = 0; i < 18; ++i) {
            int x = r.below(16), y = r.below(16);
            p.set(x, y, r.chance(50) ? EARTH_DARK : EARTH_LIGHT);
            // In column 15 the second pixel would fall at x = 16, where Picture::set drops it, so
            // it doesn't wrap to the next row.
            if (style.surface == Surface::rock) p.set(x + 1, y, EARTH_DARK);
        }
        return p;
    }

    // Draws the surface band over rows 0 to about 4.
    void surface(Picture& p, uint32_t seed) {
        Random r(seed + 99);
        for (int x = 0; x < 16; ++x) {
            int depth = 3;
            switch (style.surface) {
            case Surface::grass: depth = 3 + r.below(2); break;
            // Column 3 gives 3 + 1 + 2 = 6: light snow in row 0, dark in rows 1 to 5 and the
            // outline in row 6, which makes an icicle.
            case Surface::snow: depth = 3 + ((x / 3) % 2) + (x % 7 == 3 ? 2 : 0); break;
            case Surface::sand: depth = 2 + ((x + 1) / 4) % 2; break;
            case Surface::moss: depth = 3 + (x % 5 == 1 ? 3 : 0); break;
            case Surface::plate: depth = 3; break;
            case Surface::rock: depth = 2 + r.below(2); break;
            }
            for (int y = 0; y < depth; ++y) p.set(x, y, y == 0 ? SURF_LIGHT : SURF_DARK);
            p.set(x, depth, OUT);
            if (style.surface == Surface::grass && x % 4 == 1) p.set(x, 0, SURF_DARK);
            if (style.surface == Surface::plate && x % 4 == 0) p.set(x, 1, WHITE);
        }
    }

    Picture ground_top(uint32_t seed) {
        // The texture must come first, because its speckles are scattered over the whole picture
        // and would otherwise spot the surface band.
        Picture p = texture(seed);
        surface(p, seed);
        return p;
    }

    // Starts from the same picture as mt_ground_top, so the right edge runs on into the
    // neighbouring ground. The outline is drawn down the left side first; then three pixels are
    // cleared and (1, 1) is outlined to round the corner.
    Picture corner_left() {
        Picture p = ground_top(1);
        for (int y = 0; y < 16; ++y) p.set(0, y, OUT);
        p.set(0, 0, 0);
        p.set(1, 0, 0);
        p.set(0, 1, 0);
        p.set(1, 1, OUT);
        return p;
    }

    Picture wall_left() {
        Picture p = texture(1);
        for (int y = 0; y < 16; ++y) {
            p.set(0, y, OUT);
            p.set(1, y, EARTH_DARK);
        }
        return p;
    }

    Picture ceiling() {
        Picture p = texture(1);
        Random r(5);
        for (int x = 0; x < 16; ++x) {
            // The edge lies in row 12, 13 or 14, so at least the bottom row is cleared and the
            // background shows under the rock.
            int edge = 12 + r.below(3);
            for (int y = edge + 1; y < 16; ++y) p.set(x, y, 0);
            p.set(x, edge, OUT);
        }
        return p;
    }

    Picture slope_up() {
        Picture tex = texture(1);
        Picture p(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // d is the depth below the diagonal from the bottom left to the top right corner.
                // At x = 8, y = 10 it is 3, still the dark surface; d = 4 is the outline, and
                // deeper pixels take the earth texture, so the slope blends with the fill below.
                int d = x + y - 15;
                if (d < 0) continue;
                p.set(x, y, d == 0 ? SURF_LIGHT : d < 4 ? SURF_DARK : d == 4 ? OUT : tex.at(x, y));
            }
        return p;
    }

    Picture platform_left() {
        Picture p(16, 16);
        // A ledge takes up only the top eight rows. The lower half stays 0 and shows the
        // background.
        p.fill(0, 0, 16, 7, EARTH);
        for (int x = 0; x < 16; ++x) {
            p.set(x, 0, SURF_LIGHT);
            p.set(x, 1, SURF_DARK);
            p.set(x, 2, SURF_DARK);
            p.set(x, 7, OUT);
            if (x % 3 == 0) p.set(x, 4, EARTH_DARK);
        }
        for (int y = 0; y < 8; ++y) p.set(0, y, OUT);
        p.set(0, 0, 0);
        p.set(0, 7, 0);
        p.set(1, 7, 0);
        p.set(1, 6, OUT);
        return p;
    }

    Picture platform_middle() {
        Picture p = platform_left();
        Picture q = platform_left();
        // Columns 0 and 1 of the left end hold its outline and rounded corners. Replacing them
        // with columns 8 and 9 from the plain part lets middle tiles join without a seam.
        for (int y = 0; y < 8; ++y) {
            p.set(0, y, q.at(8, y));
            p.set(1, y, q.at(9, y));
        }
        return p;
    }

    Picture bridge() {
        Picture p(16, 16);
        p.fill(0, 0, 16, 1, OUT);
        p.fill(0, 3, 16, 5, EARTH_LIGHT);
        for (int x = 0; x < 16; x += 4) p.fill(x, 3, 1, 5, EARTH_DARK);
        p.fill(0, 8, 16, 1, OUT);
        // The posts stand eight pixels apart, so the spacing carries on evenly from one bridge
        // tile to the next.
        p.fill(3, 1, 1, 2, OUT);
        p.fill(11, 1, 1, 2, OUT);
        return p;
    }

    Picture bricks() {
        Picture p(16, 16);
        p.fill(0, 0, 16, 16, EARTH);
        for (int row = 0; row < 4; ++row) {
            int y = row * 4;
            p.fill(0, y + 3, 16, 1, EARTH_DARK);
            // Odd courses are shifted by half a brick. Joints are eight pixels apart and the
            // picture is 16 wide, so the pattern continues across neighbouring tiles.
            int shift = (row % 2) * 4;
            for (int x = shift; x < 16; x += 8) p.fill(x, y, 1, 3, EARTH_DARK);
            p.fill(0, y, 16, 1, EARTH_LIGHT);
        }
        return p;
    }

    Picture pillar(bool top) {
        Picture p(16, 16);
        p.fill(3, 0, 10, 16, EARTH);
        p.fill(4, 0, 2, 16, EARTH_LIGHT);
        p.fill(11, 0, 1, 16, EARTH_DARK);
        // The outlines go on after the earth and its shading, since the shaft's fill covers
        // columns 3 to 12 and would hide them.
        p.fill(3, 0, 1, 16, OUT);
        p.fill(12, 0, 1, 16, OUT);
        if (top) {
            p.fill(0, 0, 16, 4, EARTH_LIGHT);
            p.fill(0, 4, 16, 1, OUT);
            p.fill(0, 0, 16, 1, OUT);
        }
        return p;
    }

    Picture liquid(bool top) {
        Picture p(16, 16);
        // The body of the top tile starts in row 3. The wave line lies in row 3 for columns 0 to 3
        // and rises to row 2 for columns 4 to 7, then repeats.
        p.fill(0, top ? 3 : 0, 16, top ? 13 : 16, ACCENT);
        if (top)
            for (int x = 0; x < 16; ++x) p.set(x, 2 + ((x / 4) % 2 ? 0 : 1), SURF_LIGHT);
        for (int i = 0; i < 4; ++i) p.set(2 + 4 * i, 8 + (i % 2) * 4, SURF_LIGHT);
        return p;
    }

    Picture spikes() {
        Picture p(16, 16);
        for (int s = 0; s < 4; ++s)
            for (int y = 8; y < 16; ++y) {
                // A spike widens from one pixel in rows 8 and 9 to seven in rows 14 and 15. With
                // centres four pixels apart the bases overlap, but no spike reaches a neighbour's
                // centre, so the light middle lines survive. Pixels beyond the picture's sides are
                // dropped by set.
                int half = (y - 8) / 2;
                for (int x = 2 + s * 4 - half; x < 2 + s * 4 + half + 1; ++x) p.set(x, y, x == 2 + s * 4 ? EARTH_LIGHT : LIGHT);
            }
        p.fill(0, 15, 16, 1, OUT);
        return p;
    }

    Picture plant() {
        Picture p(16, 16);
        p.fill(7, 8, 2, 8, EARTH_DARK);
        for (int y = 1; y < 11; ++y) {
            // The crown is widest in rows 5 and 6, where half is 6 and the fill covers 12 pixels.
            // It is drawn after the stem and hides the stem's rows 8 to 10.
            int half = y < 6 ? y + 1 : 11 - y + 1;
            p.fill(8 - half, y, 2 * half, 1, (y + half) % 3 ? SURF_DARK : SURF_LIGHT);
        }
        p.set(5, 4, ACCENT);
        p.set(10, 6, ACCENT);
        p.set(7, 2, ACCENT);
        return p;
    }

    Picture stone() {
        Picture p(16, 16);
        for (int y = 8; y < 16; ++y) {
            // The half width grows 3, 5, 7 over rows 8 to 10 and then stays at 7, which puts the
            // side outlines in columns 0 and 15, the last ones available.
            int half = y < 11 ? 3 + (y - 8) * 2 : 7;
            p.fill(8 - half, y, 2 * half, 1, y < 10 ? EARTH_LIGHT : EARTH);
            p.set(8 - half - 1, y, OUT);
            p.set(8 + half, y, OUT);
        }
        p.fill(5, 7, 6, 1, OUT);
        return p;
    }

    Picture cloud_left() {
        Picture p(16, 16);
        for (int y = 4; y < 14; ++y)
            for (int x = 4; x < 16; ++x) {
                // The puff is a disc of radius 5 around (12, 9), cut off by the right edge, with a
                // flat base from column 7 on. The mirrored right half has the same pixels at its
                // left edge, so the two join.
                int dx = x - 12, dy = y - 9;
                if (dx * dx + dy * dy <= 25 || (y > 9 && x > 6)) p.set(x, y, y > 11 ? LIGHT : WHITE);
            }
        return p;
    }
};

// Turns a picture into four name-table words, reusing equal or mirrored
// patterns through the flip bits.
class PatternSet {
public:
    // 356 patterns of 32 bytes make the 11392 bytes that ThemeData::patterns holds. The buffer has
    // its full size from the start, so unused patterns remain zero.
    Bytes patterns = Bytes(356 * 32, 0);
    int count = 1;  // pattern 0 stays blank: it is never drawn
    bool full = false;

    uint16_t word_for(const std::array<uint8_t, 32>& p) {
        bool empty = true;
        for (uint8_t b : p) empty = empty && b == 0;
        if (empty) return 0;  // pattern number 0 lies outside the theme: the background shows
        // Tries the pattern as it is, then its mirrored forms. A flip undoes itself, so if the
        // flipped form is stored, drawing it with the same flip bits gives p. Bit 0 of flips
        // becomes bit 11 of the word (horizontal) and bit 1 becomes bit 12 (vertical): stored
        // pattern 5, mirrored left to right, gives 0xC1 | 0x800 = 0x8C1.
        for (int flips = 0; flips < 4; ++flips) {
            auto it = known.find(flipped(p, flips & 1, flips & 2));
            if (it != known.end()) return uint16_t((it->second + 0xBC) | ((flips & 1) << 11) | ((flips & 2) << 11));
        }
        // When no room is left, the quarter shows the background, and make_theme passes the flag
        // on as patterns_fit. Patterns already stored are still found, because the search comes
        // first.
        if (count >= 356) {
            full = true;
            return 0;
        }
        std::copy(p.begin(), p.end(), patterns.begin() + count * 32);
        // Only the stored orientation is recorded; the search covers the flipped ones. The number
        // must be recorded before the return line advances count.
        known[p] = count;
        return uint16_t(count++ + 0xBC);
    }

private:
    std::map<std::array<uint8_t, 32>, int> known;

    static std::array<uint8_t, 32> flipped(const std::array<uint8_t, 32>& p, bool h, bool v) {
        std::array<uint8_t, 32> out{};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int sx = h ? 7 - x : x, sy = v ? 7 - y : y;
                // A row is four bytes with two pixels each, the left one in the high half. For x =
                // 0 with a horizontal flip, sx is 7, so the pixel comes from the low half of byte
                // 3 and goes to the high half of byte 0.
                uint8_t byte = p[size_t(sy * 4 + sx / 2)];
                uint8_t px = (sx % 2) ? byte & 0x0F : byte >> 4;
                uint8_t& o = out[size_t(y * 4 + x / 2)];
                o = uint8_t((x % 2) ? (o | px) : (o | (px << 4)));
            }
        return out;
    }
};

// The right-hand corner, wall, ledge end and cloud and the falling slope are made with this, so
// PatternSet can build them from the left-hand patterns and flip bits.
Picture mirrored(const Picture& p) {
    Picture q(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) q.set(p.width - 1 - x, y, p.at(x, y));
    return q;
}

Picture upside_down(const Picture& p) {
    Picture q(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) q.set(x, p.height - 1 - y, p.at(x, y));
    return q;
}

}  // namespace

// Turns a style into a whole theme: the pictures are cut into quarters, PatternSet stores the
// patterns, and the words it returns form the metatiles. The theme number indexes styles directly,
// so it must be from 1 to 10.
ThemeData make_theme(uint8_t theme) {
    const ThemeStyle& s = styles[theme];
    ThemeData t{};
    // Values 2-8 and 15 are the colours the block pictures rely on.
    t.colours1 = {s.outline,          md_colour(0, 0, 0), md_colour(2, 2, 2), md_colour(5, 5, 5), md_colour(7, 7, 7),
                  md_colour(7, 6, 0), md_colour(4, 4, 6), md_colour(6, 1, 0), s.surf_light,       s.surf_dark,
                  s.earth_dark,       s.earth,            s.earth_light,      s.accent,           md_colour(0, 5, 7)};
    t.colours2[0] = s.background;
    // Red sits in bits 1 to 3 of a colour word, so the XOR changes red alone and gives seven
    // colours that differ from the background and from each other. With red 3, i = 1 gives red 2.
    for (int i = 1; i < 8; ++i) t.colours2[size_t(i)] = uint16_t(s.background ^ uint16_t(i << 1));

    Painter painter{s};
    struct Entry {
        uint8_t metatile;
        Picture picture;
        uint8_t attribute;
    };
    // These 26 pictures of four quarters need at most 104 patterns, well under the limit of 355. A
    // new metatile number must stay below 256, the size of the attribute table.
    std::vector<Entry> entries = {
        {mt_ground_top, painter.ground_top(1), 6},
        {mt_ground_fill, painter.texture(1), 6},
        {mt_ground_corner_left, painter.corner_left(), 6},
        {mt_ground_corner_right, mirrored(painter.corner_left()), 6},
        {mt_wall_left, painter.wall_left(), 6},
        {mt_wall_right, mirrored(painter.wall_left()), 6},
        {mt_ceiling, painter.ceiling(), 6},
        {mt_slope_up, painter.slope_up(), 4},
        {mt_slope_down, mirrored(painter.slope_up()), 5},
        {mt_platform_left, painter.platform_left(), 7},
        {mt_platform_middle, painter.platform_middle(), 7},
        {mt_platform_right, mirrored(painter.platform_left()), 7},
        {mt_bridge, painter.bridge(), 7},
        {mt_bricks, painter.bricks(), 6},
        {mt_pillar_top, painter.pillar(true), 6},
        {mt_pillar, painter.pillar(false), 6},
        {mt_liquid_top, painter.liquid(true), 1},
        {mt_liquid, painter.liquid(false), 1},
        {mt_spikes, painter.spikes(), 2},
        {mt_plant, painter.plant(), 0},
        {mt_stone, painter.stone(), 0},
        {mt_cloud_left, painter.cloud_left(), 0},
        {mt_cloud_right, mirrored(painter.cloud_left()), 0},
        {mt_ground_fill_2, painter.texture(2), 6},
        {mt_ground_fill_3, upside_down(painter.texture(3)), 6},
        {mt_ground_top_2, painter.ground_top(4), 6},
    };

    PatternSet set;
    // Metatile numbers without an entry, mt_empty among them, keep four zero words and attribute 0
    // and so show the background.
    t.metatiles.fill(0);
    t.attributes.fill(0);
    // For theme 9 the pixels are replaced in place before the picture is cut, so that the patterns
    // are compared and stored in their remapped form.
    for (Entry& e : entries) {
        if (theme == 9)
            for (uint8_t& v : e.picture.px) v = forest_source[v];
        // Bit 0 of q picks the right half and bit 1 the lower half, so the order is top left, top
        // right, bottom left, bottom right. For q = 2 the cut starts at (0, 8).
        for (int q = 0; q < 4; ++q) {
            uint16_t word = set.word_for(cut_pattern(e.picture, (q & 1) * 8, (q >> 1) * 8));
            // The ceiling sits on palette line 1 with priority, which the editor ignores.
            if (e.metatile == mt_ceiling && word) word |= 0xA000;
            t.metatiles[size_t(e.metatile) * 4 + size_t(q)] = word;
        }
        t.attributes[e.metatile] = e.attribute;
    }
    t.patterns = set.patterns;
    t.patterns_fit = !set.full;

    // The game's second block (not drawn by the editor): 128 patterns of a
    // distant backdrop, bands that shift with the theme.
    t.second_block.assign(4096, 0);
    for (int p = 0; p < 128; ++p)
        for (int row = 0; row < 8; ++row) {
            // The value changes halfway down a pattern and every 16 patterns, and stays within 1
            // to 3. In theme 1, pattern 16, row 4, the sum is 1 + 1 + 1 = 3, so v is 1 and the
            // bytes are 0x11, two equal pixels.
            uint8_t v = uint8_t(((p / 16 + row / 4 + theme) % 3) + 1);
            for (int b = 0; b < 4; ++b) t.second_block[size_t(p * 32 + row * 4 + b)] = uint8_t(v * 0x11);
        }
    return t;
}
