// The window title while the help screen is shown: which page, how to turn
// pages and how to close it; the map's own title otherwise.
#include <gtest/gtest.h>

#include "editor/core/draw/quit_box.h"
#include "editor/core/model/parts.h"

namespace {

TEST(HelpTitle, SaysThePageAndTheKeysWhileHelpIsShown) {
    const struct {
        uint8_t shown, page;
        const char* title;
    } cases[] = {
        {1, 1, "Tessrin - HELP PAGE 1 OF 2 - PAGE DOWN AND PAGE UP TURN PAGES, SPACE CLOSES HELP"},
        {1, 2, "Tessrin - HELP PAGE 2 OF 2 - PAGE DOWN AND PAGE UP TURN PAGES, SPACE CLOSES HELP"},
        {0, 1, ""},
        {0, 2, ""},
    };
    for (const auto& c : cases) {
        View view;
        view.help_shown = c.shown;
        view.help_page = c.page;
        EXPECT_EQ(help_window_title(view), c.title) << int(c.shown) << " " << int(c.page);
    }
}

}  // namespace
