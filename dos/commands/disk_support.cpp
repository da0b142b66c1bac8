#include "dos/commands/disk_support.h"

#include "cp850/cp850.h"
#include "drives/disk_swap.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

std::optional<char> DriveArgument(CommandContext& context, const std::string& text) {
    if (text.size() < 2 || text[1] != ':' || !context.drives.HasDrive(text[0])) {
        context.Report({drives::ErrorCode::InvalidDrive, text});
        return std::nullopt;
    }
    return drives::UpperDosChar(text[0]);
}

bool RefuseFixed(CommandContext& context, char letter, std::string_view command) {
    if (context.drives.IsRemovable(letter)) return false;
    context.Tell(std::string(command) + ": no se puede usar con la unidad fija " + letter +
                 ": (solo con las unidades de disquete A: y B:)"_cp850.data());
    return true;
}

drives::Status EmptyDisk(CommandContext& context, char letter, bool keep_recoverable) {
    fs::path drive_folder = context.drives.DriveFolder(letter);
    auto fresh = drives::PreparedDisk::Create(drive_folder);
    if (!fresh) return fresh.error();
    return fresh->Commit(context.drives.InsertedDisk(letter), keep_recoverable
                                                                  ? drives::OldDisk::KeepForUnformat
                                                                  : drives::OldDisk::Discard);
}

bool HasKeptFormat(const fs::path& disk) {
    std::error_code error;
    return fs::is_directory(disk / std::string(drives::kKeptByFormat), error);
}

drives::Status RestoreFormattedDisk(CommandContext& context, char letter) {
    return drives::RestoreKeptDisk(context.drives.DriveFolder(letter),
                                   context.drives.InsertedDisk(letter));
}

}  // namespace dos
