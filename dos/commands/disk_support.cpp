#include "dos/commands/disk_support.h"

#include "cp850/cp850.h"
#include "dos/volume.h"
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

drives::Status EmptyDisk(const fs::path& disk, bool keep_recoverable) {
    std::error_code error;
    fs::path kept = disk / std::string(kKeptByFormat);
    fs::remove_all(kept, error);
    if (error) return drives::HostFailure(error, {});
    if (keep_recoverable) {
        fs::create_directory(kept, error);
        if (error) return drives::HostFailure(error, {});
        (void)WriteVolumeLabel(
            kept, ReadVolumeLabel(disk));  // a host without attributes loses only the label
    }
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(disk, error), end; !error && it != end; it.increment(error))
        if (it->path() != kept) entries.push_back(it->path());
    if (error) return drives::HostFailure(error, {});
    for (const fs::path& entry : entries) {
        if (keep_recoverable)
            fs::rename(entry, kept / entry.filename(), error);
        else
            fs::remove_all(entry, error);
        if (error) return drives::HostFailure(error, {});
    }
    return drives::Success();
}

bool HasKeptFormat(const fs::path& disk) {
    std::error_code error;
    return fs::is_directory(disk / std::string(kKeptByFormat), error);
}

drives::Status RestoreFormattedDisk(const fs::path& disk) {
    std::error_code error;
    fs::path kept = disk / std::string(kKeptByFormat);
    if (!fs::is_directory(kept, error)) return drives::Error{drives::ErrorCode::FileNotFound, {}};
    std::vector<fs::path> written_since;
    for (fs::directory_iterator it(disk, error), end; !error && it != end; it.increment(error))
        if (it->path() != kept) written_since.push_back(it->path());
    if (error) return drives::HostFailure(error, {});
    for (const fs::path& entry : written_since) {
        fs::remove_all(entry, error);
        if (error) return drives::HostFailure(error, {});
    }
    for (fs::directory_iterator it(kept, error), end; !error && it != end; it.increment(error)) {
        fs::rename(it->path(), disk / it->path().filename(), error);
        if (error) return drives::HostFailure(error, {});
    }
    drives::Status labelled = WriteVolumeLabel(disk, ReadVolumeLabel(kept));
    fs::remove_all(kept, error);
    if (error) return drives::HostFailure(error, {});
    return labelled;
}

}  // namespace dos
