// edit: opens the editor on a file; a file too large or not text is refused before the
// editor takes the screen, and stays as it is.

#include "console/console.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/commands.h"
#include "dos/editor/editor.h"
#include "dos/editor/editor_file.h"
#include "drives/dos_names.h"

namespace dos {

namespace {

drives::Status Edit(CommandContext& context, const CommandWords& words, KeySource keys) {
    if (drives::Status counted = CheckArgumentCount(words, 0, 1); !counted) return counted;
    std::optional<std::string> dos_path;
    TextBuffer buffer;
    if (!words.arguments.empty()) {
        auto location = context.drives.Locate(words.arguments[0]);
        if (!location) return location.error();
        if (location->components.empty() || !drives::IsValidDosName(location->components.back()))
            return drives::Error{drives::ErrorCode::InvalidName, words.arguments[0]};
        auto host = context.drives.ToHost(*location);
        if (!host) return host.error();
        dos_path = words.arguments[0];
        std::string dos_text = drives::DriveMap::ToDosText(*location);
        LoadedText loaded = LoadEditorFile(*host);
        switch (loaded.problem) {
            case LoadProblem::None:
                buffer = TextBuffer(loaded.text);
                break;
            case LoadProblem::Missing:
                break;  // made when saved
            case LoadProblem::TooLarge:
                context.Tell("El archivo es demasiado grande para editarlo - "_cp850.data() +
                             dos_text);
                return AlreadyReported();
            case LoadProblem::NotText:
                context.Tell("No es un archivo de texto - "_cp850.data() + dos_text);
                return AlreadyReported();
            case LoadProblem::Unreadable:
                return drives::Error{drives::ErrorCode::AccessDenied, dos_text};
        }
    }
    int foreground = ForegroundColor(), background = BackgroundColor();
    Editor editor(context, std::move(keys));
    editor.Run(dos_path, std::move(buffer));
    // The screen is handed back blank, in the colours it had, with the cursor at the top.
    SetColor(foreground, background);
    ClearScreen();
    ShowTextCursor(false);
    return drives::Success();
}

}  // namespace

int RunEditWithKeys(CommandContext& context, const CommandWords& words, KeySource keys) {
    drives::Status edited = Edit(context, words, std::move(keys));
    if (!edited) context.Report(edited.error());
    return ExitStatus(edited);
}

drives::Status RunEdit(CommandContext& context, const CommandWords& words) {
    return Edit(context, words, [] { return WaitKeyPress(); });
}

}  // namespace dos
