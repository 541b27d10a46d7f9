#pragma once
// The program's own path, from which the editor takes the folder of
// "tessrin.dat" and the theme files, and the system's path separators.
#include <string>

// The characters that end a folder name in a path, and the one used to build
// paths. Windows takes both slashes and builds with its own backslash.
#ifdef _WIN32
constexpr char PATH_SEPARATOR = '\\';
constexpr const char* PATH_SEPARATORS = "\\/";
#else
constexpr char PATH_SEPARATOR = '/';
constexpr const char* PATH_SEPARATORS = "/";
#endif

// The folder part of path: up to and including its last separator (any of
// separators), or "" when it has none or the only one is its first character.
std::string folder_of(const std::string& path, const char* separators = PATH_SEPARATORS);

// argv0 as given when it names a folder. A bare name is what a shell passes
// for a program it found through PATH; the folder is then not the current
// one, so the path of the running executable is used instead (where the
// system tells it). Falls back to argv0 when it cannot be found.
std::string program_path(const std::string& argv0);

// The folder the programs take "tessrin.dat" and the theme files from before
// the map's own: the executable's folder (ending in its separator), or, for
// a program installed as PREFIX/bin/NAME on a POSIX system, the suite's data
// folder PREFIX/share/zorvan-tools/ when it exists.
std::string program_data_folder(const std::string& executable_folder);
