#pragma once
// The program's own path, from which the editor takes the folder of
// "tessrin.dat" and the theme files.
#include <string>

// argv0 as given when it names a folder. A bare name is what a shell passes
// for a program it found through PATH; the folder is then not the current
// one, so the path of the running executable is used instead (where the
// system tells it). Falls back to argv0 when it cannot be found.
std::string program_path(const std::string& argv0);
