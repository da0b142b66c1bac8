// CAMPO_CURRENT_DIRECTORIES through ParseCurrentDirectories, and what it gives through the
// drive map, as a program's start restores it. Only what FormatCurrentDirectories writes is
// taken, and no directory taken leads out of its drive: each current directory the map accepts
// resolves below the drive's root.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "console/handover_variables.h"
#include "drives/drive_map.h"

namespace {

namespace fs = std::filesystem;

fs::path root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = fs::temp_directory_path() / ("campo-fuzz-dirs-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"C/CAMPO/DATOS", "C/OBRAS", "D/X"})
        fs::create_directories(root / folder);
    fs::create_directory_symlink("/", root / "C" / "RAIZ");  // a link out of the drive
    fs::create_directory_symlink("../CAMPO", root / "C" / "OBRAS" / "ATRAS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto current = console::ParseCurrentDirectories(text);
    if (!current) return 0;
    if (console::FormatCurrentDirectories(*current) != text) std::abort();
    drives::DriveMap map({{'C', root / "C"}, {'D', root / "D"}});
    const fs::path real_root = fs::canonical(root);
    for (const drives::DosLocation& location : current->directories) {
        if (!map.ChangeDirectory(location).ok()) continue;
        auto host = map.ToHost(map.CurrentLocation(location.drive));
        if (!host) std::abort();  // accepted as current, then not reachable
        std::error_code error;
        const fs::path real = fs::canonical(*host, error);
        const fs::path drive_root = fs::canonical(map.DriveRoot(location.drive));
        auto [end, _] =
            std::mismatch(drive_root.begin(), drive_root.end(), real.begin(), real.end());
        if (error || end != drive_root.end()) std::abort();
    }
    return 0;
}
