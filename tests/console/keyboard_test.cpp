// Keys, traps and pauses on the virtual clock of a headless run.

#include "console/console.h"
#include "tests/console/console_fixture.h"

namespace {

using KeyboardTest = ConsoleTest;

void Handler() {}
void OtherHandler() {}

TEST_F(KeyboardTest, ExtendedKeysComeAsNulAndScanCode) {
    Start("{F2}{UP}a");
    EXPECT_EQ(PollKey(), std::string("\0\x3C", 2));
    EXPECT_EQ(WaitKey(), std::string(1, '\0'));
    EXPECT_EQ(WaitKey(), "\x48");
    EXPECT_EQ(WaitKey(), "a");
}

TEST_F(KeyboardTest, ATrappedKeyFiresAtTheNextOperationAfterTheWaitEnds) {
    Start("{F1}x");
    TrapKey(1, Handler);
    EnableKeyTrap(1);
    EXPECT_EQ(WaitKey(), "x");  // F1 did not end the wait
    try {
        Locate(1, 1);
        FAIL() << "the trap did not fire";
    } catch (const console::KeyTrapFired& trap) {
        EXPECT_EQ(trap.handler, &Handler);
    }
    Locate(1, 1);  // fired once: nothing left pending
}

TEST_F(KeyboardTest, ATrapPressedDuringALineFiresOnceTheLineIsEntered) {
    Start("ab{F3}c\n{F3}{F3}z");
    TrapKey(3, Handler);
    EnableKeyTrap(3);
    EXPECT_EQ(ReadLine(), "abc");
    EXPECT_THROW(PrintText("x"), console::KeyTrapFired);
    // Pressed twice while a key wait lasts: it fires once.
    EXPECT_EQ(WaitKey(), "z");
    EXPECT_THROW(PrintText("x"), console::KeyTrapFired);
    EXPECT_NO_THROW(PrintText("x"));
}

TEST_F(KeyboardTest, ABoundButDisabledTrapIsAnOrdinaryKey) {
    Start("{F1}");
    TrapKey(1, Handler);
    EXPECT_EQ(WaitKey(), std::string(1, '\0'));
    EXPECT_EQ(WaitKey(), "\x3B");
}

TEST_F(KeyboardTest, TheLastBindingOfAKeyWins) {
    Start("{F3}k");
    TrapKey(3, Handler);
    TrapKey(3, OtherHandler);
    EnableKeyTrap(3);
    WaitKey();
    try {
        Beep();
        FAIL() << "the trap did not fire";
    } catch (const console::KeyTrapFired& trap) {
        EXPECT_EQ(trap.handler, &OtherHandler);
    }
}

TEST_F(KeyboardTest, TrappedKeysAreOrdinaryKeysWhileACommandRuns) {
    Start("{F3}");
    TrapKey(3, Handler);
    EnableKeyTrap(3);
    ++machine().in_command;
    EXPECT_EQ(WaitKey(), std::string(1, '\0'));
    EXPECT_EQ(WaitKey(), "\x3D");
    --machine().in_command;
    EXPECT_NO_THROW(Locate(1, 1));
}

TEST_F(KeyboardTest, PauseRunsOutOnTheVirtualClock) {
    Start("{WAIT 5}a");
    double start = Now();
    Pause(1);
    EXPECT_DOUBLE_EQ(Now() - start, 1.0);
    EXPECT_EQ(PollKey(), "");
}

TEST_F(KeyboardTest, AKeyEndsAPauseAndStaysPending) {
    Start("{WAIT 0.25}q");
    Pause(1);
    EXPECT_DOUBLE_EQ(Now(), 0.25);
    EXPECT_EQ(WaitKey(), "q");
}

TEST_F(KeyboardTest, PauseOfZeroWaitsForAKeyAndLeavesIt) {
    Start("{WAIT 7}k");
    Pause(0);
    EXPECT_DOUBLE_EQ(Now(), 7.0);
    EXPECT_EQ(PollKey(), "k");
}

TEST_F(KeyboardTest, APauseWithAKeyAlreadyWaitingReturnsAtOnce) {
    Start("ab");
    EXPECT_EQ(WaitKey(), "a");
    Pause(0.5);  // presses b, which ends it at once
    double after_first = Now();
    Pause(3);
    EXPECT_DOUBLE_EQ(Now(), after_first);
    EXPECT_EQ(WaitKey(), "b");
}

TEST_F(KeyboardTest, PollsPassTimeUntilAWaitedKeyCanBePressed) {
    Start("{WAIT 2}x");
    int polls = 0;
    std::string key;
    while ((key = PollKey()).empty()) ++polls;
    EXPECT_EQ(key, "x");
    EXPECT_NEAR(Now(), 2.0, console::kFrameSeconds);
    EXPECT_GT(polls, 100);
}

TEST_F(KeyboardTest, AWaitWithNoKeyLeftEndsTheProgramWithStatus3) {
    Start("a");
    WaitKey();
    try {
        WaitKey();
        FAIL();
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.kind, console::ExitKind::ScriptEnded);
        EXPECT_EQ(ended.status, 3);
    }
    Start("");
    EXPECT_THROW(PollKey(), ProgramEnded);
    Start("");
    EXPECT_NO_THROW(Pause(2));  // a pause of n seconds simply runs out
    EXPECT_THROW(Pause(0), ProgramEnded);
}

