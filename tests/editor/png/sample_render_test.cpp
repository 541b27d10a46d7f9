// The whole-level export and whole editor frames of the sample cartridge's
// maps, built by the project's own tools: make-sample-rom writes the
// cartridge, romsmith extracts the maps, themes and resource file.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "editor/core/frame/frame.h"
#include "editor/core/draw/level_image.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/render/png_writer.h"
#include "tests/editor/png/png_reader.h"
#include "tests/support/program_run.h"

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The sample cartridge's files in a folder of their own, which also stands in
// for the editor's folder.
struct SampleFiles {
    TempDir dir;
    // Filled in rising map number, so the first entry is the lowest map that was extracted.
    std::vector<std::string> maps;  // "mapXX.zvm" names present

    // The cartridge must be written first, since each romsmith run reads rom.bin from the same
    // folder. With every_map the numbers 0 to 0x7D are tried, otherwise just 0 to 2. Exit statuses
    // are not looked at; a number counts as a map when its file has appeared.
    explicit SampleFiles(bool every_map) {
        run_program(bin("make-sample-rom"), {"rom.bin"}, dir.path);
        run_program(bin("romsmith"), {"rom.bin", "-resource"}, dir.path);
        for (const char* t : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"})
            run_program(bin("romsmith"), {"rom.bin", "-theme", t}, dir.path);
        for (int m = 0; m <= (every_map ? 0x7D : 0x02); ++m) {
            char hex[9], name[16];
            std::snprintf(hex, sizeof hex, "%02X", m);
            // The number goes to romsmith in capitals but is looked for in small letters: 0x1F is
            // asked for as "1F" and expected as map1f.zvm.
            std::snprintf(name, sizeof name, "map%02x.zvm", m);
            run_program(bin("romsmith"), {"rom.bin", "-map", hex}, dir.path);
            if (exists(dir.file(name))) maps.push_back(name);
        }
    }
    // No program is put at this path; load() needs it for its folder part, which makes the
    // sample's folder the data folder.
    std::string self() const { return dir.file("tessrin-render"); }
};

// Returns the loader's problem, or "" on success. The palette is built only after a successful
// load, and has to be there before a test compares or writes colours.
std::string load(Document& doc, const SampleFiles& s, const std::string& map) {
    std::string problem = load_document(doc.map, doc.graphics, executable_folder(s.self()), s.dir.file(map).c_str(), nullptr, MapAccess::read_write);
    if (problem.empty()) build_palette(doc.graphics);
    return problem;
}

// Scales components of 0 to 63 up to 0 to 255, rounding to the nearest by adding 31 before the
// division: 63 gives 255, and 32 gives 8191 / 63 = 130. The result is laid out like
// IndexedPng::palette, so the two compare directly.
std::vector<uint8_t> scaled_palette(const Palette& p) {
    std::vector<uint8_t> out;
    for (const Rgb& c : p)
        for (uint8_t v : {c.r, c.g, c.b}) out.push_back(uint8_t((unsigned(v) * 255 + 31) / 63));
    return out;
}

// One way of drawing a level, held twice: as arguments for the program and as values for the
// document's view. Both must say the same, or the two pictures compared will differ.
struct View {
    const char* name;
    std::vector<std::string> args;
    uint8_t block_view, holographic, objects;
};

// Draws each map that loads both through tessrin-render and through render_level in this process,
// and expects the same indices and palette from both.
TEST(SampleRender, EveryMapInEveryView) {
    SampleFiles s(true);
    ASSERT_GE(s.maps.size(), 2u) << "the sample cartridge has maps";
    std::vector<View> views;
    for (int blocks = 0; blocks < 3; ++blocks)
        for (int holo = 0; holo < 2; ++holo)
            for (int objects = 0; objects < 2; ++objects) {
                // Blocks 2, holographic 1 and objects 0 become "-blocks 2 -holographic
                // -noobjects", at index 10 of the twelve views.
                View v{"", {"-blocks", std::to_string(blocks)}, uint8_t(blocks), uint8_t(holo), uint8_t(objects)};
                if (holo) v.args.push_back("-holographic");
                if (!objects) v.args.push_back("-noobjects");
                views.push_back(v);
            }
    int drawn = 0;
    for (const std::string& map : s.maps) {
        SCOPED_TRACE(map);
        Document doc;
        const std::string problem = load(doc, s, map);
        // When the map does not load here, the program has to refuse it too and leave no picture
        // behind.
        if (!problem.empty()) {
            // Only a map of theme 0, which has no theme file, cannot be shown.
            const std::string first = "ERROR: Could not open theme \"" + s.dir.file("theme0.zvt") + "\"!\n";
            EXPECT_EQ(problem.substr(0, first.size()), first);
            EXPECT_NE(problem.find("The map's theme 0 is none of the game's themes 1 to A"), std::string::npos) << problem;
            const ProgramResult r = run_program(bin("tessrin-render"), {"-folder", s.dir.path, map, "-o", "x.png"}, s.dir.path);
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(exists(s.dir.file("x.png")));
            continue;
        }
        bool has_blocks = false;
        // A block entry is five bytes, and a first byte of zero counts as no block.
        for (size_t i = 0; i < doc.map.file.blocks.size(); i += 5) has_blocks = has_blocks || doc.map.file.blocks[i] != 0;
        std::vector<Canvas> pictures;
        for (const View& v : views) {
            SCOPED_TRACE(testing::Message() << "blocks " << int(v.block_view) << " holo " << int(v.holographic)
                                            << " objects " << int(v.objects));
            std::vector<std::string> args = {"-folder", s.dir.path, map, "-o", "out.png"};
            args.insert(args.end(), v.args.begin(), v.args.end());
            // Each view writes the same file name, so the last picture is removed first; otherwise
            // a run that wrote nothing could pass on an old one.
            unlink(s.dir.file("out.png").c_str());
            const ProgramResult r = run_program(bin("tessrin-render"), args, s.dir.path);
            ASSERT_EQ(r.status, 0) << r.out;
            IndexedPng png;
            ASSERT_EQ(read_indexed_png(s.dir.file("out.png"), png), "");
            // All three settings are assigned for each view, as the document is shared and would
            // keep those of the view before.
            doc.view.block_view = v.block_view;
            doc.view.holographic = v.holographic;
            doc.view.objects_shown = v.objects;
            const Canvas want = render_level(doc.map, doc.graphics, doc.view);
            // One unit of map size is 320 by 224 pixels, so a map of 2 by 1 gives 640 by 224.
            ASSERT_EQ(png.pixels.width, doc.map.file.width * 320);
            ASSERT_EQ(png.pixels.height, doc.map.file.height() * 224);
            EXPECT_EQ(png.pixels.pixels, want.pixels);
            EXPECT_EQ(png.palette, scaled_palette(doc.graphics.palette));
            std::set<uint8_t> colours(png.pixels.pixels.begin(), png.pixels.pixels.end());
            // Ground, blocks and objects use many colours; the holographic icons alone three.
            EXPECT_GE(colours.size(), v.holographic ? 3u : 6u) << "a level picture, not a blank";
            pictures.push_back(png.pixels);
            ++drawn;
        }
        // views[k]: k = blocks * 4 + holo * 2 + objects
        EXPECT_NE(pictures[0].pixels, pictures[1].pixels) << "objects drawn";
        // Both have blocks 2 and no objects, so the holographic setting is the one difference.
        EXPECT_NE(pictures[8].pixels, pictures[10].pixels) << "holographic view differs";
        if (has_blocks) {
            // Blocks 0 against blocks 2, both plain and without objects. On a map with no blocks
            // the two may be equal, hence the condition.
            EXPECT_NE(pictures[0].pixels, pictures[8].pixels) << "blocks drawn";
        }
    }
    // At least two maps drawn in all twelve views, so the test cannot pass by skipping every map.
    EXPECT_GE(drawn, 12 * 2);
}

TEST(SampleRender, DefaultOutputNameAndBadOptions) {
    SampleFiles s(false);
    ASSERT_FALSE(s.maps.empty());
    const ProgramResult r = run_program(bin("tessrin-render"), {"-folder", s.dir.path, s.maps[0]}, s.dir.path);
    EXPECT_EQ(r.status, 0);
    std::string png = s.maps[0];
    png.replace(png.size() - 4, 4, ".png");
    EXPECT_TRUE(exists(s.dir.file(png))) << png;
    EXPECT_NE(r.out.find("wrote " + png), std::string::npos) << r.out;
    // In turn: no map at all, a block view beyond 2, an unknown option, and one file name too
    // many.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {}, {"-blocks", "3", s.maps[0]}, {"-zoom", s.maps[0]}, {s.maps[0], "theme1.zvt", "extra.zvt"}})
        EXPECT_EQ(run_program(bin("tessrin-render"), bad, s.dir.path).status, 1);
    // Without -folder the data is looked for next to the program, as the editor
    // does, and then beside the map, where the sample's files are.
    const ProgramResult beside = run_program(bin("tessrin-render"), {s.maps[0], "-o", "beside.png"}, s.dir.path);
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_TRUE(exists(s.dir.file("beside.png")));
    // A map alone in a folder: both places are named.
    const std::string lone = s.dir.file("lone");
    std::filesystem::create_directory(lone);
    std::filesystem::copy_file(s.dir.file(s.maps[0]), lone + "/" + s.maps[0]);
    const ProgramResult alone = run_program(bin("tessrin-render"), {"lone/" + s.maps[0], "-o", "alone.png"}, s.dir.path);
    // The message is checked only if no resource file lies beside the program, because one there
    // would be found first.
    if (!exists(bin("tessrin.dat"))) {
        EXPECT_EQ(alone.status, 1);
        EXPECT_EQ(alone.err, "ERROR: File \"tessrin.dat\" not found!\nLooked for \"" + bin("tessrin.dat") +
                                 "\" and \"lone/tessrin.dat\".\n");
    }
}

// Whole editor frames compared with images kept in tests/editor/golden.
// ZT_UPDATE_GOLDEN=1 rewrites them from the current code.
void expect_golden(const char* name, const Canvas& frame, const Palette& palette) {
    const std::string path = std::string(ZT_SOURCE_DIR) + "/tests/editor/golden/" + name + ".png";
    const char* update = std::getenv("ZT_UPDATE_GOLDEN");
    // In this mode nothing is compared; the check passes once the image is written.
    if (update && std::string(update) == "1") {
        ASSERT_EQ(write_png(path, frame, palette), "");
        return;
    }
    IndexedPng golden;
    ASSERT_EQ(read_indexed_png(path, golden), "");
    // The sizes must agree before the loop, which indexes the golden pixels by the frame's count.
    ASSERT_EQ(golden.pixels.width, frame.width);
    ASSERT_EQ(golden.pixels.height, frame.height);
    int differing = 0;
    for (size_t i = 0; i < frame.pixels.size(); ++i) differing += frame.pixels[i] != golden.pixels.pixels[i];
    EXPECT_EQ(differing, 0) << name;
    EXPECT_EQ(golden.palette, scaled_palette(palette)) << name;
}

// The tick is fixed at 1, so nothing drawn from it can vary between runs.
Canvas frame(Document& doc, int mouse_x, int mouse_y) {
    Canvas back(doc.view.screen_width, doc.view.screen_height), sprite(16, 16);
    InputSnapshot in;
    in.mouse_x = mouse_x;
    in.mouse_y = mouse_y;
    in.tick = 1;
    frame_draw(doc, back, sprite, in);
    return back;
}

// One document goes through all three frames, each keeping the settings of the one before, so
// their order matters to the images.
TEST(SampleFrames, GoldenFrames) {
    SampleFiles s(false);
    Document doc;
    ASSERT_EQ(load(doc, s, "map01.zvm"), "");
    // The side panel shows the paths; the temporary folder must not show.
    doc.map.path = "map01.zvm";
    doc.graphics.theme_path = "theme3.zvt";

    // The first frame: the help screen over the map.
    expect_golden("help", frame(doc, 300, 200), doc.graphics.palette);

    // HUD and side panel, the pointer on a ghost block so its properties show.
    doc.view.help_shown = 0;
    int ghost = -1;
    // The mask ignores bits 0x60: 0xA3 matches as 0x83 does, while 0x81 does not. The search stops
    // at the first match.
    for (size_t i = 0; i < doc.map.file.grid_size() && ghost < 0; ++i)
        if ((doc.map.file.blocks[i * 5] & 0x9F) == 0x83) ghost = int(i);
    ASSERT_GE(ghost, 0) << "the sample map has a ghost block";
    // With 40 columns, square 85 is column 5 of row 2.
    const int gx = ghost % doc.map.columns(), gy = ghost / doc.map.columns();
    // Puts the block ten columns from the left edge, or leaves the camera at 0 when it is nearer
    // the start, as a negative value would wrap in the unsigned field.
    doc.view.camera_x = uint16_t(gx > 10 ? gx - 10 : 0);
    doc.input.tile_brush.copied = 0x2A;
    // Squares are 16 pixels wide and the added 8 aims at the middle: block column 25 with the
    // camera at 15 gives x = 168.
    expect_golden("hud", frame(doc, (gx - doc.view.camera_x) * 16 + 8, gy * 16 + 8), doc.graphics.palette);

    // The holographic view with blocks, further along the level.
    doc.view.holographic = 1;
    // A map of 80 columns puts the camera at column 50.
    doc.view.camera_x = uint16_t(doc.map.columns() - 30);
    expect_golden("holographic", frame(doc, 100, 100), doc.graphics.palette);
}

}  // namespace
