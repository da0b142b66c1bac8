// del/erase: files only; every file of a folder only after a question; read-only ones stay.

#include "cp850/cp850.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/commands.h"
#include "dos/file_match.h"
#include "dos/host_files.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

drives::Status RunDelete(CommandContext& context, const CommandWords& words) {
    if (drives::Status counted = CheckArgumentCount(words, 1, 1); !counted) return counted;
    auto match = MatchEntries(context.drives, words.arguments[0], {});
    if (!match) return match.error();
    // A hidden or system file is out of del's reach even when named whole.
    std::erase_if(match->entries, [](const MatchedEntry& e) {
        return (e.attributes & (drives::kHidden | drives::kSystem)) != 0;
    });
    bool ask_each = words.HasSwitch("P");
    if (drives::MatchesEverything(match->pattern) && !ask_each) {
        context.terminal.WriteLine("Se eliminarán todos los archivos del directorio."_cp850);
        char answer = context.Ask("¿Está seguro (S/N)? "_cp850, "SN");
        if (answer != 'S') return drives::Success();
    }
    if (match->entries.empty()) return drives::Error{drives::ErrorCode::FileNotFound, {}};
    int failures = 0;
    for (const MatchedEntry& entry : match->entries) {
        if (context.terminal.TakeBreakRequest()) {
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
        std::string dos_text = EntryDosText(*match, entry);
        if (ask_each) {
            char answer = context.Ask(dos_text + ",    ¿Eliminar (S/N)? "_cp850.data(), "SN");
            if (answer == 0) return AlreadyReported();
            if (answer != 'S') continue;
        }
        if (entry.attributes & drives::kReadOnly) {
            context.Report({drives::ErrorCode::AccessDenied, dos_text});
            ++failures;
            continue;
        }
        drives::Status removed = RemoveHostFile(entry.host_path, dos_text);
        if (!removed) {
            context.Report(removed.error());
            ++failures;
        }
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace dos
