// The Edit operation hands the screen to the editor, so its echo line can't be seen on the
// command screen's snapshots: its lines are checked here, straight from the operation.

#include <gtest/gtest.h>

#include "shell/shell_module.h"
#include "tests/shell/shell_run.h"

namespace {

TEST(EditOperation, EchoesTheFileWithoutDotsAndRunsTheEditorOnItAsTyped) {
    const Operation& edit = FileSubmenu()[5];
    EXPECT_EQ(edit.option_text, "6.- Editar un archivo ASCII.");
    OperationAnswers answers;
    answers.answer[0] = "c:\\obras\\notas.txt";
    CommandLines lines = edit.build_lines(answers);
    EXPECT_EQ(lines.echo, "Editando C:\\OBRAS\\NOTAS.TXT");
    EXPECT_EQ(lines.command, "edit c:\\obras\\notas.txt");
}

TEST(EditOperation, ReachedFromTheModuleMenuItRunsTheEditorAndGoesOnWhenItEnds) {
    // F10 and S leave the editor through its Archivo menu.
    shell_testing::RunResult run = shell_testing::RunShell("16notas.txt\n{F10}s");
    EXPECT_EQ(shell_testing::OperationCommands(run), std::vector<std::string>{"edit notas.txt"});
    const shell_testing::Snapshot& last = run.LastSnapshot();
    int closing_row = 0;
    for (int row = 1; row <= 25 && !closing_row; ++row)
        if (last.TextAt(row, 1, 36) == "Pulse cualquier tecla para volver a ") closing_row = row;
    ASSERT_GT(closing_row, 1);
    EXPECT_EQ(shell_testing::TrimRight(last.text[size_t(closing_row - 2)]), "");
}

}  // namespace
