// The main menu of etapa-1 run whole, headless: which keys it takes, what it starts and when it
// reads the installation file.

#include <gtest/gtest.h>

#include "tests/menu/menu_run.h"

namespace {

using namespace menu_testing;

struct RefusedKey {
    const char* script;  // the key as the key script writes it
    const char* name;
};

TEST(MainMenu, RefusedKeysGetTheNoticeWhichIsErasedAfterOneSecond) {
    const RefusedKey cases[] = {{"9", "9"},           {"a", "letter"},   {"\n", "Enter"},
                                {"{SPACE}", "Space"}, {"{UP}", "arrow"}, {"{F2}", "F2"}};
    for (const RefusedKey& refused : cases) {
        SCOPED_TRACE(refused.name);
        RunResult run = RunMainMenu(std::string("x") + refused.script + "{WAIT 2}");
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.EventsNamed("BEEP").size(), 1u);
        EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
        // A refused key is not followed by a read of the installation file.
        EXPECT_TRUE(run.EventsNamed("RUN").empty());
        std::vector<Snapshot> shots = MenuSnapshots(run);
        ASSERT_EQ(shots.size(), 3u);  // title, notice, menu again
        const Snapshot& notice = shots[1];
        EXPECT_TRUE(ShowsMenu(notice));
        EXPECT_TRUE(ShowsNotice(notice));
        for (int column = 33; column < 49; ++column)
            EXPECT_EQ(notice.ForegroundAt(23, column), 'd');
        const Snapshot& after = shots[2];
        EXPECT_TRUE(ShowsMenu(after));
        EXPECT_EQ(after.TextAt(23, 33, 16), std::string(16, ' '));
        // The menu is drawn again over itself: apart from the notice, nothing changed.
        Snapshot without_notice = notice;
        without_notice.text[22] = after.text[22];
        without_notice.foreground[22] = after.foreground[22];
        EXPECT_TRUE(without_notice.text == after.text);
        EXPECT_TRUE(without_notice.foreground == after.foreground);
    }
}

TEST(MainMenu, TheNoticeLastsOneSecondOfVirtualTime) {
    // A key that comes within the second cuts the pause short: the menu is not seen without
    // the notice before the key is taken. One that comes later finds the notice gone.
    const std::pair<const char*, size_t> cases[] = {{"x9{WAIT 0.9}{ESC}", 3},
                                                    {"x9{WAIT 1.1}{ESC}", 4}};
    for (const auto& [keys, snapshots] : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunMainMenu(keys);
        std::vector<Snapshot> shots = MenuSnapshots(run);
        ASSERT_EQ(shots.size(), snapshots);
        EXPECT_TRUE(ShowsNotice(shots[1]));
        EXPECT_TRUE(ShowsTitle(shots.back()));  // ESC went back to the title screen
    }
}

TEST(MainMenu, AKeyDuringTheNoticeIsTheNextMenuKey) {
    RunResult run = RunMainMenu("x90");
    EXPECT_EQ(run.EventsNamed("BEEP").size(), 1u);
    EXPECT_EQ(ChainPaths(run), std::vector<std::string>{"C:\\CAMPO\\datos\\etapa\\etapa0.exe"});
}

TEST(MainMenu, EscapeTwiceEndsTheSuiteOnAClearedScreen) {
    RunResult run = RunMainMenu("x{ESC}{ESC}");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
    // ESC is an accepted key: the installation file is read before it is carried out.
    ASSERT_EQ(run.EventsNamed("RUN").size(), 2u);
    EXPECT_EQ(run.EventsNamed("RUN")[0].args, "attrib -h c:\\campo.ini");
    EXPECT_EQ(run.EventsNamed("RUN")[1].args, "attrib +h c:\\campo.ini");
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_TRUE(ShowsTitle(shots[shots.size() - 2]));
    EXPECT_TRUE(IsBlank(shots.back()));
}

TEST(MainMenu, AnyOtherKeyOnTheSecondTitleScreenBringsTheMenuBackOnAClearedScreen) {
    RunResult run = RunMainMenu("x{ESC}{DOWN}");
    EXPECT_EQ(run.exit_status, 3);
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(ShowsMenu(shots[2]));
    std::vector<Snapshot> first_menu = MenuSnapshots(RunMainMenu("x"));
    ASSERT_EQ(first_menu.size(), 2u);
    EXPECT_TRUE(shots[2].text == first_menu[1].text);
    // The arrow's scan code is not left behind to be refused by the menu.
    EXPECT_TRUE(run.EventsNamed("BEEP").empty());
}

