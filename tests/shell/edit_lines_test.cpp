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

TEST(EditOperation, ReachedFromTheModuleMenuItRunsTheEditor) {
    shell_testing::RunResult run = shell_testing::RunShell("16notas.txt\n");
    EXPECT_EQ(shell_testing::OperationCommands(run), std::vector<std::string>{"edit notas.txt"});
}

}  // namespace
