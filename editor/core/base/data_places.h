#pragma once
// Where the editor finds "tessrin.dat" and the default theme file: beside the
// program (the executable folder) as always, and then in the map's folder,
// which is where romsmith -all leaves them next to the maps.
#include <string>
#include <vector>

// The paths to try for a data file, in order, without repeats: data folder
// (the program's own, ending in its separator) + name, then the map's folder + name.
std::vector<std::string> data_places(const std::string& data_folder, const std::string& map_path,
                                     const std::string& name);

// The first of the places where a file can be opened for reading, or "".
std::string first_existing(const std::vector<std::string>& places);

// The line that names every place tried: Looked for "a" and "b".
std::string places_tried(const std::vector<std::string>& places);
