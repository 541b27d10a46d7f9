/*
 * Lists the paths where a data file may be, picks the first that exists, and words the same list
 * for a message. The order of the list is the order of preference.
 */
#include "editor/core/base/data_places.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::vector<std::string> data_places(const std::string& data_folder, const std::string& map_path,
                                     const std::string& name) {
    std::vector<std::string> places = {data_folder + name};
    const size_t slash = map_path.rfind('/');
    // For map "maps/a.map" and name "x.dat" this gives "maps/x.dat"; a map path without a slash
    // gives the bare name.
    const std::string beside_map = (slash == std::string::npos ? "" : map_path.substr(0, slash + 1)) + name;
    if (beside_map != places[0]) places.push_back(beside_map);
    return places;
}

std::string first_existing(const std::vector<std::string>& places) {
    for (const std::string& p : places) {
        // Looked at, not opened: opening a FIFO for reading would block.
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return "";
}

std::string places_tried(const std::vector<std::string>& places) {
    std::string line = "Looked for";
    for (size_t i = 0; i < places.size(); ++i) {
        // Three places read "a", "b" and "c"; two read "a" and "b".
        if (i > 0) line += i + 1 == places.size() ? " and" : ",";
        line += " \"" + places[i] + "\"";
    }
    return line + ".";
}
