// Starting a program on Windows: CreateProcessW with the program named
// exactly (no search, no shell) and a command line quoted for the C
// runtime's splitting. spawn_detached closes the handles at once: the editor
// neither waits for the program nor keeps anything of it. start_watched
// keeps the process handle (so the program can be ended, and no other
// process can take its id meanwhile) and gives the program a temporary file
// as its standard error, which the system deletes when the last handle to it
// closes; the editor, a GUI program without a console, reads the file when
// the program ends within the window and copies it to its own standard error.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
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

namespace {

// How long end_started waits for a program it ended.
constexpr DWORD end_wait_ms = 5000;
// How much of the end of the error file is read for its last line.
constexpr LONGLONG error_tail_bytes = 4096;

HANDLE handle_of(long long v) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(v)); }
long long number_of(HANDLE h) { return static_cast<long long>(reinterpret_cast<intptr_t>(h)); }

// A file for the program's standard error in the temporary folder, open for
// writing and inherited by the program, deleted when the last handle to it
// closes; and a second handle of our own for reading it, with a position of
// its own.
struct ErrorFile {
    HANDLE write = INVALID_HANDLE_VALUE;
    HANDLE read = INVALID_HANDLE_VALUE;

    bool open() {
        wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
        if (n == 0 || n > MAX_PATH || GetTempFileNameW(folder, L"tes", 0, name) == 0) return false;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        write = CreateFileW(name, GENERIC_WRITE, share, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (write == INVALID_HANDLE_VALUE) {
            DeleteFileW(name);
            return false;
        }
        read = CreateFileW(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        return read != INVALID_HANDLE_VALUE;
    }
    void close() {
        if (write != INVALID_HANDLE_VALUE) CloseHandle(write);
        if (read != INVALID_HANDLE_VALUE) CloseHandle(read);
        write = read = INVALID_HANDLE_VALUE;
    }
};

// The end of what the program wrote into its standard error file.
std::string error_tail(HANDLE read) {
    LARGE_INTEGER size{};
    if (read == INVALID_HANDLE_VALUE || !GetFileSizeEx(read, &size)) return "";
    LARGE_INTEGER from{};
    from.QuadPart = size.QuadPart > error_tail_bytes ? size.QuadPart - error_tail_bytes : 0;
    if (!SetFilePointerEx(read, from, nullptr, FILE_BEGIN)) return "";
    std::string out(size_t(size.QuadPart - from.QuadPart), '\0');
    DWORD got = 0;
    if (!out.empty() && !ReadFile(read, &out[0], DWORD(out.size()), &got, nullptr)) return "";
    out.resize(got);
    return out;
}

// The last line that is not empty, without its line end.
std::string last_line(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ')) --end;
    const size_t begin = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(from, end - from);
}

// How an ended program ended: its exit status and the last line of its
// standard error file, whose end is copied to the editor's standard error.
ProgramStart ended_program(HANDLE process, HANDLE errors) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    const std::string said = error_tail(errors);
    std::fwrite(said.data(), 1, said.size(), stderr);
    std::fflush(stderr);
    ProgramStart s;
    s.outcome = ProgramStart::exited;
    s.exit_status = int(code);
    s.last_error_line = last_line(said);
    return s;
}

void free_handles(StartedProgram& p) {
    CloseHandle(handle_of(p.process));
    if (p.report != -1) CloseHandle(handle_of(p.report));
    p = StartedProgram{};
}

}  // namespace

ProgramStart start_watched(const std::string& program, const std::string& argument, int window_ms) {
    ProgramStart start;
    ErrorFile errors;
    if (!errors.open()) {
        start.why = "no temporary file for its messages: " + last_error_text(GetLastError());
        errors.close();
        return start;
    }
    const std::wstring application = wide(program);
    std::wstring line = wide(windows_command_line(program, argument));
    std::vector<wchar_t> command(line.begin(), line.end());
    command.push_back(L'\0');

    // Only the error file is handed down, none of the editor's other handles.
    SIZE_T list_size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_bytes(list_size);
    auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    HANDLE inherited[1] = {errors.write};
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                   nullptr)) {
        start.why = last_error_text(GetLastError());
        errors.close();
        return start;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    // No console and no input or output of the editor's (a GUI program has
    // none): the program's standard error alone is kept, in the file.
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = nullptr;
    startup.StartupInfo.hStdError = errors.write;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS | EXTENDED_STARTUPINFO_PRESENT;
    const BOOL created = CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                        nullptr, &startup.StartupInfo, &process);
    const DWORD create_error = GetLastError();
    DeleteProcThreadAttributeList(list);
    if (!created) {
        start.why = last_error_text(create_error);
        errors.close();
        return start;
    }
    CloseHandle(process.hThread);
    // Our write handle is closed at once: the program's own keeps the file.
    CloseHandle(errors.write);
    errors.write = INVALID_HANDLE_VALUE;
    if (WaitForSingleObject(process.hProcess, DWORD(window_ms < 0 ? 0 : window_ms)) == WAIT_TIMEOUT) {
        start.outcome = ProgramStart::started;
        start.program.process = number_of(process.hProcess);
        start.program.report = number_of(errors.read);  // for still_running to read when it ends
        return start;
    }
    const ProgramStart ended = ended_program(process.hProcess, errors.read);
    CloseHandle(process.hProcess);
    errors.close();
    return ended;
}

bool still_running(StartedProgram& p, ProgramStart* ended) {
    if (p.empty()) return false;
    if (WaitForSingleObject(handle_of(p.process), 0) == WAIT_TIMEOUT) return true;
    // Read before the handles go; p may be a part of *ended.
    const ProgramStart how = ended_program(handle_of(p.process), handle_of(p.report));
    free_handles(p);
    if (ended) *ended = how;
    return false;
}

void end_started(StartedProgram& p) {
    if (p.empty()) return;
    const HANDLE h = handle_of(p.process);
    // A Windows program has no polite request that every program takes:
    // the emulator is ended at once.
    if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) {
        TerminateProcess(h, 1);
        WaitForSingleObject(h, end_wait_ms);
    }
    free_handles(p);
}

std::string ProgramStart::text() const {
    switch (outcome) {
    case started: return "";
    case not_started: return why;
    case exited: break;
    }
    char status[32];
    // Statuses of a crash (0xC0000005) read better in hexadecimal.
    if (unsigned(exit_status) >= 0xC0000000u) std::snprintf(status, sizeof status, "0x%08X", unsigned(exit_status));
    else std::snprintf(status, sizeof status, "%d", exit_status);
    std::string t = std::string("exited with status ") + status;
    if (!last_error_line.empty()) t += ": " + last_error_line;
    return t;
}
