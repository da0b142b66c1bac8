#include "drives/drive_map.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "cp850/cp850.h"
#include "drives/attribute_table.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"
#include "drives/program_folder.h"
#include "drives/removable_disks.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

fs::path DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "campo";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // A session without HOME (a service, a bare container) still has an account's folder.
        const passwd* account = getpwuid(getuid());
        home = account && account->pw_dir ? account->pw_dir : "/tmp";
    }
    return fs::path(home) / ".local" / "share" / "campo";
}

// Where the template of drive C lies: next to the programs in a build tree, or installed.
std::optional<fs::path> FindTemplate() {
    std::error_code error;
    fs::path folder = RunningProgramFolder();
    if (!folder.empty()) {
        fs::path beside = folder.parent_path() / "drive-c";
        if (fs::is_directory(beside, error)) return beside;
        // An installed tree moved as a whole, or installed with another prefix: the programs in
        // lib/campo (or bin/) and share/campo/drive-c below the same prefix.
        for (const fs::path& prefix : {folder.parent_path(), folder.parent_path().parent_path()}) {
            fs::path installed = prefix / "share" / "campo" / "drive-c";
            if (fs::is_directory(installed, error)) return installed;
        }
    }
#ifdef CAMPO_TEMPLATE_DIR
    if (fs::is_directory(CAMPO_TEMPLATE_DIR, error)) return fs::path(CAMPO_TEMPLATE_DIR);
#endif
    return std::nullopt;
}

// A drive folder that isn't there yet is made; drive C gets the template's contents.
void PrepareFolder(char letter, const fs::path& folder) {
    std::error_code error;
    if (fs::exists(folder, error)) return;
    if (letter == 'C') {
        if (auto from = FindTemplate()) {
            // Lay out beside and rename, so that a layout cut short is never taken for a drive.
            fs::path partial = folder;
            partial += ".partial";
            fs::remove_all(partial, error);
            NoteAttributeTableRoot(partial);  // where the host keeps no attributes of its own
            if (CopyTreeWithAttributes(*from, partial).ok()) {
                fs::rename(partial, folder, error);
                if (!error) return;
            }
            fs::remove_all(partial, error);
        }
    }
    fs::create_directories(folder, error);
}

bool IsInside(const fs::path& path, const fs::path& root) {
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

DriveMap& DriveMap::Get() {
    static DriveMap map = [] {
        std::vector<std::pair<char, fs::path>> drives;
        fs::path data = DataFolder();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            std::string variable = std::string("CAMPO_DRIVE_") + letter;
            const char* set = std::getenv(variable.c_str());
            fs::path folder;
            if (set && *set)
                folder = set;
            else if (letter == 'A')
                folder = data / "drive-a";
            else if (letter == 'B')
                folder = data / "drive-b";
            else if (letter == 'C')
                folder = data / "drive-c";
            else
                continue;
            // A and B are made when first used; C at once, since every program reads it.
            if (letter == 'C') PrepareFolder(letter, folder);
            drives.emplace_back(letter, folder);
        }
        return DriveMap(std::move(drives));
    }();
    return map;
}

DriveMap::DriveMap(std::vector<std::pair<char, fs::path>> drives) {
    for (auto& [letter, folder] : drives) {
        char upper = char(std::toupper(uint8_t(letter)));
        Drive drive;
        NoteAttributeTableRoot(folder);
        drive.root = std::move(folder);
        drive.removable = upper == 'A' || upper == 'B';
        drives_.emplace_back(upper, std::move(drive));
    }
    if (!HasDrive('C') && !drives_.empty()) current_drive_ = drives_.front().first;
}

DriveMap::Drive* DriveMap::Find(char letter) {
    letter = char(std::toupper(uint8_t(letter)));
    for (auto& [l, drive] : drives_)
        if (l == letter) return &drive;
    return nullptr;
}

const DriveMap::Drive* DriveMap::Find(char letter) const {
    return const_cast<DriveMap*>(this)->Find(letter);
}

bool DriveMap::HasDrive(char letter) const { return Find(letter) != nullptr; }

bool DriveMap::IsRemovable(char letter) const {
    const Drive* drive = Find(letter);
    return drive && drive->removable;
}

fs::path DriveMap::DriveFolder(char letter) const {
    const Drive* drive = Find(letter);
    return drive ? drive->root : fs::path();
}

fs::path DriveMap::DriveRoot(char letter) const {
    const Drive* drive = Find(letter);
    if (!drive) return {};
    if (!drive->removable) return drive->root;
    std::string disk = InsertedDisk(letter);
    return disk.empty() ? fs::path() : drive->root / disk;
}

std::string DriveMap::InsertedDisk(char letter) const {
    const Drive* drive = Find(letter);
    if (!drive || !drive->removable) return {};
    if (!drive->disk_known) {
        std::error_code error;
        fs::create_directories(drive->root, error);
        drive->disk = ReadInsertedDisk(drive->root);
        drive->disk_known = true;
    }
    return drive->disk;
}

Status DriveMap::InsertDisk(char letter, const std::string& disk_host_name) {
    Drive* drive = Find(letter);
    if (!drive) return Error{ErrorCode::InvalidDrive, std::string(1, letter) + ":"};
    Status written = WriteInsertedDisk(drive->root, disk_host_name);
    if (!written) return written;
    drive->disk = disk_host_name;
    drive->disk_known = true;
    drive->current.clear();
    return Success();
}

void DriveMap::SetCurrentDrive(char letter) {
    if (HasDrive(letter)) current_drive_ = char(std::toupper(uint8_t(letter)));
}

std::string DriveMap::CurrentDirectory(char letter) const {
    const Drive* drive = Find(letter);
    if (!drive || drive->current.empty()) return "\\";
    std::string text;
    for (const std::string& component : drive->current) text += "\\" + component;
    return text;
}

