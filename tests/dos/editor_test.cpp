// The editor on the headless console: editing, selecting, the clipboard, saving with accents,
// the question about unsaved changes, and the files it refuses.

#include "dos/editor/editor.h"

#include <deque>

#include "console/console.h"
#include "dos/editor/editor_file.h"
#include "dos_fixture.h"
#include "tests/console/console_fixture.h"

namespace {

struct KeysRanOut {};

class EditorTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        SetScreenMode(9);
        folder_ = std::filesystem::temp_directory_path() /
                  ("campo-edit-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        drives_ = std::make_unique<drives::DriveMap>(
            std::vector<std::pair<char, std::filesystem::path>>{{'C', folder_}});
    }
    void TearDown() override {
        std::error_code error;
        if (!HasFailure()) std::filesystem::remove_all(folder_, error);
    }

    void Text(std::string_view utf8) {
        for (char c : cp850::FromUtf8(utf8)) keys_.push_back(KeyPress::Character(uint8_t(c)));
    }
    void Key(uint8_t scan, uint8_t modifiers = 0) {
        keys_.push_back(KeyPress::Extended(scan, modifiers));
    }
    void Menu(uint8_t alt_scan, char item) {
        Key(alt_scan, keys::kAlt);
        keys_.push_back(KeyPress::Character(uint8_t(item)));
    }
    static constexpr uint8_t kAltA = 0x1E, kAltE = 0x12, kAltB = 0x30;

    // Runs "edit <line>" with the keys queued, and gives what the command printed.
    std::string Edit(const std::string& argument) {
        dos::CommandContext context{terminal_, *drives_};
        dos::CommandWords words = dos::ParseCommand("edit " + argument);
        int status = dos::RunEditWithKeys(context, words, [this] {
            if (keys_.empty()) throw KeysRanOut{};
            KeyPress key = keys_.front();
            keys_.pop_front();
            on_key_();
            return key;
        });
        last_status_ = status;
        return terminal_.output;
    }
    std::string HostFile(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Row(int row) {
        std::string text;
        for (int column = 1; column <= TextColumns(); ++column)
            text += char(CellCharacter(row, column));
        return cp850::ToUtf8(text);
    }

    std::filesystem::path folder_;
    std::unique_ptr<drives::DriveMap> drives_;
    ScriptTerminal terminal_;
    std::deque<KeyPress> keys_;
    std::function<void()> on_key_ = [] {};
    int last_status_ = 0;
};

TEST_F(EditorTest, EditsAndSavesAFileWithAccentsAsCp850WithCrLf) {
    std::ofstream(folder_ / "notas.txt", std::ios::binary)
        << cp850::FromUtf8("año\r\nsegunda línea\r\n");
    Key(keys::kDown);
    Key(keys::kEnd);
    Text(" más");
    keys_.push_back(KeyPress::Character(keys::kEnter));
    Text("¡nueva!");
    Key(keys::kUp);
    Key(keys::kHome);
    Key(keys::kDelete);  // "egunda"
    Menu(kAltA, 'G');
    Menu(kAltA, 'S');
    EXPECT_EQ(Edit("c:\\NOTAS.TXT"), "");
    EXPECT_EQ(HostFile("notas.txt"), cp850::FromUtf8("año\r\negunda línea más\r\n¡nueva!\r\n"));
    EXPECT_EQ(last_status_, 0);
}

TEST_F(EditorTest, StatusLineFollowsTheCursorAndTheTitleNamesTheFile) {
    std::ofstream(folder_ / "x.txt", std::ios::binary) << "uno\r\ndos\r\n";
    Key(keys::kDown);
    Key(keys::kRight);
    Key(keys::kRight);
    Menu(kAltA, 'S');
    std::string status, title;
    int seen = 0;
    on_key_ = [&] {
        if (++seen == 4) {  // drawn after the three moves, before the menu
            status = Row(25);
            title = Row(2);
        }
    };
    Edit("x.txt");
    EXPECT_NE(status.find("Línea:2 Col:3"), std::string::npos) << status;
    EXPECT_NE(title.find(" C:\\X.TXT "), std::string::npos) << title;
}

TEST_F(EditorTest, ShiftSelectsAndTheClipboardCutsCopiesAndPastes) {
    std::ofstream(folder_ / "x.txt", std::ios::binary) << "abcdef\r\nxyz";
    for (int i = 0; i < 3; ++i) Key(keys::kRight, keys::kShift);
    Key(keys::kDelete, keys::kShift);  // cut "abc"
    Key(keys::kDown);
    Key(keys::kEnd);
    Key(keys::kInsert, keys::kShift);  // paste after "xyz"
    Key(keys::kHome);
    Key(keys::kRight, keys::kShift);
    Key(keys::kInsert, keys::kCtrl);  // copy "x"
    Key(keys::kUp);
    Key(keys::kHome);
    Menu(kAltE, 'P');  // paste through the menu
    Menu(kAltA, 'G');
    Menu(kAltA, 'S');
    Edit("x.txt");
    EXPECT_EQ(HostFile("x.txt"), "xdef\r\nxyzabc");
}

