#pragma once
// Work long enough for a person to stop it with Ctrl+C: a folder of many files for copy and a
// long text for type, on a drive D of their own, with an empty drive E to copy onto; and what
// the tests read back after the break.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct LongWork {
    // Many files rather than large ones: a copy works through them at a steady pace, some
    // thousands a second, and a break must land in the first half however fast the host.
    static constexpr int kFiles = 12000;
    static constexpr size_t kFileBytes = 8 * 1024;
    static constexpr int kTextLines = 400000;

    std::filesystem::path drive_d, drive_e;
    // D:\MUCHOS\F00000.DAT … and D:\LARGO.TXT, whose lines are "linea 000000 …" numbered from 0.
    static constexpr const char* kCopyLine = "copy d:\\muchos\\*.* e:";
    static constexpr const char* kTypeLine = "type d:\\largo.txt";
};

// Lays the work out in `folder` (which it creates).
LongWork MakeLongWork(const std::filesystem::path& folder);

struct CopyOutcome {
    int whole_files = 0;    // copies with every byte of their source
    int other_entries = 0;  // anything else on E: (a half copy, a temporary file)
};
CopyOutcome InspectCopy(const LongWork& work);

// The highest line number of the long text among `lines` (a screen's), or -1.
int LastTextLineShown(const std::vector<std::string>& lines);

}  // namespace testing_support
