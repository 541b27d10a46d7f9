// Starting a program on Windows: CreateProcessW with the program named
// exactly (no search, no shell) and a command line quoted for the C
// runtime's splitting. The handles are closed at once: the editor neither
// waits for the program nor keeps anything of it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "editor/platform/spawn.h"

namespace {

// The editor's paths are in the system's ANSI code page, as its command line
// gave them.
std::wstring wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), &out[0], n);
    return out;
}

std::string last_error_text(DWORD code) {
    char buf[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                             sizeof buf, nullptr);
    while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ' || buf[n - 1] == '.')) --n;
    if (n == 0) return "error " + std::to_string(code);
    return std::string(buf, n);
}

}  // namespace

std::string spawn_detached(const std::string& program, const std::string& argument) {
    const std::wstring application = wide(program);
    std::wstring line = wide(windows_command_line(program, argument));
    std::vector<wchar_t> command(line.begin(), line.end());
    command.push_back(L'\0');  // CreateProcessW may write into its command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
        return last_error_text(GetLastError());
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return "";
}
