// The title screen and the help screen of etapa-1, and the F1 trap that leads to the help.

#include <gtest/gtest.h>

#include "tests/menu/menu_run.h"

namespace {

using namespace menu_testing;

// The menu as it first appears, to compare later menus with.
const std::vector<std::string>& FirstMenuText() {
    static const std::vector<std::string> text = [] {
        std::vector<Snapshot> shots = MenuSnapshots(RunMainMenu("x"));
        return shots.size() == 2 ? shots[1].text : std::vector<std::string>{};
    }();
    return text;
}

TEST(TitleScreen, EveryKeyButEscapeGoesOnToTheMenu) {
    // F1 too: its trap is still off on the first title screen.
    const char* keys[] = {"\n", "{SPACE}", "q", "7", "{RIGHT}", "{F5}", "{F1}", "{PGUP}"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        RunResult run = RunMainMenu(key);
        EXPECT_EQ(run.exit_status, 3);
        std::vector<Snapshot> shots = MenuSnapshots(run);
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_TRUE(ShowsTitle(shots[0]));
        EXPECT_TRUE(shots[1].text == FirstMenuText());
        // Nothing of the key is left over for the menu to refuse.
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
    }
}

TEST(TitleScreen, EscapeAtStartEndsTheSuiteWithoutReadingTheInstallationFile) {
    RunResult run = RunMainMenu("{ESC}");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.EventsNamed("RUN").empty());
    EXPECT_TRUE(IsBlank(run.LastSnapshot()));
}

TEST(HelpScreen, F1InTheMenuShowsItAndAnyKeyBringsBackTheMenuOnAClearedScreen) {
    const char* closing_keys[] = {"y", "{ESC}", "\n", "{DOWN}"};
    for (const char* closing : closing_keys) {
        SCOPED_TRACE(closing);
        RunResult run = RunMainMenu(std::string("x{F1}") + closing);
        EXPECT_EQ(run.exit_status, 3);
        std::vector<Snapshot> shots = MenuSnapshots(run);
        // The menu is seen while F1 waits for the next boundary, then the help, then the menu.
        ASSERT_EQ(shots.size(), 4u);
        EXPECT_TRUE(ShowsHelp(shots[2]));
        // ESC on the help screen leads to the menu, not to the title screen.
        EXPECT_TRUE(shots[3].text == FirstMenuText());
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
    }
}

TEST(HelpScreen, PressingF1AgainAndAgainLeavesNothingBehind) {
    // F1 on the help screen doesn't end its wait; the key that does shows the help once more,
    // however many F1 came before it.
    RunResult run = RunMainMenu("x{F1}{F1}{F1}{F1}y{F1}z{F1}{F1}wv");
    EXPECT_EQ(run.exit_status, 3);
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_TRUE(shots.back().text == FirstMenuText());
    int help_screens = 0;
    for (const Snapshot& shot : shots) help_screens += ShowsHelp(shot);
    EXPECT_EQ(help_screens, 4);  // after the F1 in the menu and after y, z and w
    EXPECT_TRUE(run.EventsNamed("BEEP").empty());
}

TEST(HelpScreen, F1OnTheTitleScreenReachedByEscapeShowsTheHelpInsteadOfTheMenu) {
    RunResult run = RunMainMenu("x{ESC}{F1}y");
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(ShowsTitle(shots[1]));
    EXPECT_TRUE(ShowsHelp(shots[2]));
    EXPECT_EQ(run.exit_status, 3);
}

TEST(HelpScreen, F1DuringTheNoticeDropsItForTheHelp) {
    RunResult run = RunMainMenu("x9{F1}");
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(ShowsNotice(shots[1]));
    EXPECT_TRUE(ShowsHelp(shots[2]));
    EXPECT_TRUE(run.EventsNamed("RUN").empty());
}

}  // namespace
