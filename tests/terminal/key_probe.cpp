// A program of the suite's kind that only shows the keys it gets, one a row: "key <code>
// <scan> <modifiers>". Enter ends it after "q". Used to see keys arrive through a real terminal.

#include <string>

#include "common/program_main.h"
#include "console/console.h"

namespace {

void ShowKeys() {
    SetScreenMode(9);
    SetColor(7, 0);
    for (int row = 1;; row = row % TextRows() + 1) {
        const KeyPress key = WaitKeyPress();
        if (key.code == 'q') EndProgram();
        Locate(row, 1);
        PrintText("key " + std::to_string(key.code) + " " + std::to_string(key.scan) + " " +
                  std::to_string(key.modifiers) + "   ");
    }
}

}  // namespace

int main() { return RunProgram("key-probe", ShowKeys); }
