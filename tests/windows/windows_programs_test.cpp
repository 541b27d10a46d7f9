// The Windows build against the Linux build, run through wine: every sample
// map drawn by tessrin-render.exe is the picture the Linux tessrin-render
// draws, and tessrin.exe starts up showing the Linux editor's first frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "tests/editor/png/png_reader.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string linux_bin(const std::string& program) {
    const char* dir = std::getenv("ZT_BIN_DIR");
    return std::string(dir ? dir : ZT_BIN_DIR) + "/" + program;
}

std::string windows_bin(const std::string& program) {
    const char* dir = std::getenv("ZT_WINDOWS_BIN_DIR");
    return std::string(dir ? dir : ZT_WINDOWS_BIN_DIR) + "/" + program;
}

const std::string THEMES[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"};

// The sample cartridge's maps, themes and resource file in one folder, built
// with the Linux tools once for the whole program.
struct SampleFiles {
    TempDir dir;
    std::vector<std::string> maps;  // "mapxx.zvm" names present
    std::string problem;

    SampleFiles() {
        if (run_program(linux_bin("make-sample-rom"), {"rom.bin"}, dir.path).status != 0) {
            problem = "make-sample-rom failed";
            return;
        }
        run_program(linux_bin("romsmith"), {"rom.bin", "-resource"}, dir.path);
        for (const std::string& t : THEMES) run_program(linux_bin("romsmith"), {"rom.bin", "-theme", t}, dir.path);
        for (int m = 0; m <= 0x7D; ++m) {
            char hex[4], name[16];
            std::snprintf(hex, sizeof hex, "%02X", m);
            std::snprintf(name, sizeof name, "map%02x.zvm", m);
            run_program(linux_bin("romsmith"), {"rom.bin", "-map", hex}, dir.path);
            if (fs::exists(dir.file(name))) maps.push_back(name);
        }
        if (maps.empty()) problem = "no map was extracted from the sample";
    }
};

const SampleFiles& sample() {
    static SampleFiles s;
    return s;
}

// The theme file a map's header names.
std::string theme_of(const std::string& map_path) {
    Bytes map;
    if (!read_file(map_path.c_str(), map) || map.size() < 9) return "";
    const unsigned theme = (map[4] & 0x80 ? map[8] : map[6]) & 0x0F;
    char name[16];
    std::snprintf(name, sizeof name, "theme%x.zvt", theme);
    return name;
}

// The views the render is asked for, one per map in turn, so every option is
// run on several maps without drawing each map four times.
const std::vector<std::string> VIEWS[] = {{}, {"-holographic"}, {"-noobjects"}, {"-blocks", "0"}, {"-blocks", "1"}};

TEST(WindowsRender, EveryMapAsTheLinuxBuildDrawsIt) {
    const SampleFiles& s = sample();
    ASSERT_EQ(s.problem, "");
    // tessrin-render.exe beside the data: it finds tessrin.dat and the themes
    // in its own folder, which wine gives it as a backslash path.
    std::error_code ec;
    fs::copy_file(windows_bin("tessrin-render.exe"), s.dir.file("tessrin-render.exe"),
                  fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
    size_t drawn = 0;
    for (size_t i = 0; i < s.maps.size(); ++i) {
        const std::string& map = s.maps[i];
        const std::vector<std::string>& view = VIEWS[i % std::size(VIEWS)];
        SCOPED_TRACE(map + " with " + std::to_string(view.size()) + " view options");
        std::vector<std::string> linux_args = {"-folder", s.dir.path, map, "-o", "linux.png"};
        std::vector<std::string> windows_args = {map, "-o", "windows.png"};
        linux_args.insert(linux_args.end(), view.begin(), view.end());
        windows_args.insert(windows_args.end(), view.begin(), view.end());
        fs::remove(s.dir.file("windows.png"), ec);

        const ProgramResult on_linux = run_program(linux_bin("tessrin-render"), linux_args, s.dir.path);
        const ProgramResult on_windows = run_program(s.dir.file("tessrin-render.exe"), windows_args, s.dir.path);
        if (on_linux.err.find("theme0.zvt") != std::string::npos) {
            // A map of theme 0 has no theme file. The Windows build names
            // the one it looked for in its own folder, with backslashes.
            EXPECT_EQ(on_linux.status, 1);
            EXPECT_EQ(on_windows.status, 1);
            const std::string& e = on_windows.err;
            EXPECT_EQ(e.rfind("ERROR: Could not open theme \"", 0), 0u) << e;
            EXPECT_NE(e.find(":\\"), std::string::npos) << "a drive and a backslash: " << e;
            EXPECT_NE(e.find("\\theme0.zvt\"!"), std::string::npos) << e;
            EXPECT_EQ(e.find('/'), std::string::npos) << e;
            EXPECT_FALSE(fs::exists(s.dir.file("windows.png")));
            continue;
        }
        ++drawn;
        ASSERT_EQ(on_linux.status, 0) << on_linux.err;
        ASSERT_EQ(on_windows.status, 0) << on_windows.err;
        EXPECT_EQ(on_windows.out.substr(on_windows.out.find(':')), on_linux.out.substr(on_linux.out.find(':')));

        IndexedPng linux_png, windows_png;
        ASSERT_EQ(read_indexed_png(s.dir.file("linux.png"), linux_png), "");
        ASSERT_EQ(read_indexed_png(s.dir.file("windows.png"), windows_png), "");
        ASSERT_EQ(windows_png.pixels.width, linux_png.pixels.width);
        ASSERT_EQ(windows_png.pixels.height, linux_png.pixels.height);
        EXPECT_TRUE(windows_png.pixels.pixels == linux_png.pixels.pixels) << "the pixels differ";
        EXPECT_EQ(windows_png.palette, linux_png.palette);
    }
    EXPECT_GE(drawn, s.maps.size() / 2) << "most sample maps have a theme file";
}

TEST(WindowsRender, ReplacesAnEarlierPicture) {
    // Windows' own rename does not replace a file; the render must still
    // write over the picture of an earlier run.
    const SampleFiles& s = sample();
    ASSERT_EQ(s.problem, "");
    TempDir dir;
    for (const std::string& name : {std::string("tessrin.dat"), s.maps[0], theme_of(s.dir.file(s.maps[0]))})
        fs::copy_file(s.dir.file(name), dir.file(name));
    fs::copy_file(windows_bin("tessrin-render.exe"), dir.file("tessrin-render.exe"));
    for (const std::vector<std::string>& view : {std::vector<std::string>{}, std::vector<std::string>{"-holographic"}}) {
        std::vector<std::string> args = {s.maps[0], "-o", "out.png"};
        args.insert(args.end(), view.begin(), view.end());
        const ProgramResult r = run_program(dir.file("tessrin-render.exe"), args, dir.path);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> linux_args = {"-folder", dir.path, s.maps[0], "-o", "linux.png"};
        linux_args.insert(linux_args.end(), view.begin(), view.end());
        ASSERT_EQ(run_program(linux_bin("tessrin-render"), linux_args, dir.path).status, 0);
        IndexedPng got, want;
        ASSERT_EQ(read_indexed_png(dir.file("out.png"), got), "");
        ASSERT_EQ(read_indexed_png(dir.file("linux.png"), want), "");
        EXPECT_TRUE(got.pixels.pixels == want.pixels.pixels) << "out.png is not the picture of the last run";
    }
    EXPECT_FALSE(fs::exists(dir.file("out.png.tmp")));
}

// A binary PPM (P6, maximum 255) as written by ImageMagick.
struct Rgb24 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

std::string read_ppm(const std::string& path, Rgb24& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> out.width >> out.height >> max) || magic != "P6" || max != 255)
        return "\"" + path + "\" is not an 8-bit binary PPM";
    in.get();  // the one white space after the header
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
    if (!in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size())))
        return "\"" + path + "\" is cut short";
    return "";
}

