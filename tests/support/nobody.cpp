/*
 * Drops root in two ways: by system calls in the calling process, or by putting setpriv in front
 * of a command. Both act only when the effective user id is 0.
 */
#include "tests/support/nobody.h"

#include <grp.h>
#include <unistd.h>

#include <filesystem>

namespace {
const char* const setpriv = "/usr/bin/setpriv";
}

bool give_to_nobody(const std::string& path) {
    return geteuid() != 0 || chown(path.c_str(), nobody_id, nobody_id) == 0;
}

bool become_nobody() {
    // The order matters: once setuid has succeeded, the process may no longer change its groups. A
    // failure stops the chain, with earlier steps already done.
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody_id) == 0 && setuid(nobody_id) == 0);
}

std::vector<std::string> as_nobody() {
    if (geteuid() != 0) return {};
    const std::string id = std::to_string(nobody_id);
    return {setpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}

std::string nobody_unavailable() {
    if (!program_runner().empty()) return "file permissions and setpriv are POSIX only";
    if (geteuid() == 0 && !std::filesystem::exists(setpriv)) return "running as root without setpriv to drop it";
    return "";
}

ProgramResult run_as_nobody(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                            int seconds) {
    std::vector<std::string> command = as_nobody();
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    // The front is what gets started: setpriv as root, with program among its arguments, otherwise
    // program itself.
    const std::string first = command.front();
    command.erase(command.begin());
    return run_bounded(first, command, dir, seconds);
}

ProgramCopy::ProgramCopy(const std::string& program)
    : path(dir.file(std::filesystem::path(program).filename().string())) {
    namespace fs = std::filesystem;
    fs::copy_file(program, path);
    // mkdtemp creates the folder with mode 0700, which would keep nobody out.
    fs::permissions(dir.path, fs::perms(0755));
}
