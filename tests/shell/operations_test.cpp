// Every operation of the shell module, reached from its menu headless: the keys and answers
// typed, the echo line on the command screen and the command line handed to the interpreter.

#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using namespace shell_testing;

struct OperationCase {
    const char* keys;  // module menu key, submenu key, answers (and a letter choice)
    const char* echo;  // UTF-8
    const char* command;
};

const OperationCase kOperations[] = {
    // Files.
    {"11a.txt\nb.txt\n", "Copiando de A.TXT a B.TXT...", "copy a.txt b.txt"},
    {"12viejo.txt\nnuevo.txt\n", "Cambiando nombre de VIEJO.TXT a NUEVO.TXT...",
     "rename viejo.txt nuevo.txt"},
    {"13c:\\a.txt\nc:\\obras\n", "Moviendo C:\\A.TXT a C:\\OBRAS...", "move c:\\a.txt c:\\obras"},
    {"14c:\\basura.txt\n", "Eliminando C:\\BASURA.TXT...", "del c:\\basura.txt"},
    {"15x.txt\nc:\n", "Buscando X.TXT en C:...", "dir c:x.txt/s|more"},
    // Directories: the display choice takes small letters too.
    {"21c:\\obras\nn", "Mostrando el directorio C:\\OBRAS...", "dir c:\\obras"},
    {"21c:\\obras\na", "Mostrando el directorio C:\\OBRAS...", "dir c:\\obras/w"},
    {"21c:\\obras\nP", "Mostrando el directorio C:\\OBRAS...", "dir c:\\obras/p"},
    {"22nuevo\n", "Creando el directorio NUEVO...", "md nuevo"},
    // A directory is renamed in the folder that holds it.
    {"23C:\\OBRAS\\VIEJO\nNUEVO\n", "Cambiando nombre de C:\\OBRAS\\VIEJO a NUEVO...",
     "move C:\\OBRAS\\VIEJO C:\\OBRAS\\NUEVO"},
    {"23OBRAS\\VIEJO\nNUEVO\n", "Cambiando nombre de OBRAS\\VIEJO a NUEVO...",
     "move OBRAS\\VIEJO OBRAS\\NUEVO"},
    {"23c:\\obras\\2024\\viejo\nnuevo\n", "Cambiando nombre de C:\\OBRAS\\2024\\VIEJO a NUEVO...",
     "move c:\\obras\\2024\\viejo c:\\obras\\2024\\nuevo"},
    {"23C:\\VIEJO\nNUEVO\n", "Cambiando nombre de C:\\VIEJO a NUEVO...",
     "move C:\\VIEJO C:\\NUEVO"},
    {"23\\VIEJO\nNUEVO\n", "Cambiando nombre de \\VIEJO a NUEVO...", "move \\VIEJO \\NUEVO"},
    {"23VIEJO\nNUEVO\n", "Cambiando nombre de VIEJO a NUEVO...", "move VIEJO NUEVO"},
    {"23C:VIEJO\nNUEVO\n", "Cambiando nombre de C:VIEJO a NUEVO...", "move C:VIEJO C:NUEVO"},
    {"23C:\\OBRAS\\VIEJO\\\nNUEVO\n", "Cambiando nombre de C:\\OBRAS\\VIEJO\\ a NUEVO...",
     "move C:\\OBRAS\\VIEJO\\ C:\\OBRAS\\NUEVO"},
    {"24c:\\viejo\n", "Eliminando C:\\VIEJO...", "deltree c:\\viejo"},
    // Disks.
    {"31a:\nN", "Formateando el disco en A:...", "format a:"},
    {"31a:\ni", "Formateando el disco en A:...", "format a:/u"},
    {"32a:\n", "Copiando disco en A:...", "diskcopy a: a:"},
    {"33a:\nobra1\n", "Cambiando etiqueta de volumen en A: por OBRA1...", "label a: obra1"},
    // Clock and date: answers are never made numbers.
    {"419\n5\n0\n", "Cambiando la hora a 9 horas, 5 minutos y 0 segundos...", "time 9:5:0"},
    {"4225\n12\n99\n", "Cambiando la fecha a 25 del 12 de 99...", "date 25-12-99"},
    {"4225\ndiciembre\n1999\n", "Cambiando la fecha a 25 del DICIEMBRE de 1999...",
     "date 25-diciembre-1999"},
    // Empty answers keep the blanks around them.
    {"11\n\n", "Copiando de  a ...", "copy  "},
    {"23\nNUEVO\n", "Cambiando nombre de  a NUEVO...", "move  NUEVO"},
    {"21\nn", "Mostrando el directorio ...", "dir "},
    {"21\np", "Mostrando el directorio ...", "dir /p"},
    {"22\n", "Creando el directorio ...", "md "},
    {"33a:\n\n", "Cambiando etiqueta de volumen en A: por ...", "label a: "},
    {"41\n\n\n", "Cambiando la hora a  horas,  minutos y  segundos...", "time ::"},
    {"42\n\n\n", "Cambiando la fecha a  del  de ...", "date --"},
};

