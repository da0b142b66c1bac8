#include "dos/command_line.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST(CommandLine, SplitsAsDos) {
    struct Case {
        const char* line;
        const char* verb;
        Strings arguments;
        Strings switches;
    } cases[] = {
        {"dir/w", "dir", {}, {"W"}},
        {"cd..", "cd", {".."}, {}},
        {"cd\\", "cd", {"\\"}, {}},
        {"dir c:\\obras/w", "dir", {"c:\\obras"}, {"W"}},
        {"dir c:x.txt/s", "dir", {"c:x.txt"}, {"S"}},
        {"format a:/u", "format", {"a:"}, {"U"}},
        {"label a: ", "label", {"a:"}, {}},
        {"move OBRAS\\VIEJO OB\\NUEVO", "move", {"OBRAS\\VIEJO", "OB\\NUEVO"}, {}},
        {"attrib -h c:\\campo.ini", "attrib", {"-h", "c:\\campo.ini"}, {}},
        {"  copy a,b;c=d", "copy", {"a", "b", "c", "d"}, {}},
        {"time 9:5:0", "time", {"9:5:0"}, {}},
        {"dir /s/w /a:h", "dir", {}, {"S", "W", "A:H"}},
        {"a:", "a:", {}, {}},
        {"etapa-1.exe", "etapa-1", {".exe"}, {}},
    };
    for (const Case& c : cases) {
        dos::CommandWords words = dos::ParseCommand(c.line);
        EXPECT_EQ(words.verb, c.verb) << c.line;
        EXPECT_EQ(words.arguments, c.arguments) << c.line;
        EXPECT_EQ(words.switches, c.switches) << c.line;
    }
}

TEST(CommandLine, FirstWordAndTailKeepWhatWasTyped) {
    dos::CommandWords words = dos::ParseCommand("etapa-1.exe uno");
    EXPECT_EQ(words.first_word, "etapa-1.exe");
    EXPECT_EQ(dos::ParseCommand("echo  hola, mundo").tail, "  hola, mundo");
}

TEST(CommandLine, PipeNeedsNoBlanks) {
    EXPECT_EQ(dos::SplitPipeline("dir c:x.txt/s|more"), (Strings{"dir c:x.txt/s", "more"}));
    EXPECT_EQ(dos::SplitPipeline("type x | more"), (Strings{"type x ", " more"}));
    EXPECT_EQ(dos::SplitPipeline("ver"), (Strings{"ver"}));
}

}  // namespace
