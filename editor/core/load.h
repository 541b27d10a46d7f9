#pragma once
// Loading the document in the two stages of start-up. Each returns the
// message to show ("ERROR: ..."), or an empty string when loading went on.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/document.h"

// The executable folder of argv[0]: up to and including its last path
// separator ('/', and on Windows also '\'), or "" when there is none or the
// only one is the first character.
std::string executable_folder(const std::string& argv0);

// Stage A: paths, the three files opened and checked, the resource data read,
// the map image and the theme data read whole. theme_arg is nullptr when the
// command line named no theme file. The theme and tessrin.dat are only read;
// the map is opened for writing too unless map_read_only is set (a program
// that never saves it), since the editor must be able to save it back.
std::string load_stage_a(Document& doc, const char* argv0, const char* map_arg, const char* theme_arg,
                         bool map_read_only = false);

// The part of stage A after the files are read: refuses damaged images,
// converts the resource colours and keeps the map image and the theme data.
// doc.map_path and doc.theme_path name the files in messages.
std::string take_images(Document& doc, const std::vector<uint8_t>& resource_image, std::vector<uint8_t> map_image,
                        std::vector<uint8_t> theme_image);

// Stage B: the map image taken apart into the document arrays, then released.
std::string load_stage_b(Document& doc);
