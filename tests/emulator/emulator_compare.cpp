// emulator-compare: compares BlastEm's screenshot of the sample cartridge's
// level viewer with tessrin-render's picture of the same map.
//
// The emulator and the editor turn the console's 9-bit colours into RGB
// differently, so the pictures are compared as partitions of pixels into
// colours: over the compared area, every editor colour must show as one
// emulator colour and no two editor colours as the same one.
//
//   emulator-compare same REFERENCE.png SHOT.png [X Y]    the first screen (320 x 224), or the
//                                                         screen from square (X, Y) of the reference on
//   emulator-compare square REFERENCE.png SHOT.png X Y    square (X, Y) of the first screen only
//   emulator-compare differs REFERENCE.png SHOT.png X Y   square (X, Y) does NOT show what the reference shows there
//   emulator-compare red SHOT.png                         the picture area is one red colour, nothing else shown
//   emulator-compare black SHOT.png                       the whole frame is black, as at power-on
//   emulator-compare plain SHOT.png                       the picture area is one colour (a level loading)
//   emulator-compare message SHOT.png                     the viewer's message screen: white text with a black
//                                                         shadow on dark blue, nothing else
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// BlastEm's screenshot is the whole frame with its borders: in the 320-pixel
// mode of an NTSC console the picture lies 13 pixels from the left and 11
// from the top of a 347 x 243 frame. A picture of another size is one of
// tessrin-render's, whose first screen is its top-left corner.
constexpr int frame_width = 347, frame_height = 243, frame_picture_x = 13, frame_picture_y = 11;
constexpr int screen_width = 320, screen_height = 224;

struct Rgb {
    int width = 0, height = 0;
    int picture_x = 0, picture_y = 0;  // where the first screen starts
    std::vector<uint8_t> px;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

bool read_rgb(const char* path, Rgb& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "cannot read the PNG \"%s\": %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot read the PNG \"%s\": %s\n", path, image.message);
        return false;
    }
    if (out.width == frame_width && out.height == frame_height) {
        out.picture_x = frame_picture_x;
        out.picture_y = frame_picture_y;
    } else if (out.width < screen_width || out.height < screen_height) {
        std::fprintf(stderr, "\"%s\" is %d x %d pixels: neither BlastEm's %d x %d frame nor a map's picture\n", path,
                     out.width, out.height, frame_width, frame_height);
        return false;
    }
    return true;
}

// Compares the area (x0, y0, w, h) of the first screen; prints the first
// disagreements when asked to and returns their number.
long compare(const Rgb& ref, const Rgb& shot, int x0, int y0, int w, int h, bool report) {
    std::map<uint32_t, uint32_t> to_shot, to_ref;
    long wrong = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t r = ref.at(ref.picture_x + x, ref.picture_y + y);
            const uint32_t s = shot.at(shot.picture_x + x, shot.picture_y + y);
            const auto a = to_shot.emplace(r, s).first;
            const auto b = to_ref.emplace(s, r).first;
            if (a->second == s && b->second == r) continue;
            if (report && wrong < 5)
                std::fprintf(stderr,
                             "  pixel (%d, %d) in square (%d, %d): editor colour %06X shows as %06X, where it showed "
                             "as %06X before (and %06X stood for editor colour %06X)\n",
                             x, y, x / 16, y / 16, unsigned(r), unsigned(s), unsigned(a->second), unsigned(s),
                             unsigned(b->second));
            ++wrong;
        }
    return wrong;
}

int usage() {
    std::fprintf(stderr,
                 "usage: emulator-compare same REFERENCE.png SHOT.png [X Y]\n"
                 "       emulator-compare square|differs REFERENCE.png SHOT.png X Y\n"
                 "       emulator-compare red|black|plain|message SHOT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    if (mode == "black") {
        Rgb shot;
        if (!read_rgb(argv[2], shot)) return 2;
        for (size_t i = 0; i < shot.px.size(); ++i)
            if (shot.px[i] != 0) return 1;
        return 0;
    }
    if (mode == "plain") {
        Rgb shot;
        if (!read_rgb(argv[2], shot)) return 2;
        const uint32_t c = shot.at(shot.picture_x, shot.picture_y);
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (shot.at(shot.picture_x + x, shot.picture_y + y) != c) return 1;
        return 0;
    }
    if (mode == "message") {
        Rgb shot;
        if (!read_rgb(argv[2], shot)) return 1;
        long text = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const uint32_t c = shot.at(shot.picture_x + x, shot.picture_y + y);
                const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                const bool white = r > 200 && g > 200 && b > 200, black = r < 32 && g < 32 && b < 32;
                const bool blue = b >= 64 && r < 32 && g < 32;
                if (white) ++text;
                if (!white && !black && !blue) {
                    std::fprintf(stderr, "%s: pixel (%d, %d) is %06X: not the message screen's dark blue, white or black\n",
                                 argv[2], x, y, unsigned(c));
                    return 1;
                }
            }
        if (text < 500) {
            std::fprintf(stderr, "%s: only %ld white pixels: no message to read\n", argv[2], text);
            return 1;
        }
        return 0;
    }
    if (mode == "red") {
        Rgb shot;
        if (!read_rgb(argv[2], shot)) return 1;
        const uint32_t c = shot.at(shot.picture_x, shot.picture_y);
        const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        if (r < 128 || g > 64 || b > 64) {
            std::fprintf(stderr, "%s: the backdrop is %06X, not red\n", argv[2], unsigned(c));
            return 1;
        }
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (shot.at(shot.picture_x + x, shot.picture_y + y) != c) {
                    std::fprintf(stderr, "%s: pixel (%d, %d) is %06X: something besides the red backdrop is shown\n",
                                 argv[2], x, y, unsigned(shot.at(shot.picture_x + x, shot.picture_y + y)));
                    return 1;
                }
        return 0;
    }
    const bool whole = mode == "same";
    if (!whole && mode != "square" && mode != "differs") return usage();
    if (argc != 6 && !(whole && argc == 4)) return usage();
    Rgb ref, shot;
    if (!read_rgb(argv[2], ref) || !read_rgb(argv[3], shot)) return 1;
    if (whole && argc == 6) {
        // A view scrolled by whole squares: the reference's screen starts there.
        ref.picture_x += 16 * std::atoi(argv[4]);
        ref.picture_y += 16 * std::atoi(argv[5]);
        if (ref.picture_x < 0 || ref.picture_y < 0 || ref.picture_x + screen_width > ref.width ||
            ref.picture_y + screen_height > ref.height) {
            std::fprintf(stderr, "the reference \"%s\" has no screen from square (%s, %s)\n", argv[2], argv[4], argv[5]);
            return 1;
        }
    }
    int x0 = 0, y0 = 0, w = screen_width, h = screen_height;
    if (!whole) {
        const int sx = std::atoi(argv[4]), sy = std::atoi(argv[5]);
        if (sx < 0 || sy < 0 || sx >= screen_width / 16 || sy >= screen_height / 16) return usage();
        x0 = sx * 16;
        y0 = sy * 16;
        w = h = 16;
    }
    if (mode == "differs") {
        if (compare(ref, shot, x0, y0, w, h, false) > 0) return 0;
        std::fprintf(stderr, "%s: square (%s, %s) still shows what %s shows there\n", argv[3], argv[4], argv[5],
                     argv[2]);
        return 1;
    }
    const long wrong = compare(ref, shot, x0, y0, w, h, true);
    if (wrong == 0) return 0;
    std::fprintf(stderr, "%s: %ld of %d pixels do not show the colour their colour in %s maps to\n", argv[3], wrong,
                 w * h, argv[2]);
    return 1;
}
