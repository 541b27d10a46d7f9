/*
 * Feeds the run schedule invented clock values, so no real time passes. A test sets next_run or
 * takes it as it stands, reports runs through quiet_after_run, then reads the new next_run,
 * quiet_idle and the wake-up time from quiet_wake. The state carried between these calls is the
 * QuietSchedule itself.
 */
#include "editor/core/base/quiet_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t MS = 1000 * 1000;

// Runs on time (each at its next_run) with nothing happening, and returns
// the periods between them.
std::vector<int64_t> quiet_periods(QuietSchedule& s, int runs) {
    std::vector<int64_t> periods;
    for (int i = 0; i < runs; ++i) {
        const int64_t at = s.next_run;
        quiet_after_run(s, at, false, false);
        periods.push_back(s.next_run - at);
    }
    return periods;
}

TEST(QuietSchedule, TenMillisecondsInUseThirtyAfterHalfASecondQuiet) {
    QuietSchedule s;
    s.next_run = 1000 * MS;
    const std::vector<int64_t> periods = quiet_periods(s, 60);
    // The 50th quiet run in a row completes 50 x 10 ms = 500 ms and already sets the long period,
    // hence the change at index 49.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(periods[size_t(i)], 10 * MS) << "run " << i;
    for (int i = 49; i < 60; ++i) EXPECT_EQ(periods[size_t(i)], 30 * MS) << "run " << i;
    EXPECT_TRUE(quiet_idle(s));
}

TEST(QuietSchedule, InputOrAShownFrameBringsTheQuickScheduleBack) {
    for (bool input : {true, false}) {
        SCOPED_TRACE(input ? "input" : "a shown frame");
        QuietSchedule s;
        quiet_periods(s, 60);
        const int64_t at = s.next_run;
        quiet_after_run(s, at, input, !input);
        EXPECT_FALSE(quiet_idle(s));
        EXPECT_EQ(s.next_run - at, 10 * MS);
        EXPECT_EQ(quiet_periods(s, 50).back(), 30 * MS) << "idle again after half a second of quiet";
    }
}

TEST(QuietSchedule, TimersWakeTheThreadOnlyWhileInUse) {
    QuietSchedule s;
    s.next_run = 100 * MS;
    EXPECT_EQ(quiet_wake(s, 95 * MS), 95 * MS);
    EXPECT_EQ(quiet_wake(s, 105 * MS), 100 * MS) << "a timer due after the run waits for it";
    quiet_periods(s, 50);
    ASSERT_TRUE(quiet_idle(s));
    EXPECT_EQ(quiet_wake(s, s.next_run - 5 * MS), s.next_run) << "idle: the timers are served with the run";
}

TEST(QuietSchedule, ALateWakeUpStartsTheScheduleAnew) {
    QuietSchedule s;
    s.next_run = 100 * MS;
    // The run comes 150 ms late; the next one is counted from the actual time, 250 + 10, not from
    // the planned 100.
    quiet_after_run(s, 250 * MS, false, false);
    EXPECT_EQ(s.next_run, 260 * MS) << "no catching up on the runs missed";
}

}  // namespace
