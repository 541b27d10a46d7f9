// Helper of the GUI tests: writes the editor's data files, computes with the
// editor core what the real program should have shown or saved, and compares
// the real program's screen shot with it. The shell scripts call it between
// xdotool steps.
//
//   tessrin-gui-tool files DIR
//       writes tessrin.dat, theme1.zvt, map01.zvm (a 3 x 3-screen map) and
//       small.zvm (1 x 1 screens)
//   tessrin-gui-tool maps DIR
//       writes theme2.zvt and map02.zvm (2 x 1 screens, theme 2): tile 05
//       everywhere but column 10, which holds tile 07
//   tessrin-gui-tool shot DIR BMP [help|hud] MOUSE_X MOUSE_Y [any-camera | camera X Y] [scale N]
//       compares the screen shot with the core's frame for that state (the
//       camera at square (X, Y); the scale the status lines name)
//   tessrin-gui-tool expect DIR OUT [map NAME] OP...
//       loads DIR/map01.zvm (or DIR/NAME), applies the edits and writes what
//       S must save;
//       OP is "tile+ X Y", "tile* X Y" (+16), "insert X Y" (a ROCK BLOCK on an
//       empty square), "start X Y" (the start object's new position),
//       "line X0 Y0 X1 Y1" (ROCK BLOCKs), "prop+ X Y" (Plus on the first
//       property row of the block there), "paint X0 Y0 X1 Y1 T" (tile T on
//       the squares of that line) or "copy X0 Y0 X1 Y1 X Y" (the squares of
//       that rectangle, tiles and blocks, put with their top-left at (X, Y),
//       clipped at the map's edges), "copyfrom NAME X0 Y0 X1 Y1 X Y" (the
//       same from the map file DIR/NAME) or "tiles X0 Y0 X1 Y1 T" (tile T on
//       every square of that rectangle)
//   tessrin-gui-tool same SAVED EXPECTED
//       compares two map files square by square (tile and block entry), then
//       byte for byte, naming what differs
//   tessrin-gui-tool enemies MAP
//       prints the map file's enemies, one "kind second parameter x y" line
//       each (decimal)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/core/tools/blocks/block_edit.h"
#include "editor/core/tools/blocks/block_props.h"
#include "editor/core/model/enemy_list.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/model/save.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/editor_session.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: tessrin-gui-tool files DIR | shot DIR BMP help|hud X Y [any-camera | camera X Y] [scale N] | "
                         "expect DIR OUT [map NAME] OP... | same SAVED EXPECTED | maps DIR | enemies MAP\n");
    return 2;
}

MapFile gui_map() {
    MapFile m = fixture::make_map(3, 3, 1);
    // A few blocks and enemies so that the frame shows more than tiles.
    const size_t columns = 60;
    const uint8_t types[] = {0x80, 0x81, 0x84, 0x8A, 0x8C, 0xA0};
    for (size_t i = 0; i < sizeof types; ++i) m.blocks[5 * (12 * columns + 4 + 3 * i)] = types[i];
    m.blocks[5 * (12 * columns + 13) + 1] = 0x0F;
    m.enemies = fixture::enemy_section({{0, 200, 150}, {13, 40, 420}});
    return m;
}

// Loads the map the way the scripts start the editor: "./tessrin map01.zvm"
// inside the folder, so the side panel shows the same paths.
bool load(const std::string& dir, Document& doc, const char* map_name = "map01.zvm") {
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
        return false;
    }
    std::string problem = load_document(doc.map, doc.graphics, executable_folder("./tessrin"), map_name, nullptr, MapAccess::read_write);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return false;
    }
    build_palette(doc.graphics);
    return true;
}

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first
    uint8_t palette[256][3] = {};  // r, g, b as stored (0 to 255)
};