TEST(WindowsEditor, StartsUpShowingTheLinuxEditorsFirstFrame) {
    const SampleFiles& s = sample();
    ASSERT_EQ(s.problem, "");
    const std::string map = "map01.zvm";
    ASSERT_TRUE(fs::exists(s.dir.file(map)));
    // The theme is named on the command line, so both side panels show the
    // same two paths.
    const std::string theme = theme_of(s.dir.file(map));
    ASSERT_NE(theme, "");
    TempDir dir;
    for (const std::string& name : {std::string("tessrin.dat"), map, theme}) fs::copy_file(s.dir.file(name), dir.file(name));
    fs::copy_file(linux_bin("tessrin"), dir.file("tessrin"));
    fs::copy_file(windows_bin("tessrin.exe"), dir.file("tessrin.exe"));

    const std::string capture = std::string(ZT_SOURCE_DIR) + "/tests/windows/capture_window.sh";
    const ProgramResult on_linux = run_program("/bin/sh", {capture, "linux.ppm", "./tessrin", map, theme}, dir.path);
    ASSERT_EQ(on_linux.status, 0) << on_linux.err;
    ASSERT_NE(program_runner(), "") << "ZT_PROGRAM_RUNNER names no runner for Windows programs";
    const ProgramResult on_windows =
        run_program("/bin/sh", {capture, "windows.ppm", program_runner(), "tessrin.exe", map, theme}, dir.path);
    ASSERT_EQ(on_windows.status, 0) << on_windows.err;

    Rgb24 linux_frame, windows_frame;
    ASSERT_EQ(read_ppm(dir.file("linux.ppm"), linux_frame), "");
    ASSERT_EQ(read_ppm(dir.file("windows.ppm"), windows_frame), "");
    ASSERT_EQ(linux_frame.width, 640);
    ASSERT_EQ(linux_frame.height, 480);
    ASSERT_EQ(windows_frame.width, linux_frame.width);
    ASSERT_EQ(windows_frame.height, linux_frame.height);
    // The two systems may scale the 6-bit palette to 8 bits differently.
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < linux_frame.rgb.size(); ++i) {
        if (std::abs(int(windows_frame.rgb[i]) - int(linux_frame.rgb[i])) > 8 && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first at pixel (" << (first / 3) % 640 << ", " << (first / 3) / 640 << ")";
}

}  // namespace