TEST_F(EditorTest, LeavingWithChangesAsksAndNoLosesNothingOnDisk) {
    std::ofstream(folder_ / "x.txt", std::ios::binary) << "original";
    Text("cambio ");
    Menu(kAltA, 'S');
    keys_.push_back(KeyPress::Character('c'));  // cancel: stays in the editor
    Menu(kAltA, 'S');
    keys_.push_back(KeyPress::Character('n'));
    Edit("x.txt");
    EXPECT_EQ(HostFile("x.txt"), "original");
    EXPECT_TRUE(keys_.empty());

    Text("sí ");
    Menu(kAltA, 'S');
    keys_.push_back(KeyPress::Character('s'));
    Edit("x.txt");
    EXPECT_EQ(HostFile("x.txt"), cp850::FromUtf8("sí original"));
}

TEST_F(EditorTest, AFileThatDoesNotExistIsMadeWhenSavedAndNotBefore) {
    Text("nuevo");
    bool made_early = false;
    size_t before_save = keys_.size();
    on_key_ = [&] {
        if (keys_.size() + 1 >= before_save - 1)
            made_early = made_early || std::filesystem::exists(folder_ / "NUEVO.TXT");
    };
    Menu(kAltA, 'G');
    Menu(kAltA, 'S');
    Edit("nuevo.txt");
    EXPECT_FALSE(made_early);
    EXPECT_EQ(HostFile("NUEVO.TXT"), "nuevo");
}

TEST_F(EditorTest, UntitledTextAsksForANameAndFindSelectsTheMatch) {
    Text("uno dos tres");
    Key(keys::kHome);
    Menu(kAltB, 'B');
    Text("DOS");
    keys_.push_back(KeyPress::Character(keys::kEnter));
    Key(keys::kDelete);  // the match is selected: Delete takes it away
    Menu(kAltA, 'S');
    keys_.push_back(KeyPress::Character('s'));  // save? yes: asks the name
    Text("sin.txt");
    keys_.push_back(KeyPress::Character(keys::kEnter));
    Edit("");
    EXPECT_EQ(HostFile("SIN.TXT"), "uno  tres");
}

TEST_F(EditorTest, RefusesFilesThatAreNotTextOrTooLargeAndLeavesThem) {
    std::string binary("MZ\0\1\2\3", 6);
    std::ofstream(folder_ / "prog.exe", std::ios::binary) << binary;
    EXPECT_NE(cp850::ToUtf8(Edit("prog.exe")).find("No es un archivo de texto - C:\\PROG.EXE"),
              std::string::npos);
    EXPECT_EQ(HostFile("prog.exe"), binary);
    std::filesystem::resize_file(folder_ / "prog.exe", 0);
    std::ofstream(folder_ / "grande.txt", std::ios::binary) << "a";
    std::filesystem::resize_file(folder_ / "grande.txt", dos::kEditorMaxBytes + 1);
    terminal_.output.clear();
    EXPECT_NE(Edit("grande.txt").find("demasiado grande"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "grande.txt"), dos::kEditorMaxBytes + 1);
    terminal_.output.clear();
    EXPECT_NE(cp850::ToUtf8(Edit("a<b.txt")).find("no válido"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(EditorTest, CtrlHomeAndCtrlEndGoToTheEndsOfTheText) {
    std::ofstream(folder_ / "x.txt", std::ios::binary) << "uno\r\ndos\r\ntres";
    Key(keys::kEnd, keys::kCtrl);
    Text("!");
    Key(keys::kHome, keys::kCtrl);
    Text("¡");
    Menu(kAltA, 'G');
    Menu(kAltA, 'S');
    Edit("x.txt");
    EXPECT_EQ(HostFile("x.txt"), cp850::FromUtf8("¡uno\r\ndos\r\ntres!"));
}

TEST_F(EditorTest, TabsRunToTheNextStopAndAreSavedAsTabs) {
    std::ofstream(folder_ / "t.txt", std::ios::binary) << "a\tb\r\n";
    Key(keys::kEnd);
    std::string text_row, status;
    on_key_ = [&] {
        if (keys_.size() == 1) {  // Alt+A just taken: the screen drawn with the cursor after "b"
            text_row = Row(3);
            status = Row(25);
        }
    };
    Menu(kAltA, 'S');
    Edit("t.txt");
    EXPECT_EQ(text_row.substr(0, 10), "a       b ");
    EXPECT_NE(status.find("Col:10"), std::string::npos) << status;
    EXPECT_EQ(HostFile("t.txt"), "a\tb\r\n");
}

}  // namespace
