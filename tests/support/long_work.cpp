#include "tests/support/long_work.h"

#include <cstdio>
#include <fstream>
#include <regex>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string FileContents(int number) {
    std::string contents(LongWork::kFileBytes, char('a' + number % 26));
    std::snprintf(contents.data(), 16, "archivo %05d", number);  // each file a little its own
    contents[13] = '\n';
    return contents;
}

}  // namespace

LongWork MakeLongWork(const fs::path& folder) {
    LongWork work{folder / "d", folder / "e"};
    fs::create_directories(work.drive_d / "MUCHOS");
    fs::create_directories(work.drive_e);
    for (int i = 0; i < LongWork::kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.DAT", i);
        std::ofstream(work.drive_d / "MUCHOS" / name, std::ios::binary) << FileContents(i);
    }
    std::ofstream text(work.drive_d / "LARGO.TXT", std::ios::binary);
    char line[96];
    for (int i = 0; i < LongWork::kTextLines; ++i) {
        std::snprintf(line, sizeof line, "linea %06d de un texto largo que type muestra entero\r\n",
                      i);
        text << line;
    }
    return work;
}

CopyOutcome InspectCopy(const LongWork& work) {
    CopyOutcome outcome;
    for (const auto& entry : fs::directory_iterator(work.drive_e)) {
        const std::string name = entry.path().filename().string();
        int number = -1;
        if (std::sscanf(name.c_str(), "F%5d.DAT", &number) == 1 && name.size() == 10) {
            std::ifstream in(entry.path(), std::ios::binary);
            if (std::string(std::istreambuf_iterator<char>(in), {}) == FileContents(number)) {
                ++outcome.whole_files;
                continue;
            }
        }
        ++outcome.other_entries;
    }
    return outcome;
}

int LastTextLineShown(const std::vector<std::string>& lines) {
    static const std::regex numbered(R"(linea (\d{6}) )");
    int last = -1;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_search(line, match, numbered)) last = std::max(last, std::stoi(match[1]));
    }
    return last;
}

}  // namespace testing_support
