// Moving about the shell module: the module menu, refused keys, F3, the full shell and the way
// back to the main menu.

#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using namespace shell_testing;

bool ShowsAnyText(const RunResult& run, const std::string& text) {
    for (const Snapshot& snapshot : ShellSnapshots(run))
        for (const std::string& row : snapshot.text)
            if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST(ShellNavigation, RefusedKeysGetTheNoticeAndTheMenuKeepsWaiting) {
    // The module menu takes 1 to 5 and Escape; each submenu only its option digits.
    const char* cases[] = {"\n",     "x",  "6",  "{F3}",   "{UP}",  // module menu, F3 still off
                           "1{ESC}", "17", "1a", "2{ESC}", "25",   "20",  // submenus
                           "3{ESC}", "34", "30", "4{ESC}", "43",   "4\n"};
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(std::string(keys) + "{WAIT 2}");
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.EventsNamed("BEEP").size(), 1u);
        EXPECT_TRUE(OperationCommands(run).empty());
        std::vector<Snapshot> shots = ShellSnapshots(run);
        ASSERT_GE(shots.size(), 2u);
        const Snapshot& notice = shots[shots.size() - 2];
        const Snapshot& after = shots.back();
        EXPECT_TRUE(ShowsNotice(notice));
        EXPECT_EQ(notice.ForegroundAt(23, 33), 'd');
        EXPECT_EQ(after.TextAt(23, 33, 16), std::string(16, ' '));
        // The screen is not redrawn: only the notice came and went.
        for (size_t row = 0; row < 25; ++row) {
            if (row == 22) continue;
            EXPECT_EQ(notice.text[row], after.text[row]) << row + 1;
        }
    }
}

TEST(ShellNavigation, F3DuringAFirstQuestionLeadsToTheModuleMenuWithoutRunningAnything) {
    const char* cases[] = {"11{F3}\n", "12viejo{F3}\n", "41{F3}9\n", "33{F3}a:\n", "23{F3}\n"};
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(keys);
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_TRUE(OperationCommands(run).empty());
        // The second question is never asked.
        EXPECT_FALSE(ShowsAnyText(run, "Introduzca NOMBRE NUEVO"));
        EXPECT_FALSE(ShowsAnyText(run, "Introduzca RUTA y NOMBRE del archivo DESTINO"));
        EXPECT_FALSE(ShowsAnyText(run, "MINUTOS"));
        EXPECT_FALSE(ShowsAnyText(run, "NUEVA ETIQUETA"));
        EXPECT_TRUE(ShowsModuleMenu(run.LastSnapshot()));
        EXPECT_EQ(InstallFileReads(run), 2);  // at start and again on the way back
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
        EXPECT_EQ(run.EventsNamed("MODE").size(), 1u);  // the mode is not set again
    }
}

TEST(ShellNavigation, AfterAnF3ActionTheTrapStaysOnInTheModuleMenu) {
    // Nothing switches the trap off: F3 there enters the module menu once more, and the key
    // that ended the wait is dropped.
    RunResult again = RunShell("11{F3}\n{F3}x");
    EXPECT_TRUE(ShowsModuleMenu(again.LastSnapshot()));
    EXPECT_EQ(InstallFileReads(again), 3);
    EXPECT_TRUE(again.EventsNamed("BEEP").empty());

    RunResult leave = RunShell("11{F3}\n{ESC}");
    ASSERT_EQ(leave.EventsNamed("CHAIN").size(), 1u);
    EXPECT_EQ(leave.EventsNamed("CHAIN")[0].args, "C:\\CAMPO\\datos\\etapa\\etapa-1.exe");
}

TEST(ShellNavigation, F3AtTheDisplayChoiceTakesEffectWithTheNextKey) {
    RunResult run = RunShell("21c:\\\n{F3}n");
    EXPECT_TRUE(OperationCommands(run).empty());
    EXPECT_TRUE(ShowsModuleMenu(run.LastSnapshot()));
}

TEST(ShellNavigation, F3OnTheCommandScreenLeadsToTheModuleMenuInsteadOfTheSubmenu) {
    const char* cases[] = {"22nuevo\n{F3}x", "22nuevo\n{F3}{DOWN}", "22nuevo\n{F3}1"};
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(keys);
        EXPECT_EQ(OperationCommands(run), std::vector<std::string>{"md nuevo"});
        EXPECT_TRUE(ShowsModuleMenu(run.LastSnapshot()));
        // The key that ended the wait is dropped, whole.
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
        EXPECT_EQ(InstallFileReads(run), 2);
    }
}

