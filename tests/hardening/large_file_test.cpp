// more over a file far larger than what it needs to show: it reads as it shows, so the
// process stays small however large the file is.

#include <sys/resource.h>
#include <unistd.h>

#include "cp850/cp850.h"
#include "tests/dos/dos_fixture.h"

namespace {

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class LargeFileTest : public DosTest {};

TEST_F(LargeFileTest, MoreShowsTheFirstPageOfAHugeFileWithoutReadingItAll) {
    constexpr off_t kHuge = off_t(512) << 20;
    { std::ofstream(C("ENORME.TXT")) << "primera línea\r\nsegunda línea\r\n"; }
    // Sparse: half a gigabyte of text that costs no disk.
    ASSERT_EQ(truncate(C("ENORME.TXT").c_str(), kHuge), 0);
    for (const char* line : {"more C:\\ENORME.TXT", "more < C:\\ENORME.TXT"}) {
        SCOPED_TRACE(line);
        long before = PeakResidentKilobytes();
        terminal_.keys.clear();  // no key: the first page's prompt is answered with Ctrl+C
        std::string printed = Run(line);
        EXPECT_EQ(printed.rfind("primera línea\nsegunda línea\n", 0), 0u) << printed.substr(0, 200);
        EXPECT_NE(printed.find("-- Más --"_cp850), std::string::npos);
        EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
    }
}

TEST_F(LargeFileTest, MoreStopsAtTheEndOfFileMarkAndKeepsALastLineWithoutNewline) {
    MakeFile("CORTO.TXT", "uno\r\ndos\x1Atres\r\n");
    MakeFile("SINFIN.TXT", "uno\r\ndos");
    EXPECT_EQ(Run("more C:\\CORTO.TXT"), "uno\ndos\n");
    EXPECT_EQ(Run("more < C:\\SINFIN.TXT"), "uno\ndos\n");
    EXPECT_EQ(Run("more < NUL"), "");
    EXPECT_EQ(last_status_, 0);
}

}  // namespace
