#pragma once
// The drive map: each DOS drive letter stands for a host folder (CAMPO_DRIVE_A … CAMPO_DRIVE_Z).
// C: defaults to the user's data folder for the suite, laid out from the installed template on
// first use; A: and B: default to removable drives in the same data folder. DOS names resolve
// case-insensitively, ".." never climbs above a drive's root, and a link that leads outside
// the drive is refused.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drives/result.h"

namespace drives {

// An absolute DOS location: drive letter (upper case) and the components below the root as
// DOS names (CP850, upper case, 8.3).
struct DosLocation {
    char drive = 'C';
    std::vector<std::string> components;
};

class DriveMap {
public:
    // The program-wide map, set up from the environment on first use.
    static DriveMap& Get();
    // A map over explicit folders, for tests: letter → host folder.
    explicit DriveMap(std::vector<std::pair<char, std::filesystem::path>> drives);

    bool HasDrive(char letter) const;
    bool IsRemovable(char letter) const;
    // The host folder of a drive's root: for a removable drive, the folder of the disk in it
    // (empty when there is none).
    std::filesystem::path DriveRoot(char letter) const;
    // The host folder a drive letter maps to; for a removable drive it holds one folder a disk.
    std::filesystem::path DriveFolder(char letter) const;
    // The host name of the disk folder in a removable drive ("" for none or a fixed drive).
    std::string InsertedDisk(char letter) const;
    [[nodiscard]] Status InsertDisk(char letter, const std::string& disk_host_name);

    char CurrentDrive() const { return current_drive_; }
    void SetCurrentDrive(char letter);
    // "\" or "\CAMPO\DATOS": the current directory of a drive, by its DOS names.
    std::string CurrentDirectory(char letter) const;
    [[nodiscard]] Status ChangeDirectory(std::string_view dos_path);
    [[nodiscard]] Status ChangeDirectory(const DosLocation& location);
    // The current directory of a drive as a location (no components at its root).
    DosLocation CurrentLocation(char letter) const;

    // Makes a DOS path absolute against the current drive and directories; ".." stops at root.
    [[nodiscard]] Result<DosLocation> Locate(std::string_view dos_path) const;
    // The host path of a DOS path. Existing components are found by their DOS names; those
    // that don't exist are spelt as their DOS names. Refuses links leading outside the drive.
    [[nodiscard]] Result<std::filesystem::path> ToHost(std::string_view dos_path) const;
    [[nodiscard]] Result<std::filesystem::path> ToHost(const DosLocation& location) const;
    // "C:\CAMPO\CAMPO.INI": a location as DOS writes it, upper case.
    static std::string ToDosText(const DosLocation& location);
    // Whether a host link found on a drive leads out of it (or nowhere), so that wildcards
    // and listings pass it over as the drive map refuses it by name.
    bool LinkLeavesDrive(char letter, const std::filesystem::path& link) const;
    // The same against a drive root whose links are already resolved: what a listing that
    // checks many links, or checks them away from the map, resolves once.
    static bool LinkLeavesRoot(const std::filesystem::path& real_root,
                               const std::filesystem::path& link);

private:
    struct Drive {
        std::filesystem::path root;
        bool removable = false;
        mutable std::string disk;  // removable drives: the disk in the drive, read when first asked
        mutable bool disk_known = false;
        std::vector<std::string> current;  // current directory components
    };
    Drive* Find(char letter);
    const Drive* Find(char letter) const;

    std::vector<std::pair<char, Drive>> drives_;
    char current_drive_ = 'C';
};

}  // namespace drives
