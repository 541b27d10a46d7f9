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

using Fail = std::optional<LoadError>;

Fail fail(LoadErrorKind kind, const std::string& path, const std::string& detail = "") {
    LoadError e;
    e.kind = kind;
    e.path = path;
    e.detail = detail;
    return e;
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

// ": what" for a read that failed, "" when nothing is known of it.
std::string why(const std::string& what) { return what.empty() ? "" : ": " + what; }

// A current-form map whose version is not 0: refused with its own message,
// before anything else of the file is looked at.
bool unsupported_version(const Bytes& image) {
    return image.size() > 5 && (image[4] & map_format_flag) && image[5] != map_version;
}

Fail check_path(const std::string& path) {
    if (path.size() > MAX_PATH_CHARS) return fail(LoadErrorKind::path_too_long, path);
    return std::nullopt;
}

// The files' parsed values taken into the map and its graphics.
Fail take_parsed(Map& map, Graphics& graphics, const Bytes& resource_image, MapFile m, Bytes theme_image) {
    // Damaged files are refused here, while a message can still be shown and
    // before anything reads past their ends.
    Result<ResourceFile> parsed_resource = parse_resource_file(resource_image);
    if (!parsed_resource) return fail(LoadErrorKind::resource_damaged, graphics.resource_path, parsed_resource.message());
    // The editor has never tested the theme's magic; its size it must have.
    Result<ThemeFile> parsed_theme = parse_theme_file(theme_image, ThemeCheck::size_only);
    if (!parsed_theme) return fail(LoadErrorKind::theme_damaged, graphics.theme_path, parsed_theme.message());

    graphics.resource = std::move(parsed_resource.value());
    graphics.theme = std::move(parsed_theme.value());
    // The tile section's bytes past the grid are used by no program; the
    // save writes the grid only.
    m.tile_overshoot.clear();
    map.file = std::move(m);
    return std::nullopt;
}

// The map image parsed, or the message that refuses it: an unsupported
// version first, before anything else of the file is looked at.
Fail parse_map(const Map& map, const Bytes& image, MapFile& out) {
    if (unsupported_version(image)) return fail(LoadErrorKind::map_version_unknown, map.path, std::to_string(unsigned(image[5])));
    Result<MapFile> r = parse_map_file(image);
    if (!r) return fail(LoadErrorKind::map_damaged, map.path, r.message());
    out = std::move(r.value());
    return std::nullopt;
}

}  // namespace

std::string executable_folder(const std::string& argv0) { return folder_of(argv0); }

std::string load_error_words(const LoadError& e, const std::string& name) {
    const std::string q = quoted(name);
    switch (e.kind) {
    case LoadErrorKind::path_too_long:
        return "Path " + q + " is longer than " + std::to_string(MAX_PATH_CHARS) + " characters!";
    case LoadErrorKind::resource_missing: return "File \"tessrin.dat\" not found!";
    case LoadErrorKind::resource_unreadable: return "File \"tessrin.dat\" could not be read" + why(e.detail) + "!";
    case LoadErrorKind::resource_damaged: return "File \"tessrin.dat\" is damaged: " + e.detail + "!";
    case LoadErrorKind::map_not_opened: return "Could not open map " + q + "!";
    case LoadErrorKind::map_unreadable: return "Could not read map " + q + why(e.detail) + "!";
    case LoadErrorKind::map_damaged: return "Map " + q + " is damaged: " + e.detail + "!";
    case LoadErrorKind::map_version_unknown: return "Map version " + e.detail + " not supported!";
    case LoadErrorKind::theme_not_opened: return "Could not open theme " + q + "!";
    case LoadErrorKind::theme_unreadable: return "Could not read theme " + q + why(e.detail) + "!";
    case LoadErrorKind::theme_damaged: return "Theme " + q + " is damaged: " + e.detail + "!";
    }
    return "";
}

std::string load_error_message(const LoadError& e) {
    std::string message = "ERROR: " + load_error_words(e, e.path);
    if (!e.places.empty()) message += "\n" + e.places;
    // Themes 1 to A are the game's; a map of another theme has no file to find.
    if (e.theme >= 0)
        message += " The map's theme " + std::string(1, "0123456789ABCDEF"[e.theme & 0xF]) +
                   " is none of the game's themes 1 to A: name a theme file after the map on the command line.";
    return message;
}

