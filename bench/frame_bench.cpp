// One editor frame's composition (map view, cursor sprite, HUD, property
// panel, side panel) on a full view of a busy map of the sample cartridge,
// timed frame by frame. The 60 Hz loop has 16.7 ms per frame; the goal is a
// median of at most 250 microseconds (1.5 % of it).
//
// The sample cartridge is built and extracted with the project's own
// programs, found in ZT_BIN_DIR or next to this program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/frame/frame.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/base/program_path.h"

namespace {

constexpr int WARM_UP_FRAMES = 200;
constexpr int TIMED_FRAMES = 3000;
constexpr double FRAME_US = 1e6 / 60.0;

bool run(const std::string& command) {
    if (std::system(command.c_str()) == 0) return true;
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    return false;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Builds the sample cartridge in dir and extracts map 01, its theme and the
// resource file there.
bool extract_sample(const std::string& bin, const std::string& dir) {
    const std::string cd = "cd " + quoted(dir) + " && ";
    if (!run(cd + quoted(bin + "/make-sample-rom") + " sample.bin > /dev/null")) return false;
    if (!run(cd + quoted(bin + "/romsmith") + " sample.bin -map 01 -resource < /dev/null > /dev/null")) return false;
    for (int theme = 1; theme <= 10; ++theme) {
        char arg[8];
        std::snprintf(arg, sizeof arg, "%x", theme);
        if (!run(cd + quoted(bin + "/romsmith") + " sample.bin -theme " + arg + " < /dev/null > /dev/null"))
            return false;
    }
    return true;
}

// The camera position whose view holds the most blocks, and a square of it
// with a block for the cursor (so the property panel shows).
void aim_at_the_busiest_view(Document& doc, int& mouse_x, int& mouse_y) {
    const int cols = doc.view.map_view_width / SQUARE_PIXELS;
    const int rows = doc.view.map_view_height / SQUARE_PIXELS;
    auto blocks_in_view = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy; y < cy + rows && y < doc.map.rows(); ++y)
            for (int x = cx; x < cx + cols && x < doc.map.columns(); ++x)
                if (doc.map.block_at(doc.map.square_index(x, y))[0] != 0) ++n;
        return n;
    };
    int best = -1;
    for (int cy = 0; cy <= std::max(0, doc.map.rows() - rows); ++cy)
        for (int cx = 0; cx <= std::max(0, doc.map.columns() - cols); ++cx) {
            const int n = blocks_in_view(cx, cy);
            if (n > best) {
                best = n;
                doc.view.camera_x = uint16_t(cx);
                doc.view.camera_y = uint16_t(cy);
            }
        }
    mouse_x = mouse_y = 8;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const int gx = doc.view.camera_x + x, gy = doc.view.camera_y + y;
            if (gx < doc.map.columns() && gy < doc.map.rows() && doc.map.block_at(doc.map.square_index(gx, gy))[0] != 0) {
                mouse_x = x * SQUARE_PIXELS + 8;
                mouse_y = y * SQUARE_PIXELS + 8;
            }
        }
    std::printf("view at square (%d, %d) with %d blocks, cursor at pixel (%d, %d)\n", doc.view.camera_x, doc.view.camera_y,
                best, mouse_x, mouse_y);
}

}  // namespace

int main(int, char** argv) {
    const char* env = std::getenv("ZT_BIN_DIR");
    const std::string bin = env ? env : std::filesystem::path(program_path(argv[0])).parent_path().string();
    char pattern[] = "/tmp/frame-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    Document doc;
    bool ok = extract_sample(bin, dir);
    if (ok) {
        std::string problem = load_document(doc.map, doc.graphics, executable_folder(dir + "/tessrin"), (dir + "/map01.zvm").c_str(), nullptr,
                                            MapAccess::read_write);
        if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
        ok = problem.empty();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!ok) return 1;

    build_palette(doc.graphics);
    doc.view.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    doc.view.help_shown = 0;
    InputSnapshot in;
    aim_at_the_busiest_view(doc, in.mouse_x, in.mouse_y);

    Canvas back(SCREEN_WIDTH, SCREEN_HEIGHT), sprite(16, 16);
    std::vector<double> times;
    times.reserve(TIMED_FRAMES);
    unsigned checksum = 0;
    for (int i = 0; i < WARM_UP_FRAMES + TIMED_FRAMES; ++i) {
        ++in.tick;
        const auto t0 = std::chrono::steady_clock::now();
        frame_draw(doc, back, sprite, in);
        const auto t1 = std::chrono::steady_clock::now();
        checksum += back.pixels[size_t(i) % back.pixels.size()];
        if (i >= WARM_UP_FRAMES) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%d frames: fastest %.0f us, slowest %.0f us, 90th percentile %.0f us (checksum %u)\n", TIMED_FRAMES,
                times.front(), times.back(), times[times.size() * 9 / 10], checksum);
    std::printf("frame: median %.0f us (%.1f %% of a 60 Hz frame)\n", median, 100.0 * median / FRAME_US);
    return 0;
}
