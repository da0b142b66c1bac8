// copy: one or several files, wildcards, into a folder or under a name; several sources onto
// one name are joined, as DOS does.

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/commands/overwrite_question.h"
#include "dos/destination.h"
#include "dos/file_match.h"
#include "dos/host_files.h"
#include "drives/attributes.h"
#include "drives/disk_space.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

struct Source {
    fs::path host_path;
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
    // /A and /B (text or binary) are taken and every copy is binary: a text copy would stop
    // at the first Ctrl+Z and drop what follows. /V has nothing to check, since every copy is
    // written whole and renamed into place.
    for (const std::string& s : words.switches)
        if (s != "Y" && s != "-Y" && s != "A" && s != "B" && s != "V")
            return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    if (words.arguments.size() > 2) {
        context.Report({drives::ErrorCode::TooManyParameters, {}});
        PrintCount(context, 0);
        return AlreadyReported();
    }
    std::vector<std::string> source_texts = SplitPlus(words.arguments[0]);
    bool plus_list = source_texts.size() > 1;
    bool listed = plus_list;
    std::vector<Source> sources;
    for (const std::string& text : source_texts) {
        if (text.empty()) continue;
        auto match = MatchEntries(context.drives, text, {});
        if (!match) {
            context.Report(match.error());
            PrintCount(context, 0);
            return AlreadyReported();
        }
        // Copy never finds a hidden or system file, not even by its whole name, as in DOS.
        std::erase_if(match->entries, [](const MatchedEntry& e) {
            return (e.attributes & (drives::kHidden | drives::kSystem)) != 0;
        });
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
            sources.push_back({entry.host_path, entry.dos_name, EntryDosText(*match, entry)});
    }
    if (sources.empty()) return drives::Error{drives::ErrorCode::SyntaxError, {}};

    // "copy a+b" with no destination appends b to a; "copy a+,," gives a the time of now.
    std::string destination_text = words.arguments.size() > 1 ? words.arguments[1] : "";
    if (destination_text.empty() && plus_list && !drives::HasWildcards(source_texts[0]))
        destination_text = sources.front().dos_text;
    auto destination = ResolveDestination(context.drives, destination_text);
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
    bool join = (plus_list || sources.size() > 1) && !destination->is_folder &&
                !drives::HasWildcards(destination->name);

    // Each group becomes one destination file: one source each, or all of them when joined.
    std::vector<std::vector<Source>> groups;
    if (join)
        groups.push_back(sources);
    else
        for (const Source& source : sources) groups.push_back({source});

    OverwriteQuestion overwrite(context, words);
    int copied = 0;
    // A Ctrl+C, between files or in the middle of one, ends the whole copy: the file being
    // written goes, and no other is begun.
    bool stopped = false;
    auto stop_requested = [&] { return stopped = stopped || context.terminal.TakeBreakRequest(); };
    for (const std::vector<Source>& group : groups) {
        if (stop_requested()) {
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
        const Source& first = group.front();
        fs::path target = destination->HostTarget(first.dos_name);
        std::string target_text = destination->DosTarget(first.dos_name);
        if (listed)
            for (const Source& source : group) context.terminal.WriteLine(source.dos_text);
        std::error_code error;
        bool target_exists = fs::exists(fs::symlink_status(target, error));
        bool onto_a_source = false;
        for (const Source& source : group)
            onto_a_source =
                onto_a_source || (target_exists && fs::equivalent(source.host_path, target, error));
        if (onto_a_source && !join) {
            context.terminal.WriteLine("No se puede copiar un archivo en sí mismo"_cp850);
            continue;
        }
        if (target_exists) {
            // A folder, or a file DOS won't replace: read-only, hidden or system.
            if (fs::is_directory(target, error) ||
                (drives::ReadDosAttributes(target) &
                 (drives::kReadOnly | drives::kHidden | drives::kSystem))) {
                context.Report({drives::ErrorCode::AccessDenied, target_text});
                continue;
            }
            // Joining onto one of its own sources replaces it with what it held and more: the
            // sources are read whole before the result takes its place, so nothing is asked.
            if (!onto_a_source) {
                OverwriteAnswer answer = overwrite.Ask(target_text);
                if (answer == OverwriteAnswer::Cancel) break;
                if (answer == OverwriteAnswer::No) continue;
            }
        }
        std::vector<fs::path> from;
        uint64_t bytes = 0;
        for (const Source& source : group) {
            from.push_back(source.host_path);
            bytes += fs::file_size(source.host_path, error);
        }
        drives::Status done =
            CheckRoomFor(context.drives, destination->folder.drive, target, bytes, target_text);
        if (done) done = CopyHostFiles(from, target, target_text, stop_requested);
        if (stopped) {
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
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