TEST(ShellNavigation, TheFullShellReturnsToTheModuleMenuAtOnce) {
    RunResult run = RunShell("5exit\n");
    EXPECT_EQ(run.exit_status, 3);
    std::vector<std::string> runs;
    for (const Event& event : run.EventsNamed("RUN")) runs.push_back(event.args);
    const std::vector<std::string> expected = {"attrib -h c:\\campo.ini", "attrib +h c:\\campo.ini",
                                               "", "attrib -h c:\\campo.ini",
                                               "attrib +h c:\\campo.ini"};
    EXPECT_EQ(runs, expected);
    std::vector<Snapshot> shots = ShellSnapshots(run);
    ASSERT_EQ(shots.size(), 3u);  // module menu, the interpreter's prompt, module menu
    EXPECT_EQ(TrimRight(shots[1].text[0]), "Shell de MS-DOS de CampoMAX 1.0.");
    EXPECT_EQ(TrimRight(shots[1].text[2]), "Teclee EXIT cuando desee volver a CampoMAX 1.0.");
    EXPECT_EQ(shots[1].foreground[2].substr(0, 47),
              std::string(34, 'c') + std::string(12, 'e') + "c");
    EXPECT_TRUE(ShowsModuleMenu(shots[2]));
    // The screen mode is set once, at start.
    EXPECT_EQ(run.EventsNamed("MODE").size(), 1u);
}

TEST(ShellNavigation, EscapeInTheModuleMenuStartsTheMainMenuProgram) {
    RunResult run = RunShell("{ESC}");
    ASSERT_EQ(run.EventsNamed("CHAIN").size(), 1u);
    EXPECT_EQ(run.EventsNamed("CHAIN")[0].args, "C:\\CAMPO\\datos\\etapa\\etapa-1.exe");
    // The main menu program starts afresh, with its title screen.
    ASSERT_EQ(run.EventsNamed("START").size(), 2u);
    EXPECT_EQ(run.EventsNamed("START")[1].program, "etapa-1");
    EXPECT_EQ(run.LastSnapshot().TextAt(9, 35, 13), "CampoMAX  1.0");
}

TEST(ShellNavigation, FromTheMainMenuIntoTheShellAndBack) {
    testing_support::RunOptions options;
    options.program = "etapa-1";
    options.key_script = "x0{ESC}";
    RunResult run = testing_support::RunHeadless(options);
    std::vector<std::string> chains;
    for (const Event& event : run.EventsNamed("CHAIN"))
        chains.push_back(event.program + " " + event.args);
    const std::vector<std::string> expected = {"etapa-1 C:\\CAMPO\\datos\\etapa\\etapa0.exe",
                                               "etapa0 C:\\CAMPO\\datos\\etapa\\etapa-1.exe"};
    EXPECT_EQ(chains, expected);
    EXPECT_EQ(run.LastSnapshot().TextAt(9, 35, 13), "CampoMAX  1.0");
}

TEST(ShellNavigation, SubmenusListTheirOptionsAndTheChoiceLineTwoRowsBelow) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"1", 6, "6.- Editar un archivo ASCII."},
        {"2", 4, "4.- Eliminar un directorio."},
        {"3", 3, "3.- Cambiar la etiqueta de volumen actual de un disco."},
        {"4", 2, "2.- Cambiar la fecha actual."},
    };
    for (const auto& [keys, options, last_option] : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(keys);
        const Snapshot& shot = run.LastSnapshot();
        EXPECT_EQ(TrimRight(shot.TextAt(5 + options, 10, 60)), last_option);
        EXPECT_EQ(TrimRight(shot.TextAt(7 + options, 10, 60)), "Elija una OPCIÓN numérica...");
        EXPECT_EQ(shot.TextAt(23, 4, 15), "<F3+Enter> Menú");
        EXPECT_EQ(shot.ForegroundAt(23, 4), 'c');
    }
}

TEST(ShellNavigation, LettersOtherThanTheOfferedOnesArePassedOverSilently) {
    const std::pair<const char*, const char*> cases[] = {
        {"21x\n1{ESC}\nzq{F2}{DOWN}{PGUP}p", "dir x/p"},  // PgUp's scan code is "I", Down's "P"
        {"31a:\n{ESC}5\nxa{PGUP}{F7}I", "format a:/u"},   // F7's scan code is "A"
        {"31a:\n{DOWN}{PGUP}n", "format a:"},
    };
    for (const auto& [keys, command] : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(keys);
        EXPECT_EQ(OperationCommands(run), std::vector<std::string>{command});
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
        // Nothing on the screen changed while the ignored keys came: one snapshot of the
        // choice, taken when its wait began.
        int choice_snapshots = 0;
        for (const Snapshot& shot : ShellSnapshots(run))
            choice_snapshots += shot.TextAt(11, 10, 3) == "N.-" && !ShowsNotice(shot);
        EXPECT_EQ(choice_snapshots, 1);
    }
}

}  // namespace
