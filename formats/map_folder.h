#pragma once
// The map files of a folder: the name rule that ties a file to its map
// number, and the listing of a folder by map number. The import and the
// editor read a folder the same way through these.
#include <string>
#include <vector>

// Map numbers a file name may stand for: 0x00 to 0x7D.
constexpr int map_file_numbers = 126;

// The map number a file name stands for, whatever the case of its letters:
// "map" + two hexadecimal digits + ".zvm" (map2E.zvm is map 0x2E). -1 for
// any other name or a number past 0x7D.
int map_number_of(const std::string& name);

// The map files of a folder by map number (map_file_numbers entries): every
// name found for each map, sorted (two or more when names differ only in
// case). The names are the files' names alone, without the folder.
std::vector<std::vector<std::string>> map_files_by_number(const std::string& folder);

// The path of a file of the folder; the name alone for "" and ".", so that
// messages about the current folder name the file as the user sees it.
std::string path_in_folder(const std::string& folder, const std::string& name);