bool read_bmp(const std::string& path, Bmp& out, std::string& why) {
    Bytes b;
    if (!read_file(path.c_str(), b)) return why = "cannot read " + path, false;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return why = "not a BMP", false;
    const uint32_t data = get_le32(b, 10);
    out.width = int(get_le32(b, 18));
    const int32_t h = int32_t(get_le32(b, 22));
    const int bpp = get_le16(b, 28);
    if (bpp != 8) return why = "BMP has " + std::to_string(bpp) + " bits per pixel, not 8", false;
    if (get_le32(b, 30) != 0) return why = "BMP is compressed", false;
    out.height = h < 0 ? -h : h;
    const size_t header = 14 + get_le32(b, 14);
    for (int i = 0; i < 256; ++i) {
        const size_t at = header + size_t(i) * 4;
        if (at + 3 > b.size()) break;
        out.palette[i][0] = b[at + 2];
        out.palette[i][1] = b[at + 1];
        out.palette[i][2] = b[at];
    }
    const size_t stride = (size_t(out.width) + 3) & ~size_t(3);
    if (data + stride * size_t(out.height) > b.size()) return why = "BMP pixel data is short", false;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const int src_row = h < 0 ? y : out.height - 1 - y;
        std::memcpy(&out.pixels[size_t(y) * size_t(out.width)], &b[data + stride * size_t(src_row)], size_t(out.width));
    }
    return true;
}

// Pixels that differ between the screen shot and the canvas.
long mismatches(const Bmp& bmp, const Canvas& c) {
    if (bmp.width != c.width || bmp.height != c.height) return -1;
    long n = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (bmp.pixels[size_t(y) * size_t(c.width) + size_t(x)] != c.at(x, y)) ++n;
    return n;
}

// The editor's own entries must show the editor's colours (components 0 to
// 63 scaled to 0 to 255 by the BMP writer).
int palette_mismatches(const Bmp& bmp, const Document& doc) {
    int n = 0;
    for (int i = 0; i < 256; ++i) {
        if (!palette_entry_is_set(i)) continue;
        const Rgb& c = doc.graphics.palette[size_t(i)];
        const int want[3] = {c.r * 255 / 63, c.g * 255 / 63, c.b * 255 / 63};
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(bmp.palette[i][k]) - want[k]) > 4) {
                ++n;
                break;
            }
    }
    return n;
}

