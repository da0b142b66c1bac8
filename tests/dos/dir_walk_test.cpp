// dir /s scans folders ahead on several threads but must hand them over in the order it prints
// them, whatever the threads finish first.

#include "dos/commands/dir_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cp850/cp850.h"
#include "dos_fixture.h"

namespace fs = std::filesystem;

namespace {

class DirWalkTest : public DosTest {
protected:
    // More folders than the walk scans ahead, deep chains beside wide ones, files in some.
    void SetUp() override {
        DosTest::SetUp();
        for (int wide = 0; wide < 90; ++wide)
            fs::create_directories(C("ANCHO/D" + std::to_string(wide)));
        std::string chain = "HONDO";
        for (int depth = 0; depth < 40; ++depth) chain += "/N" + std::to_string(depth % 3);
        fs::create_directories(C(chain));
        for (int i = 0; i < 30; ++i)
            MakeFile("ANCHO/D" + std::to_string(i * 3) + "/F" + std::to_string(i) + ".TXT", "x");
        MakeFile("RAIZ.TXT", "x");
    }

    // Every folder below `host`, each before those inside it, in host-name order.
    static void Preorder(const fs::path& host, std::vector<fs::path>& out) {
        out.push_back(host);
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(host))
            if (entry.is_directory()) folders.push_back(entry.path());
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) Preorder(folder, out);
    }

    fs::path Top() const { return C().parent_path(); }  // drive C's folder, without a final slash
    dos::DirScanRequest Request() const { return {"*.*", true, fs::canonical(C())}; }
};

TEST_F(DirWalkTest, HandsFoldersOverInPrintingOrderWithAnyNumberOfThreads) {
    std::vector<fs::path> expected;
    Preorder(Top(), expected);
    ASSERT_GT(expected.size(), 130u);
    for (unsigned threads : {0u, 1u, 8u}) {
        SCOPED_TRACE(threads);
        dos::DirWalk walk(Request(), {{'C', {}}, Top()}, threads);
        std::vector<fs::path> seen;
        while (auto scan = walk.Next()) {
            seen.push_back(scan->folder.host);
            // The DOS location names the same folder as the host path.
            std::string below = fs::relative(scan->folder.host, Top()).string();
            std::replace(below.begin(), below.end(), '/', '\\');
            EXPECT_EQ(drives::DriveMap::ToDosText(scan->folder.location),
                      below == "." ? "C:\\" : "C:\\" + below);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(DirWalkTest, LeftEarlyStopsItsThreads) {
    for (int taken = 0; taken < 4; ++taken) {
        dos::DirWalk walk(Request(), {{'C', {}}, Top()}, 8);
        for (int i = 0; i < taken; ++i) ASSERT_TRUE(walk.Next());
    }  // each walk is destroyed with folders still waiting; the test would hang if a thread did
}

TEST_F(DirWalkTest, WholeTreeListedWithItsGrandTotals) {
    // The whole command, as a person runs it: every folder with files, then the grand totals.
    std::string listing = Run("dir c:\\ /s");
    EXPECT_NE(listing.find(" Directorio de C:\\HONDO\\N0\\N1\\N2\\N0"), std::string::npos);
    // Folders count among the files, "." and ".." too, as DOS counts them.
    EXPECT_NE(listing.find("      427 archivo(s)             31 bytes"), std::string::npos)
        << cp850::ToUtf8(listing);
    size_t first = listing.find(" Directorio de C:\\ANCHO\\D0\n");
    size_t later = listing.find(" Directorio de C:\\ANCHO\\D10\n");
    size_t last = listing.find(" Directorio de C:\\ANCHO\\D9\n");
    EXPECT_TRUE(first < later && later < last) << "folders in DOS name order";
}

TEST_F(DirWalkTest, CtrlCStopsTheListingAtOnce) {
    terminal_.break_after = 40;  // Ctrl+C after the 40th line
    std::string listing = Run("dir c:\\ /s");
    EXPECT_EQ(last_status_, 1);
    EXPECT_TRUE(listing.ends_with("^C\n")) << listing;
    EXPECT_EQ(listing.find("Total de archivos listados"), std::string::npos);
}

}  // namespace
