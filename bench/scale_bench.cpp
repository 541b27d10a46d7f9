// Composing one frame at scale 3 in memory (the 640 x 480 picture widened to
// 1920 x 1440, each pixel a 3 x 3 block) as the shell does before showing
// it. The goal is a median of at most 1 ms, timed frame by frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "editor/core/tools/overview/scale.h"

namespace {

constexpr int WARM_UP_FRAMES = 50;
constexpr int TIMED_FRAMES = 1000;
constexpr int SCALE = 3;

}  // namespace

int main() {
    Canvas picture(640, 480);
    uint32_t seed = 12345;
    for (uint8_t& p : picture.pixels) {
        seed = seed * 1103515245u + 12345u;
        p = uint8_t(seed >> 16);
    }
    Canvas window(640 * SCALE, 480 * SCALE);
    std::vector<double> times;
    unsigned checksum = 0;
    for (int i = 0; i < WARM_UP_FRAMES + TIMED_FRAMES; ++i) {
        picture.pixels[size_t(i) % picture.pixels.size()] = uint8_t(i);  // a frame that changed
        const auto t0 = std::chrono::steady_clock::now();
        scale_picture(picture, SCALE, window.rows.data());
        const auto t1 = std::chrono::steady_clock::now();
        checksum += window.pixels[size_t(i) * 7919 % window.pixels.size()];
        if (i >= WARM_UP_FRAMES) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%d frames: fastest %.0f us, slowest %.0f us (checksum %u)\n", TIMED_FRAMES, times.front(),
                times.back(), checksum);
    std::printf("scaled frame: median %.0f us at scale %d\n", times[times.size() / 2], SCALE);
    return 0;
}
