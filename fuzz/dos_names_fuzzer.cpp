// DOS command lines through the interpreter's splitting and name resolution, on a throw-away
// drive C that holds links into itself, out of itself and to nowhere; and host folders'
// names through the short names DOS gives them. Whatever the line, a name that resolves must
// stay inside its drive, and the short names of one folder must be valid and distinct.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "dos/command_line.h"
#include "dos/file_match.h"
#include "drives/dos_names.h"
#include "drives/drive_map.h"

namespace fs = std::filesystem;

namespace {

fs::path drive_a, drive_c;

void MakeFile(const fs::path& path) { std::ofstream(path) << "x"; }

void LayOutDrives() {
    fs::path root = fs::temp_directory_path() / ("campo-fuzz-names-" + std::to_string(getpid()));
    fs::remove_all(root);
    drive_a = root / "a";
    drive_c = root / "c";
    fs::create_directories(drive_a);
    fs::create_directories(drive_c / "OBRAS" / "Sub Carpeta");
    fs::create_directories(root / "outside");
    MakeFile(root / "outside" / "secret.txt");
    MakeFile(drive_c / "OBRAS" / "DATOS.TXT");
    MakeFile(drive_c / "Informe largo.txt");
    MakeFile(drive_c / "informe.TXT");
    MakeFile(drive_c / "ñandú.dat");
    fs::create_directory_symlink("OBRAS", drive_c / "inside");
    fs::create_directory_symlink("../outside", drive_c / "outside");
    fs::create_directory_symlink("/", drive_c / "hostroot");
    fs::create_symlink("nowhere", drive_c / "broken");
    fs::create_directory_symlink("../../outside", drive_c / "OBRAS" / "up");
    fs::create_symlink("../../outside/secret.txt", drive_c / "OBRAS" / "SECRET.LNK");
}

bool IsInside(const fs::path& path, const fs::path& root) {
    auto [root_end, path_at] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return root_end == root.end();
}

// Where the host would really take a path, links followed as far as they exist, must lie
// within the drive's root (for a removable drive, the disk in it).
void CheckOnDrive(const drives::DriveMap& drives, char drive, const fs::path& host) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(host, error);
    if (error) return;  // the host itself can't walk it: nothing can be reached through it
    fs::path root = fs::canonical(drives.DriveRoot(drive), error);
    if (error || !IsInside(real, root)) std::abort();
}

void ResolveArgument(drives::DriveMap& drives, const std::string& argument) {
    auto location = drives.Locate(argument);
    if (!location) return;
    if (auto host = drives.ToHost(*location)) CheckOnDrive(drives, location->drive, *host);
    if (drives::HasWildcards(argument)) {
        dos::MatchRequest request{.include_hidden = true, .include_directories = true};
        if (auto match = dos::MatchEntries(drives, argument, request)) {
            CheckOnDrive(drives, match->folder.drive, match->host_folder);
            for (const dos::MatchedEntry& entry : match->entries)
                CheckOnDrive(drives, match->folder.drive, entry.host_path);
        }
    }
}

void FuzzCommandLine(const std::string& line) {
    drives::DriveMap drives({{'A', drive_a}, {'C', drive_c}});
    for (const std::string& command : dos::SplitPipeline(line)) {
        dos::CommandWords words = dos::ParseCommand(command);
        ResolveArgument(drives, words.first_word);
        for (const std::string& argument : words.arguments) {
            ResolveArgument(drives, argument);
            // The next names resolve against a changed current directory.
            if (drives.ChangeDirectory(argument).ok()) {
                // The directory just entered must resolve, and on its drive.
                auto here = drives.Locate(".");
                if (!here) std::abort();
                auto host = drives.ToHost(*here);
                if (!host) std::abort();
                CheckOnDrive(drives, here->drive, *host);
            }
        }
    }
}

void FuzzShortNames(FuzzedDataProvider& input) {
    std::vector<std::string> host_names;
    std::set<std::string> distinct;
    while (input.remaining_bytes() > 0 && host_names.size() < 64) {
        std::string name = input.ConsumeRandomLengthString(40);
        // Host names never hold "/" or NUL, and a folder lists each name once.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            continue;
        if (distinct.insert(name).second) host_names.push_back(name);
    }
    std::vector<std::string> dos_names = drives::AssignDosNames(host_names);
    if (dos_names.size() != host_names.size()) std::abort();
    std::set<std::string> taken;
    for (const std::string& name : dos_names) {
        if (!drives::FitsEightThree(name) || !drives::IsValidDosName(name)) std::abort();
        if (drives::UpperDos(name) != name || !taken.insert(name).second) std::abort();
        if (!drives::MatchesWildcard(name, name) || !drives::MatchesWildcard("*.*", name))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LayOutDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        FuzzShortNames(input);
    } else {
        FuzzCommandLine(input.ConsumeRemainingBytesAsString());
    }
    return 0;
}
