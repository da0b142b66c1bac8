// Commands printing on the real (headless) console: more's prompt on the last row, and the
// row it leaves once a key is pressed.

#include <fstream>

#include "console/console.h"
#include "dos/command_context.h"
#include "dos/run_line.h"
#include "dos/terminal.h"
#include "tests/console/console_fixture.h"

namespace {

class ConsoleTerminalTest : public ConsoleTest {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("campo-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream out(folder_ / "LARGO.TXT", std::ios::binary);
        for (int i = 1; i <= 30; ++i) out << "linea " << i << "\r\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Row(int row) {
        std::string text;
        for (int column = 1; column <= TextColumns(); ++column)
            text += char(CellCharacter(row, column));
        return cp850::ToUtf8(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    // Runs the line; a key script that runs out ends it where it waits.
    void RunUntilKeysRunOut(std::string_view line) {
        drives::DriveMap drives({{'C', folder_}});
        dos::CommandContext context{dos::ConsoleTerminal(), drives};
        try {
            (void)dos::RunLine(context, line);
        } catch (const ProgramEnded&) {
        }
    }

    std::filesystem::path folder_;
};

TEST_F(ConsoleTerminalTest, MoreWaitsWithItsPromptOnTheLastRow) {
    Start("");
    SetScreenMode(9);
    RunUntilKeysRunOut("type largo.txt|more");
    EXPECT_EQ(Row(25), "-- Más --");
    EXPECT_EQ(Row(24), "linea 24");
    EXPECT_EQ(Row(1), "linea 1");
}

TEST_F(ConsoleTerminalTest, AKeyTakesThePromptAwayAndShowsTheRest) {
    Start(" ");
    SetScreenMode(9);
    RunUntilKeysRunOut("more largo.txt");
    EXPECT_EQ(Row(25), "");
    EXPECT_EQ(Row(24), "linea 30");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row).find("Más"), std::string::npos) << row;
}

}  // namespace
