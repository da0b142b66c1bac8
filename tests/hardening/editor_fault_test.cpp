// The editor saving onto a full disk, into a read-only folder and over a file marked read-only:
// it says why on the screen, and the file on the disk stays as it was.

#include <deque>
#include <optional>

#include "console/console.h"
#include "dos/editor/editor.h"
#include "drives/attributes.h"
#include "tests/console/console_fixture.h"
#include "tests/dos/dos_fixture.h"
#include "tests/hardening/small_disk.h"

namespace {

struct KeysRanOut {};

constexpr size_t kDiskBytes = 64 * 1024;
constexpr uint8_t kAltA = 0x1E;  // Alt+A opens the Archivo menu

class EditorFaultTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        SetScreenMode(9);
        folder_ = std::filesystem::temp_directory_path() /
                  ("campo-edit-fault-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        drives_ = std::make_unique<drives::DriveMap>(
            std::vector<std::pair<char, std::filesystem::path>>{{'C', folder_}});
    }
    void TearDown() override {
        disk_.reset();
        std::error_code error;
        if (!HasFailure()) std::filesystem::remove_all(folder_, error);
    }

    // Types a character at the top of the file, saves, notes the message the save gives, then
    // leaves without saving again.
    void EditAndSave(const std::string& dos_path) {
        keys_ = {KeyPress::Character('x'),
                 KeyPress::Extended(kAltA, keys::kAlt),
                 KeyPress::Character('G'),
                 KeyPress::Character(keys::kEnter),
                 KeyPress::Extended(kAltA, keys::kAlt),
                 KeyPress::Character('S'),
                 KeyPress::Character('N')};
        dos::CommandContext context{terminal_, *drives_};
        dos::CommandWords words = dos::ParseCommand("edit " + dos_path);
        try {
            (void)dos::RunEditWithKeys(context, words, [this] {
                NoteScreen();
                if (keys_.empty()) throw KeysRanOut{};
                KeyPress key = keys_.front();
                keys_.pop_front();
                return key;
            });
        } catch (const KeysRanOut&) {
            ADD_FAILURE() << "the editor asked for more keys than a save and a way out";
        }
    }
    void NoteScreen() {
        for (int row = 1; row <= TextRows(); ++row) {
            std::string text;
            for (int column = 1; column <= TextColumns(); ++column)
                text += char(CellCharacter(row, column));
            screens_ += cp850::ToUtf8(text) + "\n";
        }
    }
    std::string HostFile(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Lines(size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += "linea de datos del levantamiento\r\n";
        return text;
    }

    std::filesystem::path folder_;
    std::unique_ptr<drives::DriveMap> drives_;
    std::unique_ptr<SmallDisk> disk_;
    ScriptTerminal terminal_;
    std::deque<KeyPress> keys_;
    std::string screens_;
};

TEST_F(EditorFaultTest, ASaveOntoAFullDiskKeepsTheFileAsItWas) {
    disk_ = std::make_unique<SmallDisk>(folder_, kDiskBytes);
    // Saving needs room for the new text beside the old until it replaces it.
    const std::string before = Lines(40 * 1024);
    std::ofstream(folder_ / "NOTAS.TXT", std::ios::binary) << before;
    std::optional<FileSizeLimit> limit;
    if (!disk_->mounted()) limit.emplace(kDiskBytes / 2);
    EditAndSave("C:\\NOTAS.TXT");
    limit.reset();
    EXPECT_NE(screens_.find(disk_->mounted() ? "Disco lleno - C:\\NOTAS.TXT" : "C:\\NOTAS.TXT"),
              std::string::npos);
    EXPECT_TRUE(HostFile("NOTAS.TXT") == before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"NOTAS.TXT"}) << "no staging file is left";
}

TEST_F(EditorFaultTest, ASaveIntoAReadOnlyFolderIsRefused) {
    disk_ = std::make_unique<SmallDisk>(folder_, kDiskBytes);
    std::ofstream(folder_ / "NOTAS.TXT", std::ios::binary) << "original\r\n";
    bool read_only = disk_->MakeReadOnly();
    if (!read_only) {
        if (geteuid() == 0)
            GTEST_SKIP() << "root writes through permissions and nothing can be mounted";
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    EditAndSave("C:\\NOTAS.TXT");
    if (!read_only)
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    EXPECT_NE(screens_.find("Acceso denegado - C:\\NOTAS.TXT"), std::string::npos);
    EXPECT_EQ(HostFile("NOTAS.TXT"), "original\r\n");
}

}  // namespace

namespace {

TEST_F(EditorFaultTest, AFileMarkedReadOnlyIsNotSavedOver) {
    std::ofstream(folder_ / "NOTAS.TXT", std::ios::binary) << "original\r\n";
    ASSERT_TRUE(
        drives::WriteDosAttributes(folder_ / "NOTAS.TXT", drives::kReadOnly | drives::kArchive)
            .ok());
    EditAndSave("C:\\NOTAS.TXT");
    EXPECT_NE(screens_.find("Acceso denegado - C:\\NOTAS.TXT"), std::string::npos);
    EXPECT_EQ(HostFile("NOTAS.TXT"), "original\r\n");
    EXPECT_EQ(drives::ReadDosAttributes(folder_ / "NOTAS.TXT") & drives::kReadOnly,
              drives::kReadOnly);
}

}  // namespace

namespace {

TEST_F(EditorFaultTest, ASavedFileKeepsItsAttributes) {
    std::ofstream(folder_ / "CAMPO.INI", std::ios::binary) << "C:\\CAMPO\\\r\n";
    ASSERT_TRUE(
        drives::WriteDosAttributes(folder_ / "CAMPO.INI", drives::kHidden | drives::kSystem).ok());
    EditAndSave("C:\\CAMPO.INI");
    EXPECT_EQ(HostFile("CAMPO.INI"), "xC:\\CAMPO\\\r\n");
    EXPECT_EQ(drives::ReadDosAttributes(folder_ / "CAMPO.INI"),
              drives::kHidden | drives::kSystem | drives::kArchive);
}

}  // namespace
