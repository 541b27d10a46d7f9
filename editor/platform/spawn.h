#pragma once
// Starting another program (the play-test's emulator) beside the editor:
// directly, never through a shell, so no character of a path can run
// anything; with exactly one argument; the editor goes on at once.
#include <string>

// Starts program with argument as its one argument, detached: the editor
// keeps nothing of it and its end changes nothing here. Returns "" when it
// started, otherwise why not ("Permission denied", ...).
std::string spawn_detached(const std::string& program, const std::string& argument);

// A program started by start_watched that may still run: the system's
// handles for it, held by whoever started it until end_started (or until the
// program is seen to have ended). A default record holds nothing.
struct StartedProgram {
    // POSIX: the process id of the small process that watches the program
    // (its parent). Windows: the program's process handle. -1: nothing.
    long long process = -1;
    // POSIX: the pipe the watcher says the program's end on, and the socket
    // it takes the order to end the program from. Windows: report is our
    // handle to the program's standard error file; control is unused.
    long long report = -1;
    long long control = -1;

    bool empty() const { return process == -1; }
};

// How long start_watched waits to see whether the program stays: one that
// ends within this time did not really start (an emulator that cannot open
// its sound or window ends at once).
constexpr int early_exit_window_ms = 2000;

struct ProgramStart {
    enum Outcome {
        started,      // still running at the end of the window: program holds it
        not_started,  // the system could not start it (why says why)
        exited,       // it ended within the window
    };
    Outcome outcome = not_started;
    std::string why;  // not_started: the system's reason, "No such file or directory"
    // exited: its exit status, or on POSIX the signal that ended it (then
    // exit_status is 0), and the last line it wrote to standard error
    // (without the line end; "" when it wrote none).
    int exit_status = 0;
    int signal = 0;
    std::string last_error_line;
    StartedProgram program;  // started: for still_running and end_started

    // In plain words for standard error and the message line:
    // "exited with status 1: Unable to open SDL audio",
    // "was ended by signal 11 (Segmentation fault)", "" when started.
    std::string text() const;
};

// Starts program with argument as its one argument (no shell, no search) and
// waits up to window_ms for it to end. Everything the program writes to
// standard error reaches the editor's standard error (on POSIX, for as long
// as it runs), and its last line is kept for the report. On POSIX the program
// gets a session of its own, so the terminal's signals do not reach it.
// When the editor ends without end_started, the program runs on.
ProgramStart start_watched(const std::string& program, const std::string& argument,
                           int window_ms = early_exit_window_ms);

// Whether a started program still runs. Once it has ended, its handles are
// freed, p is empty and, when ended is given, *ended says how it ended as
// start_watched would have (outcome exited with the status and last error
// line, or not_started when it never could start). So a caller that must not
// wait (a frame loop) can start with a window of 0 and ask here each frame.
bool still_running(StartedProgram& p, ProgramStart* ended = nullptr);

// Ends a started program if it still runs (asked politely first; after a
// grace of two seconds it is killed), waits until it has ended, frees the
// handles and leaves p empty. Nothing happens to an empty record: only a
// program this process started is ever ended.
void end_started(StartedProgram& p);

// The command line Windows gives a program for these arguments: each quoted
// so that the C runtime's splitting gives them back whole, whatever spaces,
// quotes and backslashes they hold.
std::string windows_command_line(const std::string& program, const std::string& argument);
