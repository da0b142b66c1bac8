#include "dos/editor/editor.h"

#include "console/console.h"
#include "dos/editor/editor_file.h"
#include "drives/disk_space.h"

namespace dos {

namespace {

// One clipboard for the whole session, so text can go from one file to another.
std::string& Clipboard() {
    static std::string text;
    return text;
}

// Scan codes of Alt with the menus' letters.
constexpr uint8_t kAltA = 0x1E, kAltE = 0x12, kAltB = 0x30;
// Ctrl+Home and Ctrl+End as a PC keyboard gives them, for backends that send those codes.
constexpr uint8_t kCtrlHomeScan = 0x77, kCtrlEndScan = 0x75;

// Named apart from the table: clang 14 crashes on CP850 literals inside a nested initializer.
constexpr std::string_view kShiftDelete = "Mayús+Supr"_cp850;
constexpr std::string_view kShiftInsert = "Mayús+Ins"_cp850;
constexpr std::string_view kRepeatFind = "Repetir búsqueda"_cp850;

const std::vector<std::vector<MenuItem>>& MenuItems() {
    static const std::vector<std::vector<MenuItem>> kItems = {
        {{"Nuevo", "", 'N'},
         {"Abrir...", "", 'A'},
         {"Guardar", "", 'G'},
         {"Guardar como...", "", 'C'},
         {"Salir", "", 'S'}},
        {{"Cortar", kShiftDelete, 'T'}, {"Copiar", "Ctrl+Ins", 'C'}, {"Pegar", kShiftInsert, 'P'}},
        {{"Buscar...", "", 'B'}, {kRepeatFind, "F3", 'R'}},
    };
    return kItems;
}

}  // namespace

std::string Editor::Title() const {
    if (!dos_path_) return "SIN NOMBRE";
    auto location = drives_.Locate(*dos_path_);
    return location ? drives::DriveMap::ToDosText(*location) : *dos_path_;
}

void Editor::Run(const std::optional<std::string>& dos_path, TextBuffer buffer) {
    dos_path_ = dos_path;
    buffer_ = std::move(buffer);
    while (!leaving_) {
        view_.Draw(buffer_, Title(), -1);
        HandleKey(keys_());
    }
}

void Editor::HandleKey(KeyPress key) {
    bool shift = key.modifiers & keys::kShift;
    bool ctrl = key.modifiers & keys::kCtrl;
    if (key.IsExtended()) {
        int menu = key.scan == keys::kF10 || key.scan == kAltA ? 0
                   : key.scan == kAltE                         ? 1
                   : key.scan == kAltB                         ? 2
                                                               : -1;
        if (menu >= 0) {
            auto chosen = RunMenus(keys_, menu, MenuItems(),
                                   [&](int open) { view_.Draw(buffer_, Title(), open); });
            if (!chosen) return;
            static constexpr Action kActions[3][5] = {
                {Action::New, Action::Open, Action::Save, Action::SaveAs, Action::Exit},
                {Action::Cut, Action::Copy, Action::Paste},
                {Action::Find, Action::FindAgain},
            };
            Do(kActions[chosen->first][chosen->second]);
            return;
        }
        size_t page = size_t(view_.TextRowCount());
        switch (key.scan) {
            case keys::kLeft:
                buffer_.MoveLeft(shift);
                break;
            case keys::kRight:
                buffer_.MoveRight(shift);
                break;
            case keys::kUp:
                buffer_.MoveUp(shift);
                break;
            case keys::kDown:
                buffer_.MoveDown(shift);
                break;
            case keys::kHome:
                if (ctrl)
                    buffer_.MoveTo({0, 0}, shift);
                else
                    buffer_.MoveHome(shift);
                break;
            case keys::kEnd:
                if (ctrl)
                    buffer_.MoveTo({buffer_.lines().size() - 1, buffer_.lines().back().size()},
                                   shift);
                else
                    buffer_.MoveEnd(shift);
                break;
            case kCtrlHomeScan:
                buffer_.MoveTo({0, 0}, shift);
                break;
            case kCtrlEndScan:
                buffer_.MoveTo({buffer_.lines().size() - 1, buffer_.lines().back().size()}, shift);
                break;
            case keys::kPageUp:
                buffer_.MoveUp(shift, page);
                break;
            case keys::kPageDown:
                buffer_.MoveDown(shift, page);
                break;
            case keys::kInsert:
                if (shift)
                    Do(Action::Paste);
                else if (ctrl)
                    Do(Action::Copy);
                else
                    buffer_.ToggleOverwrite();
                break;
            case keys::kDelete:
                if (shift)
                    Do(Action::Cut);
                else
                    buffer_.Delete();
                break;
            case keys::kF3:
                Do(Action::FindAgain);
                break;
            default:
                break;
        }
        return;
    }
    switch (key.code) {
        case keys::kEnter:
            buffer_.SplitLine();
            break;
        case keys::kBackspace:
            buffer_.Backspace();
            break;
        case keys::kEscape:
            break;
        case keys::kTab:
            buffer_.Type('\t');
            break;
        default:
            if (key.code >= 32) buffer_.Type(char(key.code));
            break;
    }
}

void Editor::Do(Action action) {
    switch (action) {
        case Action::New:
            if (SettleChanges()) {
                buffer_ = TextBuffer();
                dos_path_.reset();
            }
            break;
        case Action::Open:
            if (SettleChanges()) Open();
            break;
        case Action::Save:
            (void)Save(dos_path_ ? SaveName::KeepCurrent : SaveName::Ask);
            break;
        case Action::SaveAs:
            (void)Save(SaveName::Ask);
            break;
        case Action::Exit:
            leaving_ = SettleChanges();
            break;
        case Action::Cut:
            if (buffer_.HasSelection()) {
                Clipboard() = buffer_.SelectedText();
                buffer_.DeleteSelection();
            }
            break;
        case Action::Copy:
            if (buffer_.HasSelection()) Clipboard() = buffer_.SelectedText();
            break;
        case Action::Paste:
            buffer_.InsertText(Clipboard());
            break;
        case Action::Find:
            if (auto text = AskText(keys_, "Buscar", "Texto que desea buscar:", last_search_)) {
                last_search_ = *text;
                if (!buffer_.Find(last_search_, LetterCase::Ignore))
                    ShowMessage(keys_, "No se encontró el texto"_cp850);
            }
            break;
        case Action::FindAgain:
            if (last_search_.empty()) return Do(Action::Find);
            if (!buffer_.Find(last_search_, LetterCase::Ignore))
                ShowMessage(keys_, "No se encontró el texto"_cp850);
            break;
    }
}

bool Editor::SettleChanges() {
    if (!buffer_.modified()) return true;
    view_.Draw(buffer_, Title(), -1);
    char answer = AskChoice(
        keys_,
        "¿Guardar los cambios de "_cp850.data() + Title() + "? (Sí/No/Cancelar)"_cp850.data(),
        "SNC");
    if (answer == 'S') return Save(dos_path_ ? SaveName::KeepCurrent : SaveName::Ask);
    return answer == 'N';
}

bool Editor::Save(SaveName name) {
    std::string path = dos_path_.value_or("");
    if (name == SaveName::Ask) {
        auto typed = AskText(keys_, "Guardar como", "Nombre del archivo:", path);
        if (!typed || typed->empty()) return false;
        path = *typed;
    }
    auto host = drives_.ToHost(path);
    if (!host) {
        ShowMessage(keys_, drives::MessageFor(host.error()));
        return false;
    }
    auto location = drives_.Locate(path);
    std::string dos_text = drives::DriveMap::ToDosText(*location);
    std::string text = buffer_.ToDosText();
    drives::Status saved =
        drives::CheckRoomFor(drives_, location->drive, *host, text.size(), dos_text);
    if (saved) saved = SaveEditorFile(*host, text, dos_text);
    if (!saved) {
        ShowMessage(keys_, drives::MessageFor(saved.error()));
        return false;
    }
    context_.StampWithDosClock(*host);
    dos_path_ = path;  // as typed: a new file keeps the spelling it was given
    buffer_.MarkSaved();
    return true;
}

void Editor::Open() {
    auto typed = AskText(keys_, "Abrir", "Nombre del archivo:", "");
    if (!typed || typed->empty()) return;
    auto host = drives_.ToHost(*typed);
    if (!host) {
        ShowMessage(keys_, drives::MessageFor(host.error()));
        return;
    }
    LoadedText loaded = LoadEditorFile(*host);
    std::string dos_text = drives::DriveMap::ToDosText(*drives_.Locate(*typed));
    switch (loaded.problem) {
        case LoadProblem::None:
            buffer_ = TextBuffer(loaded.text);
            dos_path_ = *typed;
            break;
        case LoadProblem::Missing:
            ShowMessage(keys_, drives::MessageFor({drives::ErrorCode::FileNotFound, dos_text}));
            break;
        case LoadProblem::TooLarge:
            ShowMessage(keys_, "El archivo es demasiado grande para editarlo"_cp850);
            break;
        case LoadProblem::NotText:
            ShowMessage(keys_, "No es un archivo de texto"_cp850);
            break;
        case LoadProblem::Unreadable:
            ShowMessage(keys_, drives::MessageFor({drives::ErrorCode::AccessDenied, dos_text}));
            break;
    }
}

}  // namespace dos
