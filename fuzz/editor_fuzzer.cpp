// The editor driven by any keys a person could press (characters, extended keys with Shift,
// Ctrl and Alt, the menus and their dialogs) on a small CP850 file of the throw-away drive C,
// in the 80×25 text screen of a headless console. Nothing may crash or hang, and a file the
// editor saves is CP850 text with CR LF lines on the drive.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>

#include "console/console.h"
#include "dos/editor/editor.h"
#include "dos/run_line.h"
#include "fuzz/fuzz_machine.h"

namespace fs = std::filesystem;

namespace {

fs::path drive_c;

struct KeysRanOut {};

// Records nothing: the editor draws on the console, the terminal only takes its last words.
class QuietTerminal final : public dos::Terminal {
public:
    void Write(std::string_view) override {}
    KeyPress ReadKey() override { throw KeysRanOut{}; }
    std::string ReadLine() override { throw KeysRanOut{}; }
    bool TakeBreakRequest() override { return false; }
    int Rows() const override { return 25; }
    int Columns() const override { return 80; }
    void ClearScreen() override {}
    void EraseCurrentLine() override {}
};

// The keys the editor reacts to most, so that the fuzzer reaches the menus and dialogs soon.
KeyPress NextKey(FuzzedDataProvider& input) {
    static constexpr uint8_t kScans[] = {
        keys::kUp,  keys::kDown,   keys::kLeft,     keys::kRight,  keys::kHome,
        keys::kEnd, keys::kPageUp, keys::kPageDown, keys::kInsert, keys::kDelete,
        keys::kF3,  0x1E /* A */,  0x12 /* E */,    0x30 /* B */};
    static constexpr uint8_t kModifiers[] = {0, keys::kShift, keys::kCtrl, keys::kAlt};
    uint8_t choice = input.ConsumeIntegral<uint8_t>();
    if (choice < 96) return KeyPress::Character(input.ConsumeIntegral<uint8_t>());
    if (choice < 128) return KeyPress::Character(keys::kEnter);
    uint8_t scan = kScans[input.ConsumeIntegralInRange<size_t>(0, std::size(kScans) - 1)];
    return KeyPress::Extended(scan, kModifiers[input.ConsumeIntegralInRange<size_t>(0, 3)]);
}

bool IsCrLfText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drive_c = PrepareFuzzDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(drive_c, error))
        fs::remove_all(entry.path(), error);
    std::ofstream(drive_c / "NOTAS.TXT", std::ios::binary)
        << "a\xa4o\r\n\tsegunda l\xa1nea\r\n\r\nfin";

    StartFuzzMachine();
    SetScreenMode(9);
    QuietTerminal terminal;
    drives::DriveMap drives({{'C', drive_c}});
    dos::CommandContext context{terminal, drives};
    dos::CommandWords words =
        dos::ParseCommand(input.ConsumeBool() ? "edit c:\\notas.txt" : "edit");
    size_t pressed = 0;
    try {
        (void)dos::RunEditWithKeys(context, words, [&] {
            if (input.remaining_bytes() == 0 || ++pressed > 2000) throw KeysRanOut{};
            return NextKey(input);
        });
    } catch (const KeysRanOut&) {
    } catch (const ProgramEnded&) {
    }
    for (const auto& entry : fs::directory_iterator(drive_c, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (entry.is_regular_file() && !IsCrLfText(text)) std::abort();
    }
    return 0;
}