TEST_F(KeyboardTest, ReadLineEditsWithBackspaceAndIgnoresExtendedKeys) {
    Start("abc{BKSP}{BKSP}x{LEFT}{BKSP}{BKSP}{BKSP}yñ\n");
    SetScreenMode(9);
    Locate(8, 10);
    EXPECT_EQ(ReadLine(), "yñ"_cp850);
    EXPECT_EQ(machine().screen.CellAt(8, 10).character, 'y');
    EXPECT_EQ(machine().screen.CellAt(8, 12).character, ' ');
    EXPECT_EQ(CursorRow(), 9);
    EXPECT_FALSE(machine().screen.cursor_visible);
}

TEST_F(KeyboardTest, ReadLineTakesFromItsTemplateWithF1AndF3) {
    struct Case {
        const char* keys;
        const char* expected;
    } cases[] = {
        {"{F3}\n", "dir c:\\obras"},
        {"{F1}{F1}{RIGHT}\n", "dir"},
        {"del{F3}\n", "del c:\\obras"},  // typed characters take the template's places
        {"dir c:\\obras\\sub{F3}{F1}\n", "dir c:\\obras\\sub"},  // nothing left to take
        {"{F3}{BKSP}{BKSP}{BKSP}{BKSP}{BKSP}{F1}x\n", "dir c:\\ox"},
        {"{F2}{F4}{LEFT}{F3}\n", "dir c:\\obras"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Start(c.keys);
        SetScreenMode(9);
        Locate(3, 1);
        EXPECT_EQ(ReadLine("dir c:\\obras"), c.expected);
        // What the template gave is echoed like typed text.
        EXPECT_EQ(machine().screen.CellAt(3, 1).character, uint8_t(c.expected[0]));
    }
    Start("{F3}\n");
    EXPECT_EQ(ReadLine(std::string(300, 'k')).size(), 255u);
}

TEST_F(KeyboardTest, ReadLineStopsTakingCharactersAt255) {
    Start(std::string(300, 'k') + "\n");
    EXPECT_EQ(ReadLine().size(), 255u);
}

}  // namespace

namespace {

TEST_F(KeyboardTest, CtrlCDuringACommandDropsTheLineAndLeavesTheBreakForTheCommand) {
    Start(
        "dir\x03"
        "a");
    ++machine().in_command;
    EXPECT_EQ(ReadLine(), "");
    EXPECT_TRUE(TakeBreakRequest());
    EXPECT_EQ(machine().screen.CellAt(1, 4).character, '^');
    EXPECT_EQ(WaitKey(), "a");
    --machine().in_command;
}

TEST_F(KeyboardTest, ABreakRequestEndsAKeyWaitDuringACommand) {
    Start("");
    ++machine().in_command;
    machine().RequestBreak();
    EXPECT_EQ(WaitKey(), "\x03");
    --machine().in_command;
}

}  // namespace