TEST(MainMenu, EachDigitChainsToItsModuleProgram) {
    const std::pair<char, const char*> cases[] = {
        {'1', "etapa1.exe"}, {'2', "etapa2.exe"}, {'3', "etapa3.exe"},
        {'4', "etapa4.exe"}, {'5', "etapa5.exe"}, {'6', "etapa6.exe"},
        {'7', "etapa7.exe"}, {'8', "etapa8.exe"}, {'0', "etapa0.exe"},
    };
    for (const auto& [digit, file] : cases) {
        SCOPED_TRACE(digit);
        fs::path drive_c = testing_support::CopyReadyDriveC();
        std::string upper = file;
        for (char& c : upper) c = char(std::toupper(c));
        if (digit != '0') PlaceProgramFile(drive_c, fs::path("CAMPO/DATOS/ETAPA") / upper);
        RunResult run = RunMainMenu(std::string("x") + digit, drive_c);
        EXPECT_EQ(ChainPaths(run),
                  std::vector<std::string>{std::string("C:\\CAMPO\\datos\\etapa\\") + file});
        // The installation file was read after the key, before the start.
        EXPECT_EQ(run.EventsNamed("RUN").at(1).args, "attrib +h c:\\campo.ini");
        // The chained program runs next and reads on from the same key script.
        EXPECT_EQ(run.EventsNamed("START").size(), 2u);
    }
}

TEST(MainMenu, AMissingModuleProgramEndsWithTheErrorReportNamingItsPath) {
    RunResult run = RunMainMenu("x7");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
    ASSERT_EQ(run.EventsNamed("ERROR").size(), 1u);
    EXPECT_NE(run.EventsNamed("ERROR")[0].args.find("C:\\CAMPO\\datos\\etapa\\etapa7.exe"),
              std::string::npos);
}

TEST(MainMenu, EachStartUsesTheInstallationFileAsItIsThen) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    PlaceProgramFile(drive_c, "OTRA/DATOS/ETAPA/ETAPA0.EXE");
    RunResult first = RunMainMenu("x0", drive_c);
    EXPECT_EQ(ChainPaths(first), std::vector<std::string>{"C:\\CAMPO\\datos\\etapa\\etapa0.exe"});

    WriteInstallFile(drive_c, "C:\\OTRA\\\r\n");
    RunResult second = RunMainMenu("x0", drive_c);
    ASSERT_FALSE(ChainPaths(second).empty());
    EXPECT_EQ(ChainPaths(second)[0], "C:\\OTRA\\datos\\etapa\\etapa0.exe");
}

TEST(MainMenu, ADirectoryWithoutItsFinalBackslashRunsIntoTheProgramPath) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    WriteInstallFile(drive_c, "C:\\CA\r\n");
    PlaceProgramFile(drive_c, "CADATOS/ETAPA/ETAPA0.EXE");
    RunResult run = RunMainMenu("x0", drive_c);
    ASSERT_FALSE(ChainPaths(run).empty());
    EXPECT_EQ(ChainPaths(run)[0], "C:\\CAdatos\\etapa\\etapa0.exe");
}

TEST(MainMenu, TheWholeRoadFromTitleThroughHelpToTheShellModule) {
    RunResult run = RunMainMenu("{ENTER}9{WAIT 2}{F1}x0");
    std::vector<Snapshot> shots = MenuSnapshots(run);
    ASSERT_EQ(shots.size(), 5u);  // the last one as the program ends by starting the shell
    EXPECT_TRUE(ShowsTitle(shots[0]));
    EXPECT_TRUE(ShowsNotice(shots[1]));
    EXPECT_TRUE(ShowsMenu(shots[2]) && !ShowsNotice(shots[2]));
    EXPECT_TRUE(ShowsHelp(shots[3]));
    EXPECT_TRUE(ShowsMenu(shots[4]));
    EXPECT_EQ(run.EventsNamed("BEEP").size(), 1u);
    EXPECT_EQ(ChainPaths(run), std::vector<std::string>{"C:\\CAMPO\\datos\\etapa\\etapa0.exe"});
}

}  // namespace
