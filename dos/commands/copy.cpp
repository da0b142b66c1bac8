// copy: one or several files, wildcards, into a folder or under a name; several sources onto
// one name are joined, as DOS does.

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/commands/overwrite_question.h"
#include "dos/destination.h"
#include "dos/file_match.h"
#include "dos/host_files.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

struct Source {
    fs::path host_path;
    std::string host_name;
    std::string dos_name;
    std::string dos_text;
};

void PrintCount(CommandContext& context, int copied) {
    context.terminal.WriteLine("        "_cp850.data() + std::to_string(copied) +
                               " archivo(s) copiado(s)");
}

std::vector<std::string> SplitPlus(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t plus; (plus = text.find('+', start)) != std::string::npos; start = plus + 1)
        parts.push_back(text.substr(start, plus - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

drives::Status RunCopy(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    if (words.arguments.size() > 2) {
        context.Report({drives::ErrorCode::TooManyParameters, {}});
        PrintCount(context, 0);
        return AlreadyReported();
    }
    std::vector<std::string> source_texts = SplitPlus(words.arguments[0]);
    bool listed = source_texts.size() > 1;
    std::vector<Source> sources;
    for (const std::string& text : source_texts) {
        if (text.empty()) continue;
        auto match = MatchEntries(context.drives, text, {});
        if (!match) {
            context.Report(match.error());
            PrintCount(context, 0);
            return AlreadyReported();
        }
        if (match->entries.empty()) {
            auto location = context.drives.Locate(text);
            context.Report(
                {drives::ErrorCode::FileNotFound, drives::DriveMap::ToDosText(*location)});
            PrintCount(context, 0);
            return AlreadyReported();
        }
        // A folder named alone stands for "*.*": its files are listed as with wildcards.
        listed = listed || drives::HasWildcards(match->pattern);
        for (const MatchedEntry& entry : match->entries)
            sources.push_back({entry.host_path, entry.host_path.filename().string(), entry.dos_name,
                               EntryDosText(*match, entry)});
    }
    if (sources.empty()) return drives::Error{drives::ErrorCode::SyntaxError, {}};

    auto destination =
        ResolveDestination(context.drives, words.arguments.size() > 1 ? words.arguments[1] : "");
    if (!destination) {
        context.Report(destination.error());
        PrintCount(context, 0);
        return AlreadyReported();
    }
    if (!destination->is_folder && !drives::HasWildcards(destination->name) &&
        !drives::IsValidDosName(destination->name)) {
        context.Report({drives::ErrorCode::InvalidName, destination->name});
        PrintCount(context, 0);
        return AlreadyReported();
    }
    bool join =
        sources.size() > 1 && !destination->is_folder && !drives::HasWildcards(destination->name);

    // Each group becomes one destination file: one source each, or all of them when joined.
    std::vector<std::vector<Source>> groups;
    if (join)
        groups.push_back(sources);
    else
        for (const Source& source : sources) groups.push_back({source});

    OverwriteQuestion overwrite(context);
    int copied = 0;
    for (const std::vector<Source>& group : groups) {
        if (context.terminal.TakeBreakRequest()) {
            context.terminal.WriteLine("^C");
            break;
        }
        const Source& first = group.front();
        fs::path target = destination->HostTarget(first.dos_name);
        std::string target_text = destination->DosTarget(first.dos_name);
        if (listed)
            for (const Source& source : group) context.terminal.WriteLine(source.dos_text);
        std::error_code error;
        bool target_exists = fs::exists(fs::symlink_status(target, error));
        bool onto_itself = false;
        for (const Source& source : group)
            onto_itself =
                onto_itself || (target_exists && fs::equivalent(source.host_path, target, error));
        if (onto_itself && !join) {
            context.terminal.WriteLine("No se puede copiar un archivo en sí mismo"_cp850);
            continue;
        }
        if (onto_itself) {
            // Joining onto the first source would read what is being written.
            context.terminal.WriteLine(
                "El contenido del destino se perdió antes de copiarlo"_cp850);
            continue;
        }
        if (target_exists) {
            if (fs::is_directory(target, error)) {
                context.Report({drives::ErrorCode::AccessDenied, target_text});
                continue;
            }
            if (drives::ReadDosAttributes(target) & drives::kReadOnly) {
                context.Report({drives::ErrorCode::AccessDenied, target_text});
                continue;
            }
            OverwriteAnswer answer = overwrite.Ask(target_text);
            if (answer == OverwriteAnswer::Cancel) break;
            if (answer == OverwriteAnswer::No) continue;
        }
        std::vector<fs::path> from;
        for (const Source& source : group) from.push_back(source.host_path);
        drives::Status done = CopyHostFiles(from, target, target_text,
                                            [&] { return context.terminal.TakeBreakRequest(); });
        if (!done) {
            drives::Error failure = done.error();
            // A source that went after it was listed is named itself, not the copy it would make.
            if (failure.code == drives::ErrorCode::FileNotFound)
                for (const Source& source : group)
                    if (!fs::exists(fs::symlink_status(source.host_path, error)))
                        failure.detail = source.dos_text;
            context.Report(failure);
            continue;
        }
        // A joined file is a new one: it takes the clock's time, a copy keeps its source's.
        if (join) context.StampWithDosClock(target);
        ++copied;
    }
    PrintCount(context, copied);
    return copied == int(groups.size()) ? drives::Success() : AlreadyReported();
}

}  // namespace dos
