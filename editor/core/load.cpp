#include "editor/core/load.h"

std::string executable_folder(const std::string& argv0) {
    size_t slash = argv0.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    return argv0.substr(0, slash + 1);
}

std::string load_stage_a(Document&, const char*, const char*, const char*) { return "ERROR: not yet"; }
std::string load_stage_b(Document&) { return "ERROR: not yet"; }
