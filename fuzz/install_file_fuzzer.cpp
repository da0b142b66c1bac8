// The installation file c:\campo.ini through ReadInstallDir, then through ReadField to its end.
// A file that can't be read ends the program with the error report and nothing else; one that
// can gives a first field without its separator and is hidden again afterwards.

#include <sys/xattr.h>

#include <cstdlib>
#include <fstream>

#include "common/install_dir.h"
#include "console/console.h"
#include "fuzz/fuzz_machine.h"

namespace {

std::filesystem::path drive_c;

bool IsHidden(const std::filesystem::path& file) {
    char value[16] = {};
    ssize_t n = getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    return n > 0 && (std::strtol(value, nullptr, 16) & 0x02) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drive_c = PrepareFuzzDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path ini = drive_c / "CAMPO.INI";
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    setxattr(ini.c_str(), "user.DOSATTRIB", "0x22", 4, 0);

    StartFuzzMachine();
    try {
        ReadInstallDir();
    } catch (const ProgramEnded& ended) {
        if (ended.kind != console::ExitKind::Error || ended.status != 1) std::abort();
        return 0;
    }
    if (InstallDir.size() > size ||
        InstallDir.find_first_of(std::string_view(",\r\n\x1a", 4)) != std::string::npos)
        std::abort();
    if (!IsHidden(ini)) std::abort();

    // The rest of the file, field by field, until the read past its end ends the program.
    StartFuzzMachine();
    try {
        OpenFile("c:\\campo.ini", FileMode::Lines, 1);
        for (size_t fields = 0; fields <= size; ++fields) (void)ReadField(1);
        std::abort();  // every field takes at least one byte: the loop can't outlast the file
    } catch (const ProgramEnded& ended) {
        if (ended.kind != console::ExitKind::Error) std::abort();
    }
    return 0;
}