std::string load_document(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                          const char* theme_arg, MapAccess access) {
    const std::optional<LoadError> error = load_map(map, graphics, data_folder, map_arg, theme_arg, access);
    return error ? load_error_message(*error) : "";
}

std::optional<LoadError> load_map(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                                  const char* theme_arg, MapAccess access) {
    map.path = map_arg ? map_arg : "";
    const std::vector<std::string> resource_places = data_places(data_folder, map.path, resource_file_name);
    graphics.resource_path = first_existing(resource_places);
    if (graphics.resource_path.empty()) graphics.resource_path = resource_places[0];
    // A program folder too long for a path is refused whatever lies beside the map.
    Fail problem = check_path(resource_places[0]);
    if (!problem) problem = check_path(graphics.resource_path);
    if (!problem) problem = check_path(map.path);
    if (problem) return problem;

    if (first_existing(resource_places).empty()) {
        problem = fail(LoadErrorKind::resource_missing, resource_places[0]);
        problem->places = places_tried(resource_places);
        return problem;
    }
    if (access == MapAccess::read_only) {
        if (!can_open_for_reading(map.path)) return fail(LoadErrorKind::map_not_opened, map.path);
    } else {
        std::FILE* opened = std::fopen(map.path.c_str(), "r+b");
        if (!opened) return fail(LoadErrorKind::map_not_opened, map.path);
        std::fclose(opened);
    }
    Result<Bytes> map_file = read_whole_file(map.path, map_file_max_size);
    if (!map_file) {
        // A regular file the reader refuses is one above the format's size: a
        // damaged map, in the words the map reader itself would use.
        struct stat st {};
        if (::stat(map.path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return fail(LoadErrorKind::map_damaged, map.path, map_file.problem().what);
        return fail(LoadErrorKind::map_unreadable, map.path, map_file.problem().what);
    }
    // A damaged map is named as such before its theme byte is trusted.
    MapFile parsed;
    problem = parse_map(map, map_file.value(), parsed);
    if (problem) return problem;

    std::vector<std::string> theme_places;
    if (theme_arg) {
        graphics.theme_path = theme_arg;
    } else {
        theme_places = data_places(data_folder, map.path, theme_file_name(parsed.theme()));
        graphics.theme_path = first_existing(theme_places);
        if (graphics.theme_path.empty()) graphics.theme_path = theme_places[0];
    }
    problem = check_path(graphics.theme_path);
    if (problem) return problem;
    if (!can_open_for_reading(graphics.theme_path)) {
        problem = fail(LoadErrorKind::theme_not_opened, graphics.theme_path);
        if (!theme_places.empty() && first_existing(theme_places).empty()) {
            problem->places = places_tried(theme_places);
            if (parsed.theme() == 0 || parsed.theme() > 0x0A) problem->theme = parsed.theme();
        }
        return problem;
    }

    Result<Bytes> resource_image = read_whole_file(graphics.resource_path, graphics_file_max_size);
    Result<Bytes> theme_image = read_whole_file(graphics.theme_path, graphics_file_max_size);
    if (!resource_image)
        return fail(LoadErrorKind::resource_unreadable, graphics.resource_path, resource_image.problem().what);
    if (!theme_image) return fail(LoadErrorKind::theme_unreadable, graphics.theme_path, theme_image.problem().what);
    return take_parsed(map, graphics, resource_image.value(), std::move(parsed), std::move(theme_image.value()));
}

std::string take_images(Map& map, Graphics& graphics, const std::vector<uint8_t>& resource_image,
                        const std::vector<uint8_t>& map_image, std::vector<uint8_t> theme_image) {
    MapFile parsed;
    Fail problem = parse_map(map, map_image, parsed);
    if (!problem) problem = take_parsed(map, graphics, resource_image, std::move(parsed), std::move(theme_image));
    return problem ? load_error_message(*problem) : "";
}
