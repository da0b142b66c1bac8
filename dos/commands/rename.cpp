// rename/ren: files only, wildcards taking characters from the old name.

#include "cp850/cp850.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/commands.h"
#include "dos/file_match.h"
#include "dos/host_files.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

drives::Status RunRename(CommandContext& context, const CommandWords& words) {
    if (drives::Status counted = CheckArgumentCount(words, 2, 2); !counted) return counted;
    const std::string& new_pattern = words.arguments[1];
    if (new_pattern.find_first_of("\\:") != std::string::npos) {
        context.Tell("Parámetro no válido: el nombre nuevo no lleva unidad ni ruta"_cp850);
        return AlreadyReported();
    }
    auto match = MatchEntries(context.drives, words.arguments[0], {.folder_means_contents = false});
    if (!match) return match.error();
    if (match->entries.empty()) {
        context.terminal.WriteLine("Nombre de archivo duplicado o archivo no encontrado"_cp850);
        return AlreadyReported();
    }
    int failures = 0;
    for (const MatchedEntry& entry : match->entries) {
        // The new name is the 8.3 name DOS makes of the one typed.
        std::string new_name = drives::HasWildcards(new_pattern)
                                   ? drives::ApplyRenamePattern(new_pattern, entry.dos_name)
                                   : drives::MakeEightThree(new_pattern).value_or(new_pattern);
        if (!drives::IsValidDosName(new_name) || !drives::FitsEightThree(new_name)) {
            context.Report({drives::ErrorCode::InvalidName, new_pattern});
            ++failures;
            continue;
        }
        fs::path target = match->host_folder / drives::DosNameToHost(new_name);
        std::error_code error;
        auto existing = drives::FindHostName(match->host_folder, new_name);
        // Changing only the case of a name is a rename of the same file.
        if (existing && *existing != entry.host_path.filename().string() &&
            !fs::equivalent(match->host_folder / *existing, entry.host_path, error)) {
            context.terminal.WriteLine("Nombre de archivo duplicado o archivo no encontrado"_cp850);
            ++failures;
            continue;
        }
        drives::Status moved = MoveHostFile(entry.host_path, target, EntryDosText(*match, entry));
        if (!moved) {
            context.Report(moved.error());
            ++failures;
        }
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace dos
