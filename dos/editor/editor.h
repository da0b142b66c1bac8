#pragma once
// edit: a full-screen text editor drawn through the console layer.

#include <optional>
#include <string>

#include "dos/command_context.h"
#include "dos/editor/editor_dialogs.h"
#include "dos/editor/editor_view.h"
#include "dos/editor/text_buffer.h"

namespace dos {

class Editor {
public:
    Editor(CommandContext& context, KeySource keys)
        : context_(context), drives_(context.drives), keys_(std::move(keys)) {}

    // Opens `dos_path` (a file that doesn't exist yet is made when saved) or starts untitled.
    // Returns when the person leaves through Archivo > Salir.
    void Run(const std::optional<std::string>& dos_path, TextBuffer buffer);

private:
    enum class Action { New, Open, Save, SaveAs, Exit, Cut, Copy, Paste, Find, FindAgain };
    // Whether saving keeps the file's current name or asks for one.
    enum class SaveName { KeepCurrent, Ask };

    void HandleKey(KeyPress key);
    void Do(Action action);
    // Asks about unsaved changes; false when the person cancelled.
    bool SettleChanges();
    bool Save(SaveName name);
    void Open();
    std::string Title() const;

    CommandContext& context_;  // for the DOS clock that stamps a saved file
    drives::DriveMap& drives_;
    KeySource keys_;
    EditorView view_;
    TextBuffer buffer_;
    std::optional<std::string> dos_path_;
    std::string last_search_;
    bool leaving_ = false;
};

// The edit command with its keys from `keys`, so tests can hold Shift and Alt; prints what
// failed and gives the exit status a command line would.
int RunEditWithKeys(CommandContext& context, const CommandWords& words, KeySource keys);

}  // namespace dos
