// What a killed copy, save or disk swap leaves in a folder: DOS never sees it, and the next
// command that meets it (rd, dir, deltree) takes it away; what a live writer holds stays. What
// an earlier version's diskcopy left when killed gives its target disk back.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "cp850/cp850.h"
#include "tests/dos/dos_fixture.h"

namespace {

class LeftoversTest : public DosTest {
protected:
    // A staged copy, a tree on its way out and the fixed staging name of earlier versions.
    void LeaveLeftovers() {
        MakeFile("VACIA/.campo-copia-00c0ffee00c0ffee", "media copia");
        MakeFile("VACIA/.campo-basura-0badcafe0badcafe/SUB/X.TXT", "x");
        MakeFile("VACIA/.campo-edit.tmp", "medio guardado");
    }
    bool FolderHolds(const std::string& folder) const {
        return !std::filesystem::is_empty(C(folder));
    }
};

TEST_F(LeftoversTest, TheNextCommandThatMeetsThemTakesThemAway) {
    for (const char* line : {"rd c:\\vacia", "dir c:\\vacia", "deltree /y c:\\vacia", "dir c:\\ /s",
                             "copy c:\\vacia\\*.* c:\\"}) {
        SCOPED_TRACE(line);
        LeaveLeftovers();
        std::string printed = Run(line);
        EXPECT_EQ(printed.find(".campo"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("CAMPO"), std::string::npos) << printed;
        if (Exists("VACIA")) {
            EXPECT_FALSE(FolderHolds("VACIA"));
        }
        EXPECT_EQ(Exists("VACIA"), std::string(line).rfind("dir", 0) == 0 ||
                                       std::string(line).rfind("copy", 0) == 0);
        std::filesystem::remove_all(C("VACIA"));
    }
}

TEST_F(LeftoversTest, AFileALiveWriterHoldsIsLeftAlone) {
    MakeFile("VACIA/.campo-copia-1111222233334444", "en curso");
    int held = open(C("VACIA/.campo-copia-1111222233334444").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(Run("dir c:\\vacia").find("campo"), std::string::npos);
    EXPECT_NE(Run("rd c:\\vacia").find("no está vacío"_cp850), std::string::npos);
    EXPECT_EQ(ReadFile("VACIA/.campo-copia-1111222233334444"), "en curso");
    close(held);
    EXPECT_EQ(Run("rd c:\\vacia"), "");
    EXPECT_FALSE(Exists("VACIA"));
}

// Drive A's folder after an earlier version's diskcopy of DISCO1 onto DISCO2 was killed, the
// disk its note names as inserted, and the files it must hold once a command has listed it.
struct OldDiskcopyCase {
    const char* killed;
    const char* inserted;
    std::vector<std::pair<const char*, const char*>> left, after;
};

TEST(OldDiskcopyLeftovers, TheTargetDiskComesBackAndTheCopyGoes) {
    const OldDiskcopyCase cases[] = {
        {"while copying",
         "DISCO2",
         {{"DISCO1/A.TXT", "a"}, {"DISCO2/B.TXT", "b"}, {".campo-diskcopy/A.TXT", "a"}},
         {{"DISCO1/A.TXT", "a"}, {"DISCO2/B.TXT", "b"}}},
        {"between the two renames",
         "DISCO2",
         {{"DISCO1/A.TXT", "a"},
          {".campo-diskcopy-old/B.TXT", "b"},
          {".campo-diskcopy-old/SUB/C.TXT", "c"},
          {".campo-diskcopy/A.TXT", "a"}},
         {{"DISCO1/A.TXT", "a"}, {"DISCO2/B.TXT", "b"}, {"DISCO2/SUB/C.TXT", "c"}}},
        {"removing the target after the copy took its place",
         "DISCO2",
         {{"DISCO1/A.TXT", "a"}, {"DISCO2/A.TXT", "a"}, {".campo-diskcopy-old/B.TXT", "b"}},
         {{"DISCO1/A.TXT", "a"}, {"DISCO2/A.TXT", "a"}, {"RECUPER1/B.TXT", "b"}}},
        {"and another disk inserted since",
         "DISCO1",
         {{"DISCO1/A.TXT", "a"},
          {"RECUPER1/R.TXT", "r"},
          {".campo-diskcopy-old/B.TXT", "b"},
          {".campo-diskcopy/A.TXT", "a"}},
         {{"DISCO1/A.TXT", "a"}, {"RECUPER1/R.TXT", "r"}, {"RECUPER2/B.TXT", "b"}}},
    };
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("campo-old-diskcopy-" + std::to_string(getpid()));
    for (const OldDiskcopyCase& c : cases) {
        SCOPED_TRACE(c.killed);
        fs::remove_all(base);
        fs::create_directories(base / "c");
        for (const auto& [path, content] : c.left) {
            fs::create_directories((base / "a" / path).parent_path());
            std::ofstream(base / "a" / path) << content;
        }
        std::ofstream(base / "a" / ".inserted-disk") << c.inserted << "\n";
        drives::DriveMap drives({{'A', base / "a"}, {'C', base / "c"}});
        ScriptTerminal terminal;
        dos::CommandContext context{terminal, drives};
        dos::RunLine(context, "dir a:");
        std::map<std::string, std::string> after;
        for (auto it = fs::recursive_directory_iterator(base / "a"); it != fs::end(it); ++it) {
            if (it->is_directory()) continue;
            std::ifstream in(it->path());
            after[fs::relative(it->path(), base / "a").string()] = {
                std::istreambuf_iterator<char>(in), {}};
        }
        after.erase(".inserted-disk");
        std::map<std::string, std::string> expected(c.after.begin(), c.after.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(terminal.output.find("campo"), std::string::npos) << terminal.output;
    }
    fs::remove_all(base);
}

}  // namespace