namespace {

// Keys at the prompt with a line editor loaded, as a DOS 6.22 user with DOSKEY knows them.
TEST_F(KeyboardTest, ThePromptLineIsEditedAndRecalledAsWithDoskey) {
    const std::vector<std::string> history = {"dir c:\\obras", "copy a.txt b.txt", "ver"};
    struct Case {
        const char* keys;
        const char* expected;
    } cases[] = {
        {"{UP}\n", "ver"},
        {"{UP}{UP}\n", "copy a.txt b.txt"},
        {"{UP}{UP}{UP}{UP}{UP}\n", "dir c:\\obras"},  // the oldest stays
        {"{UP}{UP}{DOWN}\n", "ver"},
        {"{UP}{DOWN}\n", ""},  // past the newest: an empty line again
        {"{PGUP}\n", "dir c:\\obras"},
        {"{PGUP}{PGDN}\n", "ver"},
        {"abc{ESC}de\n", "de"},
        {"{UP}{UP}{ESC}\n", ""},
        // Typing overwrites until Ins; Ins lasts for the line.
        {"abc{LEFT}{LEFT}x\n", "axc"},
        {"abc{LEFT}{LEFT}{INS}xy\n", "axybc"},
        {"abc{HOME}z\n", "zbc"},
        {"abc{HOME}{INS}z{END}d\n", "zabcd"},
        {"abc{HOME}{DEL}\n", "bc"},
        {"abc{END}{DEL}\n", "abc"},
        {"abc{LEFT}{BKSP}\n", "ac"},
        {"{HOME}{BKSP}{LEFT}{DEL}q\n", "q"},  // nothing to move over or delete
        // Right goes on into the template at the end of the line, as F1.
        {"ab{LEFT}{RIGHT}{RIGHT}\n", "abr"},
        {"{F1}{F1}{F3}\n", "ver"},
        {"{UP}{UP}{HOME}{F3}\n", "very a.txt b.txt"},  // F3 copies the template over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Start(c.keys);
        SetScreenMode(9);
        Locate(3, 5);
        EXPECT_EQ(ReadCommandLine(history), c.expected);
        // What is shown is the line entered, with nothing left over of longer lines.
        std::string shown;
        for (int column = 5; column <= 30; ++column)
            shown += char(machine().screen.CellAt(3, column).character);
        EXPECT_EQ(shown, (std::string(c.expected) + std::string(26, ' ')).substr(0, 26));
        EXPECT_EQ(CursorRow(), 4);
        EXPECT_EQ(CursorColumn(), 1);
    }
}

TEST_F(KeyboardTest, AnEditedLineThatRunsPastTheLastRowScrollsAndStaysWhole) {
    // A prompt at the bottom: the line wraps onto a new row and the screen scrolls under it;
    // editing its start afterwards still draws where the line now is.
    Start(std::string(90, 'a') + "{HOME}b{END}{LEFT}c\n");
    SetScreenMode(9);
    Locate(25, 71);
    PrintText("C:\\>");
    std::vector<std::string> history;
    std::string expected = "b" + std::string(88, 'a') + "c";
    EXPECT_EQ(ReadCommandLine(history), expected);
    const console::Screen& screen = machine().screen;
    // Three rows up: two for the line, one for the Enter after it.
    EXPECT_EQ(screen.CellAt(22, 71).character, 'C');
    EXPECT_EQ(screen.CellAt(22, 75).character, 'b');
    EXPECT_EQ(screen.CellAt(23, 80).character, 'a');
    EXPECT_EQ(screen.CellAt(24, 1).character, 'a');
    EXPECT_EQ(screen.CellAt(24, 84 - 80).character, 'c');
    EXPECT_EQ(CursorRow(), 25);
}

TEST_F(KeyboardTest, AProgramsTypedLineKeepsDosOwnKeys) {
    // Without the prompt's line editor the arrows and Esc do nothing: a form's line is typed
    // from the left as before.
    Start("ab{LEFT}{HOME}{ESC}{DEL}c\n");
    EXPECT_EQ(ReadLine(), "abc");
}

}  // namespace

namespace {

TEST_F(KeyboardTest, ACommandSeesACtrlCOfTheScriptAtItsNextSafePoint) {
    struct Case {
        const char* script;
        bool seen;
        const char* key_after;  // what a key wait gets afterwards
    } cases[] = {
        {"\x03x", true, "x"},
        {"x\x03", false, "x"},             // keys come in their order: x has to be taken first
        {"{WAIT 1}\x03x", false, "\x03"},  // its time has not come while the command works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(c.script);
        ++machine().in_command;
        EXPECT_EQ(TakeBreakRequest(), c.seen);
        EXPECT_FALSE(TakeBreakRequest());  // taken once
        EXPECT_EQ(WaitKey(), c.key_after);
        --machine().in_command;
    }
}

TEST_F(KeyboardTest, ABreakAtASafePointTakesTheKeysTypedBeforeIt) {
    // Typed ahead during the command, then Ctrl+C: what was typed went with the break, and
    // what comes after it stays.
    Start("z");
    machine().queue = {KeyPress::Character('d'), KeyPress::Character(keys::kCtrlC),
                       KeyPress::Character('v')};
    ++machine().in_command;
    EXPECT_TRUE(TakeBreakRequest());
    EXPECT_EQ(WaitKey(), "v");
    --machine().in_command;
}

}  // namespace