DosLocation DriveMap::CurrentLocation(char letter) const {
    DosLocation location;
    location.drive = char(std::toupper(uint8_t(letter)));
    if (const Drive* drive = Find(letter)) location.components = drive->current;
    return location;
}

Status DriveMap::ChangeDirectory(std::string_view dos_path) {
    auto location = Locate(dos_path);
    if (!location) return location.error();
    return ChangeDirectory(*location);
}

Status DriveMap::ChangeDirectory(const DosLocation& location) {
    // A location from outside Locate (one handed over from another program) may hold anything:
    // only single names that stay where they are, taken as the DOS names they make.
    DosLocation named{location.drive, {}};
    for (const std::string& component : location.components) {
        bool plain = !component.empty() && component != "." && component != ".." &&
                     std::none_of(component.begin(), component.end(),
                                  [](char c) { return uint8_t(c) < 32 || c == '/' || c == '\\'; });
        std::optional<std::string> name = plain ? MakeEightThree(component) : std::nullopt;
        if (!name) return Error{ErrorCode::InvalidName, component};
        named.components.push_back(std::move(*name));
    }
    auto host = ToHost(named);
    if (!host) return host.error();
    std::error_code error;
    if (!fs::is_directory(*host, error)) return Error{ErrorCode::PathNotFound, ToDosText(named)};
    // Kept as DOS names, which reach the same folders whatever twins appear beside them.
    Find(named.drive)->current = std::move(named.components);
    return Success();
}

Result<DosLocation> DriveMap::Locate(std::string_view dos_path) const {
    DosLocation location;
    location.drive = current_drive_;
    if (dos_path.size() >= 2 && dos_path[1] == ':' && IsLetter(dos_path[0])) {
        location.drive = char(std::toupper(uint8_t(dos_path[0])));
        dos_path.remove_prefix(2);
    }
    const Drive* drive = Find(location.drive);
    if (!drive) return Error{ErrorCode::InvalidDrive, std::string(1, location.drive) + ":"};
    if (dos_path.empty() || dos_path.front() != '\\') location.components = drive->current;
    while (!dos_path.empty()) {
        size_t end = dos_path.find('\\');
        std::string_view part = dos_path.substr(0, end);
        dos_path = end == std::string_view::npos ? std::string_view{} : dos_path.substr(end + 1);
        // "OBRAS." is "OBRAS": DOS drops the dots that end a name, but "*." asks for names
        // without an extension.
        if (part != "." && part != "..")
            while (part.size() > 1 && part.back() == '.' &&
                   !(HasWildcards(part) && part[part.size() - 2] != '.'))
                part.remove_suffix(1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!location.components.empty()) location.components.pop_back();
            continue;
        }
        if (std::any_of(part.begin(), part.end(), IsForbiddenNameChar) ||
            IsReservedDeviceName(part))
            return Error{ErrorCode::InvalidName, std::string(part)};
        // Every name is taken in the form DOS gives it, so that a longer name typed reaches,
        // and makes, the 8.3 entry DOS would.
        std::optional<std::string> name = MakeEightThree(part);
        if (!name || IsReservedDeviceName(*name))
            return Error{ErrorCode::InvalidName, std::string(part)};
        location.components.push_back(std::move(*name));
    }
    return location;
}

Result<fs::path> DriveMap::ToHost(std::string_view dos_path) const {
    auto location = Locate(dos_path);
    if (!location) return location.error();
    return ToHost(*location);
}

Result<fs::path> DriveMap::ToHost(const DosLocation& location) const {
    if (!HasDrive(location.drive))
        return Error{ErrorCode::InvalidDrive, std::string(1, location.drive) + ":"};
    fs::path root = DriveRoot(location.drive);
    if (root.empty()) return Error{ErrorCode::DriveNotReady, std::string(1, location.drive) + ":"};
    std::error_code error;
    if (!fs::is_directory(root, error))
        return Error{ErrorCode::DriveNotReady, std::string(1, location.drive) + ":"};
    fs::path real_root = fs::canonical(root, error);
    if (error) return HostFailure(error, std::string(1, location.drive) + ":");

    fs::path host = root;
    bool walking = true;  // while the folders on the way exist, names are matched
    for (const std::string& component : location.components) {
        if (HasWildcards(component)) return Error{ErrorCode::InvalidName, component};
        std::optional<std::string> found = walking ? FindHostName(host, component) : std::nullopt;
        host /= found ? *found : DosNameToHost(component);
        if (!found) {
            walking = false;
            continue;
        }
        if (fs::is_symlink(fs::symlink_status(host, error))) {
            // A link is followed only while it stays on the drive; a broken one is refused,
            // since writing through it would make a file wherever it points.
            fs::path target = fs::canonical(host, error);
            if (error || !IsInside(target, real_root))
                return Error{ErrorCode::OutsideDrive, ToDosText(location)};
        }
    }
    return host;
}

bool DriveMap::LinkLeavesDrive(char letter, const fs::path& link) const {
    std::error_code error;
    fs::path real_root = fs::canonical(DriveRoot(letter), error);
    return error || LinkLeavesRoot(real_root, link);
}

bool DriveMap::LinkLeavesRoot(const fs::path& real_root, const fs::path& link) {
    std::error_code error;
    fs::path target = fs::canonical(link, error);
    return error || !IsInside(target, real_root);
}

std::string DriveMap::ToDosText(const DosLocation& location) {
    std::string text(1, location.drive);
    text += ":";
    if (location.components.empty()) return text + "\\";
    for (const std::string& component : location.components) {
        text += '\\';
        text += UpperDos(component);
    }
    return text;
}

}  // namespace drives