int shot(int argc, char** argv) {
    if (argc < 7) return usage();
    const std::string dir = argv[2], path = argv[3], view = argv[4];
    const int mx = std::atoi(argv[5]), my = std::atoi(argv[6]);
    bool any_camera = false;
    int camera_x = 0, camera_y = 0, scale = 1;
    for (int i = 7; i < argc; ++i) {
        if (std::strcmp(argv[i], "any-camera") == 0) {
            any_camera = true;
        } else if (std::strcmp(argv[i], "camera") == 0 && i + 2 < argc) {
            camera_x = std::atoi(argv[i + 1]);
            camera_y = std::atoi(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    Bmp bmp;
    std::string why;
    if (!read_bmp(path, bmp, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    Document doc;
    if (!load(dir, doc)) return 1;
    doc.view.help_shown = view == "help" ? 1 : 0;
    doc.view.camera_x = uint16_t(camera_x);
    doc.view.camera_y = uint16_t(camera_y);
    doc.big_picture.scale = scale;
    if (palette_mismatches(bmp, doc) != 0) {
        std::fprintf(stderr, "%d palette entries differ from the editor's palette\n", palette_mismatches(bmp, doc));
        return 1;
    }
    const int max_camera = any_camera ? doc.map.rows() - doc.view.map_view_height / 16 : camera_y;
    long best = -1;
    for (int cy = any_camera ? 1 : camera_y; cy <= max_camera; ++cy) {
        Session s(doc);
        s.doc.view.camera_y = uint16_t(cy);
        s.frames(2, Input().mouse(mx, my));
        const long n = mismatches(bmp, s.back);
        if (n == 0) {
            std::printf("screen shot matches the editor core's frame (camera row %d)\n", cy);
            return 0;
        }
        if (best < 0 || (n >= 0 && n < best)) best = n;
    }
    std::fprintf(stderr, "screen shot %dx%d differs from the core's frame in %ld pixels at best\n", bmp.width,
                 bmp.height, best);
    if (std::getenv("ZT_GUI_DEBUG")) {
        Session s(doc);
        s.frames(2, Input().mouse(mx, my));
        int shown = 0;
        for (int y = 0; y < s.back.height && shown < 40; ++y)
            for (int x = 0; x < s.back.width && shown < 40; ++x)
                if (size_t(y) < size_t(bmp.height) && bmp.pixels[size_t(y) * size_t(bmp.width) + size_t(x)] != s.back.at(x, y)) {
                    std::fprintf(stderr, "  (%d,%d) shot %d core %d\n", x, y,
                                 bmp.pixels[size_t(y) * size_t(bmp.width) + size_t(x)], s.back.at(x, y));
                    ++shown;
                }
    }
    return 1;
}

int expect(int argc, char** argv) {
    if (argc < 4) return usage();
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    std::string out_path = argv[3];
    if (out_path.empty() || out_path[0] != '/') out_path = std::string(here) + "/" + out_path;
    Document doc;
    int first_op = 4;
    const char* map_name = "map01.zvm";
    if (argc > 5 && std::strcmp(argv[4], "map") == 0) {
        map_name = argv[5];
        first_op = 6;
    }
    if (!load(argv[2], doc, map_name)) return 1;
    for (int i = first_op; i < argc;) {
        const std::string op = argv[i];
        if (op == "tile+" && i + 2 < argc) {
            const size_t sq = doc.map.square_index(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
            doc.map.file.tiles[sq] = uint8_t(doc.map.file.tiles[sq] + 1);
            i += 3;
        } else if (op == "tile*" && i + 2 < argc) {
            const size_t sq = doc.map.square_index(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
            doc.map.file.tiles[sq] = uint8_t(doc.map.file.tiles[sq] + 16);
            i += 3;
        } else if (op == "insert" && i + 2 < argc) {
            uint8_t* e = doc.map.block_at(doc.map.square_index(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])));
            if (!(e[0] & BLOCK_PRESENT)) e[0] = 0x80;
            i += 3;
        } else if (op == "start" && i + 2 < argc) {
            doc.map.file.start_x = uint16_t(std::atoi(argv[i + 1]));
            doc.map.file.start_y = uint16_t(std::atoi(argv[i + 2]));
            i += 3;
        } else if (op == "prop+" && i + 2 < argc) {
            uint8_t* e = doc.map.block_at(doc.map.square_index(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])));
            step_block_property(e, 0, true, doc.view.block_view);
            i += 3;
        } else if (op == "line" && i + 4 < argc) {
            for (const Square& s : line_squares(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                                                std::atoi(argv[i + 4])))
                fill_square(doc.map, s.first, s.second, 0);
            i += 5;
        } else if (op == "paint" && i + 5 < argc) {
            for (const Square& s : line_squares(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                                                std::atoi(argv[i + 4])))
                doc.map.file.tiles[doc.map.square_index(s.first, s.second)] = uint8_t(std::strtol(argv[i + 5], nullptr, 0));
            i += 6;
        } else if (op == "tiles" && i + 5 < argc) {
            for (int y = std::atoi(argv[i + 2]); y <= std::atoi(argv[i + 4]); ++y)
                for (int x = std::atoi(argv[i + 1]); x <= std::atoi(argv[i + 3]); ++x)
                    doc.map.file.tiles[doc.map.square_index(x, y)] = uint8_t(std::strtol(argv[i + 5], nullptr, 0));
            i += 6;
        } else if ((op == "copy" && i + 6 < argc) || (op == "copyfrom" && i + 7 < argc)) {
            Document from = doc;
            if (op == "copyfrom") {
                if (!load(".", from, argv[++i])) return 1;
            }
            const int x0 = std::atoi(argv[i + 1]), y0 = std::atoi(argv[i + 2]);
            const int x1 = std::atoi(argv[i + 3]), y1 = std::atoi(argv[i + 4]);
            const int tx = std::atoi(argv[i + 5]), ty = std::atoi(argv[i + 6]);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int dx = tx + x - x0, dy = ty + y - y0;
                    if (dx >= doc.map.columns() || dy >= doc.map.rows()) continue;
                    const size_t a = from.map.square_index(x, y), b = doc.map.square_index(dx, dy);
                    doc.map.file.tiles[b] = from.map.file.tiles[a];
                    std::memcpy(doc.map.block_at(b), from.map.block_at(a), BLOCK_ENTRY_BYTES);
                }
            i += 7;
        } else {
            return usage();
        }
    }
    Bytes out;
    const std::string problem = build_saved_map(doc.map, out);
    if (!problem.empty() || !write_file_atomic(out_path.c_str(), out)) {
        std::fprintf(stderr, "cannot build the expected map: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

int same(int argc, char** argv) {
    if (argc < 4) return usage();
    Bytes saved_bytes, expected_bytes;
    if (!read_file(argv[2], saved_bytes) || !read_file(argv[3], expected_bytes)) {
        std::fprintf(stderr, "cannot read %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    const Result<MapFile> saved = parse_map_file(saved_bytes, argv[2]);
    const Result<MapFile> expected = parse_map_file(expected_bytes, argv[3]);
    if (!saved || !expected) {
        std::fprintf(stderr, "%s%s\n", saved.message().c_str(), expected.message().c_str());
        return 1;
    }
    const MapFile& a = saved.value();
    const MapFile& b = expected.value();
    if (a.width != b.width || a.height_byte != b.height_byte) {
        std::fprintf(stderr, "the maps differ in size\n");
        return 1;
    }
    const size_t columns = size_t(a.width) * squares_per_screen_row;
    int differences = 0;
    for (size_t i = 0; i < a.tiles.size(); ++i) {
        const bool same_block = std::memcmp(&a.blocks[i * 5], &b.blocks[i * 5], 5) == 0;
        if (a.tiles[i] == b.tiles[i] && same_block) continue;
        if (++differences <= 10)
            std::fprintf(stderr, "square (%zu, %zu): tile %02X, expected %02X; block %02X %02X %02X %02X %02X, expected %02X %02X %02X %02X %02X\n",
                         i % columns, i / columns, a.tiles[i], b.tiles[i], a.blocks[i * 5], a.blocks[i * 5 + 1],
                         a.blocks[i * 5 + 2], a.blocks[i * 5 + 3], a.blocks[i * 5 + 4], b.blocks[i * 5],
                         b.blocks[i * 5 + 1], b.blocks[i * 5 + 2], b.blocks[i * 5 + 3], b.blocks[i * 5 + 4]);
    }
    if (differences) {
        std::fprintf(stderr, "%d squares differ\n", differences);
        return 1;
    }
    if (saved_bytes != expected_bytes) {
        std::fprintf(stderr, "every square is the same, but the files differ outside the squares\n");
        return 1;
    }
    return 0;
}

int enemies(int argc, char** argv) {
    if (argc < 3) return usage();
    Bytes bytes;
    if (!read_file(argv[2], bytes)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const Result<MapFile> map = parse_map_file(bytes, argv[2]);
    if (!map) {
        std::fprintf(stderr, "%s\n", map.message().c_str());
        return 1;
    }
    const Result<EnemyList> list = parse_enemy_section(map.value().enemies);
    if (!list) {
        std::fprintf(stderr, "%s\n", list.message().c_str());
        return 1;
    }
    for (const Enemy& e : list.value().enemies)
        std::printf("%u %u %u %u %u\n", unsigned(e.kind), unsigned(e.second), unsigned(e.parameter), unsigned(e.x),
                    unsigned(e.y));
    return 0;
}

int files(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string dir = argv[2];
    const bool ok = fixture::write_bytes(dir + "/tessrin.dat", fixture::resource_bytes()) &&
                    fixture::write_bytes(dir + "/theme1.zvt", fixture::theme_bytes()) &&
                    fixture::write_bytes(dir + "/map01.zvm", fixture::map_bytes(gui_map())) &&
                    fixture::write_bytes(dir + "/small.zvm", fixture::map_bytes(fixture::make_map(1, 1, 1)));
    if (!ok) std::fprintf(stderr, "cannot write the data files into %s\n", dir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int maps(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string dir = argv[2];
    MapFile m = fixture::make_map(2, 1, 2);
    for (size_t i = 0; i < m.tiles.size(); ++i) m.tiles[i] = i % 40 == 10 ? 0x07 : 0x05;
    const bool ok = fixture::write_bytes(dir + "/theme2.zvt", fixture::theme_bytes()) &&
                    fixture::write_bytes(dir + "/map02.zvm", fixture::map_bytes(m));
    if (!ok) std::fprintf(stderr, "cannot write the second map into %s\n", dir.c_str());
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "files") return files(argc, argv);
    if (cmd == "shot") return shot(argc, argv);
    if (cmd == "expect") return expect(argc, argv);
    if (cmd == "same") return same(argc, argv);
    if (cmd == "maps") return maps(argc, argv);
    if (cmd == "enemies") return enemies(argc, argv);
    return usage();
}
