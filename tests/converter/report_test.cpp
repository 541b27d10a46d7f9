// The one presenter of the actions' reports: a single run prints a report as
// it stands, -all prints it under a file's line without progress or pauses.
#include "converter/report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/converter/captured_console.h"

namespace {

// A report with every kind of line: progress, a finding over two lines, an
// error, a pause and a finding that starts with a blank line.
ActionReport sample_report() {
    ActionReport r;
    r.progress("\nWriting map as \"%s\"...\n\n", "map05.zvm");
    r.print("map 0x%02X: first line\nsecond line\n", 5);
    r.error("the data at 0x%X does not fit", 0x10);
    r.pause();
    r.print("\nFound block-type 0x%02X at 0x%06X\n", 0x1F, 0x123);
    r.progress("  RATIO:                  %3.01f %c\n", 25.0, '%');
    return r;
}

}  // namespace

TEST(Report, ASingleRunPrintsItAsItStands) {
    CapturedRun cr;
    present(cr.run.con, sample_report());
    EXPECT_EQ(cr.output(),
              "\nWriting map as \"map05.zvm\"...\n\n"
              "map 0x05: first line\nsecond line\n"
              "ERROR: the data at 0x10 does not fit\n"
              "Press any key to continue . . . \n"
              "\nFound block-type 0x1F at 0x000123\n"
              "  RATIO:                  25.0 %\n");
    EXPECT_EQ(cr.run.con.errors, 1);
}

TEST(Report, AllShowsItIndentedWithoutProgressOrPauses) {
    CapturedRun cr;
    cr.run.con.errors = 2;
    present_indented(cr.run.con, sample_report());
    EXPECT_EQ(cr.output(),
              "  map 0x05: first line\n"
              "  second line\n"
              "  ERROR: the data at 0x10 does not fit\n"
              "  Found block-type 0x1F at 0x000123\n");
    EXPECT_EQ(cr.run.con.errors, 3);

    CapturedRun quiet;
    ActionReport progress_only;
    progress_only.progress("\nWriting theme as \"%s\"...\n\n", "theme1.zvt");
    progress_only.pause();
    present_indented(quiet.run.con, progress_only);
    EXPECT_EQ(quiet.output(), "");
    EXPECT_EQ(quiet.run.con.errors, 0);
}
