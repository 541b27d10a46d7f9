// start_watched on Windows, run under wine by make windows-check. The program
// is its own stand-in emulator:
//   spawn-check.exe        runs the cases, one line each; exit status 0 when all hold
//   spawn-check.exe say    writes two lines to standard error and ends with status 3
//   spawn-check.exe stay   runs for 20 seconds, unless it is ended
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/platform/spawn.h"

namespace {

int failures = 0;

void check(bool ok, const char* what, const std::string& got) {
    std::printf("%s: %s%s\n", ok ? "ok" : "FAILED", what, ok ? "" : (" (got: " + got + ")").c_str());
    if (!ok) ++failures;
}

// Ends a started stand-in however the check ends.
struct Ender {
    StartedProgram& program;
    ~Ender() { end_started(program); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "say") == 0) {
        std::fputs("BlastEm\nUnable to open SDL audio\n", stderr);
        return 3;
    }
    if (argc == 2 && std::strcmp(argv[1], "stay") == 0) {
        Sleep(20000);
        return 0;
    }
    const std::string self = argv[0];

    ProgramStart said = start_watched(self, "say");
    Ender said_ender{said.program};
    check(said.outcome == ProgramStart::exited && said.exit_status == 3 &&
              said.last_error_line == "Unable to open SDL audio" && said.program.empty(),
          "a program that ends at once is reported with its status and last error line", said.text());
    check(said.text() == "exited with status 3: Unable to open SDL audio", "in words", said.text());

    // Without a window (a frame loop that must not wait): the end is seen by still_running.
    ProgramStart unwaited = start_watched(self, "say", 0);
    Ender unwaited_ender{unwaited.program};
    ProgramStart end = unwaited;
    for (int i = 0; i < 2000 && !end.program.empty(); ++i) {
        if (still_running(end.program, &end)) Sleep(10);
    }
    check(end.outcome == ProgramStart::exited && end.exit_status == 3 &&
              end.last_error_line == "Unable to open SDL audio" && end.program.empty(),
          "without a window, still_running tells how it ended", end.text());
    unwaited.program = StartedProgram{};  // its handles went with end's

    ProgramStart missing = start_watched(self + ".missing.exe", "x");
    Ender missing_ender{missing.program};
    check(missing.outcome == ProgramStart::not_started && !missing.why.empty(), "a missing program is not started",
          missing.text());

    ProgramStart stays = start_watched(self, "stay", 1000);
    Ender stays_ender{stays.program};
    check(stays.outcome == ProgramStart::started && !stays.program.empty(), "a program that stays is started",
          stays.text());
    check(still_running(stays.program), "and still runs", "");
    const DWORD id = stays.program.empty()
                         ? 0
                         : GetProcessId(reinterpret_cast<HANDLE>(static_cast<intptr_t>(stays.program.process)));
    end_started(stays.program);
    check(stays.program.empty() && !still_running(stays.program), "ending it frees its handle", "");
    HANDLE after = id ? OpenProcess(SYNCHRONIZE, FALSE, id) : nullptr;
    const bool gone = !after || WaitForSingleObject(after, 0) == WAIT_OBJECT_0;
    if (after) CloseHandle(after);
    check(gone, "and it has ended", "");
    return failures == 0 ? 0 : 1;
}
