/*
 * Chooses between argv0 and the running executable's link.
 */
#include "editor/core/program_path.h"

#if defined(__linux__)
#include <unistd.h>
#endif

std::string program_path(const std::string& argv0) {
    if (argv0.find('/') != std::string::npos) return argv0;
#if defined(__linux__)
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no terminating zero, so n gives the length.
    if (n > 0) return std::string(buf, size_t(n));
#endif
    return argv0;
}
