#pragma once
// The schedule of the shell's quiet background thread
// (editor/allegro/quiet_background.h): a run of Allegro's background
// functions every 10 ms while the editor is in use, with the timers served
// on their own schedule in between; after half a second without input or a
// shown frame, one run every 30 ms that serves the timers too. Kept apart
// from the thread so that the schedule can be tested without a display.
#include <cstdint>

constexpr int64_t QUIET_PERIOD_NS = 10 * 1000 * 1000;       // the 10 ms of Allegro's own manager
constexpr int64_t QUIET_IDLE_PERIOD_NS = 30 * 1000 * 1000;  // once nothing has happened for a while
constexpr int QUIET_RUNS_BEFORE_IDLE = 50;                  // half a second

struct QuietSchedule {
    int64_t next_run = 0;  // when the background functions run next
    int quiet_runs = 0;    // runs in a row that saw no input and no shown frame
};

inline bool quiet_idle(const QuietSchedule& s) { return s.quiet_runs >= QUIET_RUNS_BEFORE_IDLE; }

// When the thread wakes next: the next run, or a timer due before it while
// the editor is in use (when idle the timers wait for the run).
inline int64_t quiet_wake(const QuietSchedule& s, int64_t timer_due) {
    return !quiet_idle(s) && timer_due < s.next_run ? timer_due : s.next_run;
}

// After a run at `now`: input or a shown frame keeps the quick schedule.
// A late wake-up (a loaded machine) starts the schedule anew instead of
// running the functions several times in a row.
inline void quiet_after_run(QuietSchedule& s, int64_t now, bool input_changed, bool frame_shown) {
    s.quiet_runs = input_changed || frame_shown ? 0 : s.quiet_runs + 1;
    s.next_run += quiet_idle(s) ? QUIET_IDLE_PERIOD_NS : QUIET_PERIOD_NS;
    if (s.next_run < now) s.next_run = now + QUIET_PERIOD_NS;
}
