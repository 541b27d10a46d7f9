/*
 * Does the arithmetic and the drawing for a map shrunk into the map view. make_overview fixes the
 * geometry that scrolling, hit testing and drawing share, and scroll_overview changes only the
 * first square shown. A click is turned from a view pixel into a square, and from that into a
 * camera within the map's limits. Drawing relies on pictures and block colours prepared
 * beforehand, and clips to the canvas it is given.
 */
#include "editor/core/tools/overview/overview.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int SQUARE = 16;
constexpr uint8_t WHITE = 255;

// Expects lo <= hi. The callers keep to that: the squares shown never outnumber the map's, and
// camera_limit is never negative.
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int overview_pixels(int columns, int rows, int view_width, int view_height) {
    // An empty map must not reach the divisions below.
    if (columns <= 0 || rows <= 0) return 1;
    // The tighter axis decides. A map of 100 x 40 squares in a 640 x 448 view gives min(6, 11, 16)
    // = 6.
    const int k = std::min({view_width / columns, view_height / rows, OVERVIEW_MAX_PIXELS});
    return k < 1 ? 1 : k;
}

Overview make_overview(int columns, int rows, int view_width, int view_height, int camera_x, int camera_y) {
    Overview o;
    o.columns = columns;
    o.rows = rows;
    o.view_width = view_width;
    o.view_height = view_height;
    o.pixels = overview_pixels(columns, rows, view_width, view_height);
    // With 6 pixels a square, 640 / 6 = 106 squares would fit, so all 100 columns show. At the
    // minimum of 1 pixel, a map of 1000 columns shows 640 of them.
    o.shown_columns = std::min(columns, view_width / o.pixels);
    o.shown_rows = std::min(rows, view_height / o.pixels);
    // The middle of what the map view shows goes to the middle of the part shown.
    const int mid_x = camera_x + std::min(columns, view_width / SQUARE) / 2;
    const int mid_y = camera_y + std::min(rows, view_height / SQUARE) / 2;
    // For 1000 columns with 640 shown and the camera at 500, the middle is 500 + 20 = 520, so left
    // is 520 - 320 = 200, within 0 to 360. When the whole map fits, both bounds are 0.
    o.left = clamp(mid_x - o.shown_columns / 2, 0, columns - o.shown_columns);
    o.top = clamp(mid_y - o.shown_rows / 2, 0, rows - o.shown_rows);
    // Splits the unused pixels evenly: 100 columns of 6 pixels in a view of 640 start at x = 20.
    o.x0 = (view_width - o.shown_columns * o.pixels) / 2;
    o.y0 = (view_height - o.shown_rows * o.pixels) / 2;
    return o;
}

// A step that overshoots is shortened and still counts as a move: from 350 with a limit of 360, a
// step of 16 ends at 360. The next one returns false.
bool scroll_overview(Overview& o, int dx, int dy) {
    const int left = clamp(o.left + dx, 0, o.columns - o.shown_columns);
    const int top = clamp(o.top + dy, 0, o.rows - o.shown_rows);
    const bool moved = left != o.left || top != o.top;
    o.left = left;
    o.top = top;
    return moved;
}

std::optional<SquarePos> overview_square_at(const Overview& o, int px, int py) {
    const int dx = px - o.x0, dy = py - o.y0;
    // The negative tests must come before the division, which rounds toward zero: -3 / 6 would be
    // 0 and pick the first square.
    if (dx < 0 || dy < 0 || dx >= o.shown_columns * o.pixels || dy >= o.shown_rows * o.pixels) return std::nullopt;
    return SquarePos{o.left + dx / o.pixels, o.top + dy / o.pixels};
}

int camera_limit(int squares, int view_pixels) {
    const int limit = squares - view_pixels / SQUARE;
    return limit > 0 ? limit : 0;
}

// In a view 640 pixels wide, half is 20 squares: square 50 puts the camera at 30. On a map of 100
// columns, square 95 would give 75 and is held at 60.
SquarePos camera_centred_on(SquarePos square, int columns, int rows, int view_width, int view_height) {
    return SquarePos{clamp(square.x - view_width / SQUARE / 2, 0, camera_limit(columns, view_width)),
                     clamp(square.y - view_height / SQUARE / 2, 0, camera_limit(rows, view_height))};
}

std::optional<SquarePos> overview_click_camera(const Overview& o, int px, int py) {
    const std::optional<SquarePos> square = overview_square_at(o, px, py);
    if (!square) return std::nullopt;
    return camera_centred_on(*square, o.columns, o.rows, o.view_width, o.view_height);
}

