/*
 * Finds the program's own path, cuts a path down to its folder, and chooses the folder for data
 * files. The system is asked for the path only when argv0 holds no separator.
 */
#include "editor/core/base/program_path.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__linux__)
#include <unistd.h>
#endif

std::string folder_of(const std::string& path, const char* separators) {
    const size_t last = path.find_last_of(separators);
    if (last == std::string::npos || last == 0) return "";
    return path.substr(0, last + 1);
}

std::string program_path(const std::string& argv0) {
    if (argv0.find_first_of(PATH_SEPARATORS) != std::string::npos) return argv0;
#if defined(_WIN32)
    char buf[32768];
    const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    // A result that fills the buffer counts as cut short and falls through to argv0.
    if (n > 0 && n < sizeof buf) return std::string(buf, n);
#elif defined(__linux__)
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no ending zero, so the string is built from the returned length.
    if (n > 0) return std::string(buf, size_t(n));
#endif
    return argv0;
}

std::string program_data_folder(const std::string& executable_folder) {
#ifndef _WIN32
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(executable_folder).parent_path();  // without the last separator
    if (bin.filename() == "bin") {
        const fs::path share = bin.parent_path() / "share" / "zorvan-tools";
        std::error_code ec;
        // With the error code, a failed lookup counts as no folder instead of throwing.
        // "/usr/bin/" leads to "/usr/share/zorvan-tools/" when that exists.
        if (fs::is_directory(share, ec)) return share.string() + PATH_SEPARATOR;
    }
#endif
    return executable_folder;
}
