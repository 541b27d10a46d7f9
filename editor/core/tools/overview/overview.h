#pragma once
// The whole level at a glance: the map shrunk into the map view, every square
// drawn k x k pixels from its metatile's picture (blocks in their colours),
// the part the map view shows outlined. A map too large even at one pixel a
// square shows the part around the camera, which the arrow keys scroll. A
// click picks the square the map view is to be centred on.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "editor/core/base/canvas.h"

// A square is never drawn larger than its 16 x 16 picture.
constexpr int OVERVIEW_MAX_PIXELS = 16;
// Squares moved by one arrow step when the map does not fit.
constexpr int OVERVIEW_SCROLL_STEP = 16;

// Where the shrunk map lies in the map view.
struct Overview {
    int columns = 0;  // the map, in squares
    int rows = 0;
    int view_width = 0;  // the map view, in pixels
    int view_height = 0;
    int pixels = 1;  // per square
    int left = 0;    // the first square shown (0 while the whole map fits)
    int top = 0;
    int shown_columns = 0;  // squares shown
    int shown_rows = 0;
    int x0 = 0;  // the picture's top-left pixel in the view: centred
    int y0 = 0;
};

struct SquarePos {
    int x = 0;
    int y = 0;
    bool operator==(const SquarePos& o) const { return x == o.x && y == o.y; }
};

// The largest whole number of pixels per square (1 to 16) at which the map
// fits the view; 1 when even that does not fit.
int overview_pixels(int columns, int rows, int view_width, int view_height);

// The overview of a map for a view, the part shown centred on what the map
// view shows from the camera (camera in squares).
Overview make_overview(int columns, int rows, int view_width, int view_height, int camera_x, int camera_y);

// Moves the part shown by dx, dy squares, within the map. False when it
// could not move (the whole map shown, or already at that edge).
bool scroll_overview(Overview& o, int dx, int dy);

// The square under view pixel (px, py); empty outside the picture.
std::optional<SquarePos> overview_square_at(const Overview& o, int px, int py);

// The arrow keys' rule for the camera: from 0 to squares - the view's
// squares, or only 0 when the map is not larger than the view.
int camera_limit(int squares, int view_pixels);

// The camera that puts the square in the middle of the map view, as far as
// the camera's limits allow.
SquarePos camera_centred_on(SquarePos square, int columns, int rows, int view_width, int view_height);

// A click in the overview: the camera that centres the clicked square, or
// empty when the click is beside the picture.
std::optional<SquarePos> overview_click_camera(const Overview& o, int px, int py);

// The 16 x 16 picture of each of the 256 metatiles, drawn once so that the
// overview only samples them.
struct MetatilePictures {
    std::vector<uint8_t> pixels;  // picture t from t x 256, row by row
    const uint8_t* picture(uint8_t t) const { return &pixels[size_t(t) * 256]; }
};
// draw(canvas, t, x, y) draws metatile t with its top-left corner at (x, y),
// as the map shows it (render.h's draw_metatile).
MetatilePictures build_metatile_pictures(const std::function<void(Canvas&, uint8_t, int, int)>& draw);

// The colour each block type is shown in, by type code (type byte AND 0x1F);
// OVERVIEW_NO_COLOUR leaves the square's tile showing.
constexpr int OVERVIEW_NO_COLOUR = -1;
using BlockColours = std::array<int, 32>;
BlockColours no_block_colours();
// The colour a picture is seen as: its most frequent index other than 0 (the
// lowest of those tied), or 0 when it has no other.
uint8_t picture_colour(const uint8_t* pixels, size_t count);

// Draws the overview over the map view (the canvas from (0, 0), view_width x
// view_height): index 0 behind the picture, each square from its metatile's
// picture sampled every 16 / k pixels (the middle of each k-th part), a block
// square whole in its colour, and the part the map view shows from the camera
// outlined in white. blocks holds 5 bytes per square, or is empty.
void draw_overview(const Overview& o, const std::vector<uint8_t>& tiles, const std::vector<uint8_t>& blocks,
                   const MetatilePictures& pictures, const BlockColours& colours, int camera_x, int camera_y,
                   Canvas& back);
