// tessrin-render: the whole level of a map file as an 8-bit indexed PNG with
// the editor's palette, loaded and drawn exactly as the editor loads and
// draws it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/core/draw/level_image.h"
#include "editor/core/frame/document.h"
#include "editor/core/model/load.h"
#include "editor/core/model/palette.h"
#include "editor/core/base/program_path.h"
#include "editor/render/png_writer.h"
#include "formats/bytes.h"
#include "zt_version.h"

namespace {

const char* const USAGE =
    "usage: tessrin-render [options] map.zvm [theme.zvt]\n"
    "  -o FILE       the PNG to write (default: the map's name with .png, in the current folder)\n"
    "  -blocks N     block view 0 (no blocks), 1 or 2 (with collision blocks; the default)\n"
    "  -holographic  the holographic view\n"
    "  -noobjects    without enemy labels and start and end objects\n"
    "  -folder DIR   look for tessrin.dat and the theme files in DIR instead of this program's folder\n"
    "                (then beside the map)\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

std::string default_output(const std::string& map_path) {
    const size_t slash = map_path.find_last_of(PATH_SEPARATORS);
    std::string name = slash == std::string::npos ? map_path : map_path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".png";
}

// True when path names the same file as one of the inputs; the PNG must not
// replace the map, theme or resource file it is drawn from.
bool is_an_input(const std::string& path, const Document& doc) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    for (const std::string* input : {&doc.map.path, &doc.graphics.theme_path, &doc.graphics.resource_path}) {
        if (std::filesystem::equivalent(path, *input, ec)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Alone on the command line: the version, or the usage as asked for.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessrin-render %s\n", ZT_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s  --help        this text\n  --version     the version of tessrin-render\n", USAGE);
        return 0;
    }
    Document doc;
    std::string output;
    std::string folder;
    bool folder_given = false;
    const char* positional[2] = {nullptr, nullptr};
    int positional_count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-o" && has_value) {
            output = argv[++i];
        } else if (arg == "-blocks" && has_value) {
            const std::string v = argv[++i];
            if (v != "0" && v != "1" && v != "2") return fail("ERROR: -blocks takes 0, 1 or 2!\n" + std::string(USAGE));
            doc.view.block_view = uint8_t(v[0] - '0');
        } else if (arg == "-holographic") {
            doc.view.holographic = 1;
        } else if (arg == "-noobjects") {
            doc.view.objects_shown = 0;
        } else if (arg == "-folder" && has_value) {
            folder = argv[++i];
            folder_given = true;
        } else if (arg == "-o" || arg == "-blocks" || arg == "-folder") {
            return fail("ERROR: " + arg + " needs a value!\n" + USAGE);
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("ERROR: Unknown option \"" + arg + "\"!\n" + USAGE);
        } else if (positional_count < 2) {
            positional[positional_count++] = argv[i];
        } else {
            return fail(std::string("ERROR: Too many arguments!\n") + USAGE);
        }
    }
    if (positional_count == 0) return fail(USAGE);

    // The data folder: the program's own, as the editor's, or the one -folder names.
    std::string data_folder = program_data_folder(executable_folder(program_path(argv[0])));
    if (folder_given) {
        const bool ends_in_separator = !folder.empty() && folder.find_last_of(PATH_SEPARATORS) == folder.size() - 1;
        data_folder = folder.empty() || ends_in_separator ? folder : folder + PATH_SEPARATOR;
    }
    // The picture only reads the map: a read-only one is drawn too.
    std::string problem =
        load_document(doc.map, doc.graphics, data_folder, positional[0], positional[1], MapAccess::read_only);
    if (!problem.empty()) return fail(problem);
    build_palette(doc.graphics);

    if (output.empty()) output = default_output(doc.map.path);
    if (is_an_input(output, doc))
        return fail("ERROR: The picture \"" + output + "\" would replace a file it is drawn from!");
    // Only a file (or a link to one) is replaced: anything else is refused before the drawing.
    if (Status writable = check_output(output); !writable) return fail("ERROR: cannot write " + writable.message() + "!");
    const Canvas level = render_level(doc.map, doc.graphics, doc.view);
    problem = write_png(output, level, doc.graphics.palette);
    if (!problem.empty()) return fail("ERROR: " + problem + "!");
    std::printf("wrote %s: %d x %d pixels\n", output.c_str(), level.width, level.height);
    return 0;
}