MetatilePictures build_metatile_pictures(const std::function<void(Canvas&, uint8_t, int, int)>& draw) {
    Canvas strip(SQUARE, SQUARE * 256);
    // Picture t starts at row t x 16 of a strip 16 pixels wide, which is byte t x 256, where
    // MetatilePictures::picture looks for it. The counter is an int because a uint8_t could never
    // reach 256.
    for (int t = 0; t < 256; ++t) draw(strip, uint8_t(t), 0, t * SQUARE);
    MetatilePictures out;
    out.pixels = strip.pixels;  // rows of 16 pixels, one picture after another
    return out;
}

BlockColours no_block_colours() {
    BlockColours c;
    // The fill is required: a std::array of int declared like this starts with indeterminate
    // values.
    c.fill(OVERVIEW_NO_COLOUR);
    return c;
}

uint8_t picture_colour(const uint8_t* pixels, size_t count) {
    size_t seen[256] = {};
    for (size_t i = 0; i < count; ++i) ++seen[pixels[i]];
    int best = 0;
    size_t most = 0;
    // Starting at 1 leaves out index 0, and the strict comparison keeps the lowest of tied
    // indices: with two pixels each of 3 and 5, the answer is 3.
    for (int v = 1; v < 256; ++v)
        if (seen[v] > most) {
            best = v;
            most = seen[v];
        }
    return uint8_t(best);
}

void draw_overview(const Overview& o, const std::vector<uint8_t>& tiles, const std::vector<uint8_t>& blocks,
                   const MetatilePictures& pictures, const BlockColours& colours, int camera_x, int camera_y,
                   Canvas& back) {
    const int w = std::min(o.view_width, back.width), h = std::min(o.view_height, back.height);
    for (int y = 0; y < h; ++y) std::memset(back.rows[size_t(y)], 0, size_t(w));
    // picture() and the tile lookups do no bounds checks, so short data ends here, with the view
    // already cleared to 0.
    if (pictures.pixels.size() < 256u * 256u || tiles.size() < size_t(o.columns) * size_t(o.rows)) return;
    const bool with_blocks = blocks.size() >= tiles.size() * 5;

    // Which picture pixel each of a square's k pixels shows: the middle of
    // its k-th part of the 16.
    const int k = o.pixels;
    int sample[OVERVIEW_MAX_PIXELS];
    // For k = 6 the samples are 1, 4, 6, 9, 12 and 14; for k = 16 each pixel is its own sample;
    // for k = 1 it is 8. The result stays below 16.
    for (int i = 0; i < k; ++i) sample[i] = (SQUARE * i + SQUARE / 2) / k;

    for (int r = 0; r < o.shown_rows; ++r) {
        const size_t row_start = size_t(o.top + r) * size_t(o.columns) + size_t(o.left);
        for (int j = 0; j < k; ++j) {
            const int y = o.y0 + r * k + j;
            if (y < 0 || y >= h) continue;
            uint8_t* line = back.rows[size_t(y)];
            const int picture_row = sample[j] * SQUARE;
            for (int c = 0; c < o.shown_columns; ++c) {
                const size_t square = row_start + size_t(c);
                const int x = o.x0 + c * k;
                // A square is written k pixels at a time, so one that would cross the canvas edge
                // is left out whole.
                if (x < 0 || x + k > w) continue;
                int colour = OVERVIEW_NO_COLOUR;
                // Bit 0x80 of the first of the five bytes marks a square to show as a block. The
                // mask 0x1F keeps the index within the 32 colours.
                if (with_blocks && (blocks[square * 5] & 0x80)) colour = colours[blocks[square * 5] & 0x1F];
                if (colour != OVERVIEW_NO_COLOUR) {
                    std::memset(line + x, colour, size_t(k));
                } else {
                    const uint8_t* p = pictures.picture(tiles[square]) + picture_row;
                    for (int i = 0; i < k; ++i) line[x + i] = p[sample[i]];
                }
            }
        }
    }

    // The part the map view shows: its squares that lie on the map.
    const int view_columns = std::min(o.view_width / SQUARE, o.columns - camera_x);
    const int view_rows = std::min(o.view_height / SQUARE, o.rows - camera_y);
    if (view_columns <= 0 || view_rows <= 0) return;
    // After scrolling, the outline may begin outside the canvas: camera 100 with left 200 gives a
    // negative ox. dot drops such pixels one by one.
    const int ox = o.x0 + (camera_x - o.left) * k, oy = o.y0 + (camera_y - o.top) * k;
    const int ow = view_columns * k, oh = view_rows * k;
    auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) back.rows[size_t(y)][x] = WHITE;
    };
    for (int x = ox; x < ox + ow; ++x) {
        dot(x, oy);
        dot(x, oy + oh - 1);
    }
    for (int y = oy; y < oy + oh; ++y) {
        dot(ox, y);
        dot(ox + ow - 1, y);
    }
}
