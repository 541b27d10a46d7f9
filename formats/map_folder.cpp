/*
 * Finds the map files of a folder and groups their names by map number. The result is indexed by
 * that number, and an entry stays empty when no file has it.
 */
#include "formats/map_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "formats/map_file.h"

int map_number_of(const std::string& name) {
    // Nine characters are "map", two hex digits and ".zvm".
    if (name.size() != 9) return -1;
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, 3, "map") != 0 || lower.compare(5, 4, ".zvm") != 0) return -1;
    // Checked before std::stoi, which would throw on "zz" and accept "+5".
    if (!std::isxdigit(static_cast<unsigned char>(lower[3])) || !std::isxdigit(static_cast<unsigned char>(lower[4])))
        return -1;
    const int m = std::stoi(lower.substr(3, 2), nullptr, 16);
    return m < map_file_numbers ? m : -1;
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return (std::filesystem::path(folder) / name).string();
}

std::vector<std::vector<std::string>> map_files_by_number(const std::string& folder) {
    std::vector<std::vector<std::string>> names(map_file_numbers);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    if (ec) {
        // A folder that may be entered but not listed: its files are found by their usual names.
        for (int m = 0; m < map_file_numbers; ++m) {
            const std::string name = map_file_name(uint8_t(m));
            // The status is the link's own, so a dangling link counts as present, just as it does
            // in a listing.
            if (std::filesystem::exists(std::filesystem::symlink_status(path_in_folder(folder, name), ec)))
                names[size_t(m)].push_back(name);
        }
        return names;
    }
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        // An error midway ends the walk; the names gathered so far are still returned.
        if (ec) break;
        // (UTF-8 always converts; a map file's name is plain ASCII.)
        const std::string name = it->path().filename().u8string();
        const int m = map_number_of(name);
        if (m >= 0) names[size_t(m)].push_back(name);
    }
    // Listing order is unspecified. Names differing only in case share an entry, so "MAP0A.ZVM"
    // comes before "map0a.zvm" under 10.
    for (std::vector<std::string>& n : names) std::sort(n.begin(), n.end());
    return names;
}
