// Lays out the ready drive C of a build: the hidden installation file, the program files that
// lead to the suite's programs, and the installed data.
//
//   lay-out-drive <drive folder> [program:<name>:<path on drive>]... [file:<source>:<path>]...

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/program_file.h"
#include "drives/attributes.h"

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: %s <drive folder> [program:<name>:<path>]... [file:<source>:<path>]...\n",
            argv[0]);
        return 2;
    }
    const fs::path drive = argv[1];
    fs::create_directories(drive);
    const fs::path ini = drive / "CAMPO.INI";
    if (!WriteFile(ini, "C:\\CAMPO\\\r\n") ||
        !drives::WriteDosAttributes(ini, drives::kHidden | drives::kArchive).ok()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], ini.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        std::string entry = argv[i];
        size_t first = entry.find(':'), last = entry.rfind(':');
        if (first == std::string::npos || first == last) {
            std::fprintf(stderr, "%s: bad entry %s\n", argv[0], argv[i]);
            return 2;
        }
        std::string kind = entry.substr(0, first), what = entry.substr(first + 1, last - first - 1);
        fs::path target = drive / entry.substr(last + 1);
        bool ok = false;
        if (kind == "program") {
            ok = WriteFile(target, console::ProgramFileContents(what));
        } else if (kind == "file") {
            std::error_code error;
            fs::create_directories(target.parent_path());
            ok = fs::copy_file(what, target, fs::copy_options::overwrite_existing, error);
        }
        if (!ok) {
            std::fprintf(stderr, "%s: cannot lay out %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    return 0;
}
