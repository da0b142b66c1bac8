// What campo-dos makes of its host command line.

#include "prompt/dos_arguments.h"

#include <gtest/gtest.h>

#include "cp850/cp850.h"

namespace {

using Kind = DosRequest::Kind;

TEST(DosArgumentsTest, SwitchesAndLinesAsCommandComReadThem) {
    struct Case {
        std::vector<std::string> arguments;
        Kind kind;
        std::string line;  // UTF-8
    } cases[] = {
        {{}, Kind::Prompt, ""},
        {{"/c", "dir", "/w"}, Kind::RunAndEnd, "dir /w"},
        {{"/C", "copy a.txt b.txt"}, Kind::RunAndEnd, "copy a.txt b.txt"},
        {{"/cdir", "c:\\obras"}, Kind::RunAndEnd, "dir c:\\obras"},  // joined to the line
        {{"/k", "cd obras"}, Kind::RunAndStay, "cd obras"},
        {{"/K"}, Kind::RunAndStay, ""},
        {{"/c", "echo", "año"}, Kind::RunAndEnd, "echo año"},  // taken into CP850
        {{"/?"}, Kind::Help, ""},
        {{"dir"}, Kind::Wrong, "dir"},
        {{"/x", "dir"}, Kind::Wrong, "/x"},
        {{"/"}, Kind::Wrong, "/"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        DosRequest request = ReadDosArguments(c.arguments);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.line, cp850::FromUtf8(c.line));
    }
}

}  // namespace
