#pragma once
// Loading the map, its theme and tessrin.dat at start-up, each file read and
// parsed once. Returns the message to show ("ERROR: ..."), or an empty string
// when the map and its graphics are loaded.
#include <cstdint>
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

// Paths, the three files opened and checked, read whole and parsed into the
// map and its graphics. tessrin.dat and the theme file are looked for in
// data_folder (a folder ending in its separator, or "" for the current one),
// then beside the map. theme_arg is nullptr when the command line named no
// theme file. The theme and tessrin.dat are only read.
std::string load_document(Map& map, Graphics& graphics, const std::string& data_folder, const char* map_arg,
                          const char* theme_arg, MapAccess access);

// The part of load_document after the files are read: refuses damaged
// images and takes the map, theme and resource data into map and graphics.
// map.path and graphics.theme_path name the files in messages.
std::string take_images(Map& map, Graphics& graphics, const std::vector<uint8_t>& resource_image,
                        const std::vector<uint8_t>& map_image, std::vector<uint8_t> theme_image);
