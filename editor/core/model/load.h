#pragma once
// Loading the map, its theme and tessrin.dat at start-up, each file read and
// parsed once. A load that fails says why as a value: which file, what went
// wrong with it, and the words of its message.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/model/parts.h"

// The executable folder of argv[0]: up to and including its last path
// separator ('/', and on Windows also '\'), or "" when there is none or the
// only one is the first character.
std::string executable_folder(const std::string& argv0);

// How the program uses the map: the editor saves it back, so it must open it
// for writing too (a map that could not be saved is not opened at all); a
// program that only reads it asks for reading.
enum class MapAccess { read_only, read_write };

// What kept a load from taking the map and its graphics.
enum class LoadErrorKind : uint8_t {
    path_too_long,        // a path above MAX_PATH_CHARS
    resource_missing,     // tessrin.dat in none of its places
    resource_unreadable,  // tessrin.dat there but not read
    resource_damaged,     // tessrin.dat refused by its reader
    map_not_opened,       // the map could not be opened (for writing too, when asked)
    map_unreadable,       // the map opened but not read
    map_damaged,          // the map refused by its reader
    map_version_unknown,  // a map form version the editor does not know
    theme_not_opened,     // the theme file could not be opened (or found)
    theme_unreadable,     // the theme opened but not read
    theme_damaged,        // the theme refused by its reader
};

struct LoadError {
    LoadErrorKind kind = LoadErrorKind::map_not_opened;
    std::string path;     // the file the error is about, as it was tried
    std::string detail;   // the reader's reason, or "" (map_version_unknown: the version)
    std::string places;   // the "Looked for ..." line of a file not found, or ""
    int theme = -1;       // theme_not_opened: the map's theme when it is none of the game's
};

// The error's message as start-up shows it ("ERROR: ..."), every line.
std::string load_error_message(const LoadError& error);
// Its first line without "ERROR: ", the file named as `name` (a file's name
// alone, say, where a line is short).
std::string load_error_words(const LoadError& error, const std::string& name);

// Paths, the three files opened and checked, read whole and parsed into the
// map and its graphics. tessrin.dat and the theme file are looked for in
// data_folder (a folder ending in its separator, or "" for the current one),
// then beside the map. theme_arg is nullptr when the command line named no
// theme file. The theme and tessrin.dat are only read.
std::optional<LoadError> load_map(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                                  const char* theme_arg, MapAccess access);
// The same with the error's message, or "" when the map is loaded.
std::string load_document(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                          const char* theme_arg, MapAccess access);

// The part of load_document after the files are read: refuses damaged
// images and takes the map, theme and resource data into map and graphics.
// map.path and graphics.theme_path name the files in messages.
std::string take_images(Map& map, Graphics& graphics, const std::vector<uint8_t>& resource_image,
                        const std::vector<uint8_t>& map_image, std::vector<uint8_t> theme_image);