TEST(ShellOperations, EachBuildsItsEchoLineAndCommandLine) {
    for (const OperationCase& operation : kOperations) {
        SCOPED_TRACE(operation.keys);
        RunResult run = RunShell(operation.keys);
        EXPECT_EQ(OperationCommands(run), std::vector<std::string>{operation.command});
        const Snapshot* screen = CommandScreen(run);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(TrimRight(screen->text[0]), "Shell de MS-DOS de CampoMAX 1.0.");
        EXPECT_EQ(TrimRight(screen->text[1]), "");
        EXPECT_EQ(TrimRight(screen->text[2]), operation.echo);
        EXPECT_EQ(TrimRight(screen->text[3]), "");
        EXPECT_EQ(screen->ForegroundAt(3, 1), 'c');
    }
}

TEST(ShellOperations, TheCommandScreenHeaderAndItsClosingLine) {
    RunResult run = RunShell("22nuevo\n");
    ASSERT_EQ(OperationCommands(run), std::vector<std::string>{"md nuevo"});
    const Snapshot& screen = run.LastSnapshot();
    // "Shell de MS-DOS de " in light red, the product name in yellow, "." in light red.
    EXPECT_EQ(screen.foreground[0].substr(0, 32),
              std::string(19, 'c') + std::string(12, 'e') + "c");
    int closing_row = 0;
    for (int row = 5; row <= 25; ++row)
        if (screen.TextAt(row, 1, 36) == "Pulse cualquier tecla para volver a ") closing_row = row;
    ASSERT_NE(closing_row, 0);
    EXPECT_EQ(TrimRight(screen.TextAt(closing_row, 1, 80)),
              "Pulse cualquier tecla para volver a CampoMAX 1.0...");
    EXPECT_EQ(screen.foreground[size_t(closing_row - 1)].substr(0, 51),
              std::string(36, 'c') + std::string(12, 'e') + "ccc");
    // An empty row stands between what the command showed and the closing line.
    EXPECT_EQ(TrimRight(screen.text[size_t(closing_row - 2)]), "");
}

TEST(ShellOperations, AKeyOnTheCommandScreenDrawsTheReturnSubmenuAnew) {
    const std::pair<const char*, const char*> cases[] = {
        {"11a\nb\nx", "1.- Copiar un archivo."},
        {"22nuevo\n{DOWN}", "1.- Mostrar el contenido de un directorio."},
        // A drive that is not there: label complains at once and asks nothing.
        {"33q:\nx\n ", "1.- Dar formato a un disco."},
        {"4225\n12\n99\nq", "1.- Cambiar la hora actual."},
    };
    for (const auto& [keys, first_option] : cases) {
        SCOPED_TRACE(keys);
        RunResult run = RunShell(keys);
        EXPECT_EQ(run.exit_status, 3);
        const Snapshot& last = run.LastSnapshot();
        EXPECT_EQ(TrimRight(last.TextAt(6, 10, 60)), first_option);
        EXPECT_TRUE(run.EventsNamed("BEEP").empty());
    }
}

}  // namespace

namespace {

TEST(ShellOperations, CommandsTakeEffect) {
    // A directory made through its form is there on drive C afterwards.
    testing_support::RunOptions create;
    create.program = "etapa0";
    create.key_script = "22obras\n";
    create.drive_c = testing_support::CopyReadyDriveC();
    RunShell(create);
    EXPECT_TRUE(std::filesystem::is_directory(create.drive_c / "obras") ||
                std::filesystem::is_directory(create.drive_c / "OBRAS"));

    // A date set through its form is the one the frame shows on the next screen.
    RunResult date = RunShell("4225\n12\n2001\nx");
    EXPECT_EQ(date.LastSnapshot().TextAt(2, 68, 10), "12-25-2001");
}

}  // namespace
