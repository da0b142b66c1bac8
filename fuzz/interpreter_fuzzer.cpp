// Whole command lines through the interpreter, as typed at its prompt, on a throw-away drive C
// laid out afresh for every input (files, a hidden and a read-only one, links in and out) and
// a removable drive A:, with the answers to the commands' questions taken from the input too.
// Nothing may crash or hang, and nothing outside the drives may change.

#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>

#include "dos/command_context.h"
#include "dos/run_line.h"
#include "dos/terminal.h"
#include "drives/attributes.h"
#include "drives/drive_map.h"
#include "fuzz/fuzz_machine.h"

namespace fs = std::filesystem;

namespace {

fs::path root, drive_a, drive_c, outside;
constexpr const char* kSecret = "fuera";

struct AnswersRanOut {};

// Answers questions from the input; once they run out the run ends, as a headless one does.
class FuzzTerminal final : public dos::Terminal {
public:
    explicit FuzzTerminal(std::string answers) : answers_(answers.begin(), answers.end()) {}
    void Write(std::string_view text) override { written_ += text.size(); }
    KeyPress ReadKey() override {
        if (answers_.empty()) throw AnswersRanOut{};
        char c = answers_.front();
        answers_.pop_front();
        if (c == '\x03') break_ = true;
        return KeyPress::Character(c == '\n' ? keys::kEnter : uint8_t(c));
    }
    std::string ReadLine() override {
        std::string line;
        for (;;) {
            KeyPress key = ReadKey();
            if (key.code == keys::kEnter || key.code == keys::kCtrlC) return line;
            line += char(key.code);
        }
    }
    bool TakeBreakRequest() override { return std::exchange(break_, false); }
    int Rows() const override { return 25; }
    int Columns() const override { return 80; }
    void ClearScreen() override {}
    void EraseCurrentLine() override {}

private:
    std::deque<char> answers_;
    bool break_ = false;
    size_t written_ = 0;
};

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void LayOutDrives() {
    std::error_code error;
    fs::remove_all(drive_c, error);
    fs::remove_all(drive_a, error);
    fs::create_directories(drive_c / "OBRAS" / "SUB");
    fs::create_directories(drive_a);
    Write(drive_c / "CAMPO.INI", "C:\\CAMPO\\\r\n");
    Write(drive_c / "OBRAS" / "DATOS.TXT", "uno\r\ndos\r\n");
    Write(drive_c / "OBRAS" / "SUB" / "PUNTOS.DAT", "1,2,3\r\n");
    Write(drive_c / "Informe largo.txt", "informe");
    Write(drive_c / "OCULTO.SYS", "oculto");
    Write(drive_c / "FIJO.TXT", "fijo");
    (void)drives::WriteDosAttributes(drive_c / "OCULTO.SYS", drives::kHidden | drives::kSystem);
    (void)drives::WriteDosAttributes(drive_c / "FIJO.TXT", drives::kReadOnly);
    fs::create_directory_symlink("OBRAS", drive_c / "DENTRO");
    fs::create_directory_symlink(outside, drive_c / "FUERA");
    fs::create_symlink(outside / "secreto.txt", drive_c / "OBRAS" / "SECRETO.LNK");
}

void CheckOutsideUntouched() {
    std::ifstream in(outside / "secreto.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    char value[16];
    if (text != kSecret ||
        getxattr((outside / "secreto.txt").c_str(), "user.DOSATTRIB", value, sizeof value) >= 0)
        std::abort();
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(outside))
        entries += entry.path().filename() != "secreto.txt" ? 1 : 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        if (name != "A" && name != "B" && name != "C" && name != "outside") ++entries;
    }
    if (entries != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = PrepareFuzzDrives().parent_path();
    drive_a = root / "A";
    drive_c = root / "C";
    outside = root / "outside";
    fs::create_directories(outside);
    Write(outside / "secreto.txt", kSecret);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view lines = input.substr(0, split);
    std::string answers =
        split == std::string_view::npos ? std::string() : std::string(input.substr(split + 1));

    LayOutDrives();
    StartFuzzMachine();
    drives::DriveMap drives({{'A', drive_a}, {'C', drive_c}});
    FuzzTerminal terminal(answers);
    dos::CommandContext context{terminal, drives};
    context.interactive = true;
    int commands = 0;
    try {
        while (!lines.empty() && commands++ < 4 && !context.exit_requested) {
            size_t end = lines.find('\n');
            (void)dos::RunLine(context, lines.substr(0, end));
            lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
        }
    } catch (const AnswersRanOut&) {
    } catch (const ProgramEnded&) {
        // edit reads the console's own keys, and the headless script is empty
    }
    CheckOutsideUntouched();
    return 0;
}
