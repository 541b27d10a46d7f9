#include "editor/core/model/load.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>

#include "editor/core/base/data_places.h"
#include "editor/core/base/program_path.h"
#include "formats/bytes.h"
#include "formats/map_file.h"
#include "formats/resource_file.h"
#include "formats/theme_file.h"

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string damaged_map(const Map& map, const std::string& problem) {
    return "ERROR: Map " + quoted(map.path) + " is damaged: " + problem + "!";
}

// Whether a file can be opened for reading. The open does not wait, so a
// FIFO in the file's place cannot block it. The files themselves are read
// through the shared whole-file reader: only a regular file, and none above
// its format's limit, so a FIFO or a device cannot block or exhaust the
// editor.
bool can_open_for_reading(const std::string& path) {
#ifdef _WIN32
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
#endif
}

// " : what" for a read that failed, "" when nothing is known of it.
std::string why(const Problem& p) { return p.what.empty() ? "" : ": " + p.what; }

// A current-form map whose version is not 0: refused with its own message,
// before anything else of the file is looked at.
bool unsupported_version(const Bytes& image) {
    return image.size() > 5 && (image[4] & map_format_flag) && image[5] != map_version;
}

std::string check_path(const std::string& path) {
    if (path.size() > MAX_PATH_CHARS)
        return "ERROR: Path " + quoted(path) + " is longer than " + std::to_string(MAX_PATH_CHARS) + " characters!";
    return "";
}

// The files' parsed values taken into the map and its graphics.
std::string take_parsed(Map& map, Graphics& graphics, const Bytes& resource_image, MapFile m, Bytes theme_image) {
    // Damaged files are refused here, while a message can still be shown and
    // before anything reads past their ends.
    Result<ResourceFile> parsed_resource = parse_resource_file(resource_image);
    if (!parsed_resource) return "ERROR: File \"tessrin.dat\" is damaged: " + parsed_resource.message() + "!";
    // The editor has never tested the theme's magic; its size it must have.
    Result<ThemeFile> parsed_theme = parse_theme_file(theme_image, ThemeCheck::size_only);
    if (!parsed_theme) return "ERROR: Theme " + quoted(graphics.theme_path) + " is damaged: " + parsed_theme.message() + "!";

    graphics.resource = std::move(parsed_resource.value());
    graphics.theme = std::move(parsed_theme.value());
    // The tile section's bytes past the grid are used by no program; the
    // save writes the grid only.
    m.tile_overshoot.clear();
    map.file = std::move(m);
    return "";
}

// The map image parsed, or the message that refuses it: an unsupported
// version first, before anything else of the file is looked at.
std::string parse_map(const Map& map, const Bytes& image, MapFile& out) {
    if (unsupported_version(image)) return "ERROR: Map version " + std::to_string(unsigned(image[5])) + " not supported!";
    Result<MapFile> r = parse_map_file(image);
    if (!r) return damaged_map(map, r.message());
    out = std::move(r.value());
    return "";
}

}  // namespace

std::string executable_folder(const std::string& argv0) { return folder_of(argv0); }

std::string load_document(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                          const char* theme_arg, MapAccess access) {
    map.path = map_arg ? map_arg : "";
    const std::vector<std::string> resource_places = data_places(data_folder, map.path, resource_file_name);
    graphics.resource_path = first_existing(resource_places);
    if (graphics.resource_path.empty()) graphics.resource_path = resource_places[0];
    // A program folder too long for a path is refused whatever lies beside the map.
    std::string problem = check_path(resource_places[0]);
    if (problem.empty()) problem = check_path(graphics.resource_path);
    if (problem.empty()) problem = check_path(map.path);
    if (!problem.empty()) return problem;

    if (first_existing(resource_places).empty()) return "ERROR: File \"tessrin.dat\" not found!\n" + places_tried(resource_places);
    if (access == MapAccess::read_only) {
        if (!can_open_for_reading(map.path)) return "ERROR: Could not open map " + quoted(map.path) + "!";
    } else {
        std::FILE* opened = std::fopen(map.path.c_str(), "r+b");
        if (!opened) return "ERROR: Could not open map " + quoted(map.path) + "!";
        std::fclose(opened);
    }
    Result<Bytes> map_file = read_whole_file(map.path, map_file_max_size);
    if (!map_file) {
        // A regular file the reader refuses is one above the format's size: a
        // damaged map, in the words the map reader itself would use.
        struct stat st {};
        if (::stat(map.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return damaged_map(map, map_file.problem().what);
        return "ERROR: Could not read map " + quoted(map.path) + why(map_file.problem()) + "!";
    }
    // A damaged map is named as such before its theme byte is trusted.
    MapFile parsed;
    problem = parse_map(map, map_file.value(), parsed);
    if (!problem.empty()) return problem;

    std::vector<std::string> theme_places;
    if (theme_arg) {
        graphics.theme_path = theme_arg;
    } else {
        theme_places = data_places(data_folder, map.path, theme_file_name(parsed.theme()));
        graphics.theme_path = first_existing(theme_places);
        if (graphics.theme_path.empty()) graphics.theme_path = theme_places[0];
    }
    problem = check_path(graphics.theme_path);
    if (!problem.empty()) {
        return problem;
    }
    if (!can_open_for_reading(graphics.theme_path)) {
        std::string message = "ERROR: Could not open theme " + quoted(graphics.theme_path) + "!";
        if (!theme_places.empty() && first_existing(theme_places).empty()) {
            message += "\n" + places_tried(theme_places);
            // Themes 1 to A are the game's; a map of another theme has no file to find.
            if (parsed.theme() == 0 || parsed.theme() > 0x0A)
                message += " The map's theme " + std::string(1, "0123456789ABCDEF"[parsed.theme()]) +
                           " is none of the game's themes 1 to A: name a theme file after the map on the command line.";
        }
        return message;
    }

    Result<Bytes> resource_image = read_whole_file(graphics.resource_path, graphics_file_max_size);
    Result<Bytes> theme_image = read_whole_file(graphics.theme_path, graphics_file_max_size);
    if (!resource_image) return "ERROR: File \"tessrin.dat\" could not be read" + why(resource_image.problem()) + "!";
    if (!theme_image)
        return "ERROR: Could not read theme " + quoted(graphics.theme_path) + why(theme_image.problem()) + "!";
    return take_parsed(map, graphics, resource_image.value(), std::move(parsed), std::move(theme_image.value()));
}

std::string take_images(Map& map, Graphics& graphics, const std::vector<uint8_t>& resource_image,
                        const std::vector<uint8_t>& map_image, std::vector<uint8_t> theme_image) {
    MapFile parsed;
    const std::string problem = parse_map(map, map_image, parsed);
    if (!problem.empty()) return problem;
    return take_parsed(map, graphics, resource_image, std::move(parsed), std::move(theme_image));
}
