// Lines put together at random from the pieces DOS lines are made of: none may crash, hang or
// touch anything outside the fixture's drives.

#include <random>

#include "dos_fixture.h"

namespace {

using RandomLines = DosTest;

TEST_F(RandomLines, NeitherCrashNorHangNorReachOutside) {
    MakeFile("OBRAS/VIEJO/A.TXT", "a");
    MakeFile("OBRAS/B.DAT", "b");
    MakeFile("LEEME.TXT", "uno\r\ndos\r\n");
    std::filesystem::create_directories(root_ / "fuera");
    std::ofstream(root_ / "fuera" / "INTACTO.TXT") << "intacto";
    std::filesystem::create_symlink(root_ / "fuera", C("ENLACE"));

    static const char* kPieces[] = {
        "dir",    "copy",     "del",    "md",   "rd",   "deltree", "ren",      "move",  "type",
        "attrib", "echo",     "cd",     "more", "vol",  "label",   "time",     "date",  "ver",
        "help",   "unformat", "xyz",    " ",    " ",    " ",       "\\",       "/",     ":",
        "*",      "?",        ".",      "..",   "<",    ">",       ">>",       "|",     "+",
        ",",      ";",        "=",      "a:",   "c:",   "q:",      "obras",    "viejo", "leeme.txt",
        "*.*",    "enlace",   "..\\..", "/s",   "/w",   "/p",      "/?",       "+h",    "-r",
        "con",    "nul",      "\"",     "\x82", "\xA4", "~1",      "25-12-99", "9:5:0"};
    std::mt19937 random(20261222);
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        int pieces = 1 + int(random() % 7);
        for (int p = 0; p < pieces; ++p) line += kPieces[random() % std::size(kPieces)];
        terminal_.keys.clear();
        terminal_.Type("n\n");  // every question answered No, every line empty
        Run(line);
        ASSERT_TRUE(drives_->ChangeDirectory("c:\\").ok()) << line;
        drives_->SetCurrentDrive('C');
    }
    EXPECT_EQ(ReadFile("../fuera/INTACTO.TXT"), "intacto");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "fuera"), {}), 1);
}

}  // namespace
