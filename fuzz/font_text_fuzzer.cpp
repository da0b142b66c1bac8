// Font files through OpenFont and DrawFontText on a headless console, with the text, position,
// colour and screen mode chosen by the input too. Whatever the file holds, drawing must not end
// the program, hang or read outside the file, and must leave the text cursor and the colours
// as they were.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>

#include "console/console.h"
#include "fuzz/fuzz_machine.h"
#include "presentation/font_text.h"

namespace {

std::filesystem::path drive_c;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drive_c = PrepareFuzzDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int mode = input.ConsumeBool() ? 13 : 12;
    const int channel = input.ConsumeIntegralInRange(1, 3);
    const int x = input.ConsumeIntegralInRange(-2000, 2000);
    const int y = input.ConsumeIntegralInRange(-2000, 2000);
    const int colour = input.ConsumeIntegral<int16_t>();
    const std::string text = input.ConsumeRandomLengthString(48);
    const std::string font = input.ConsumeRemainingBytesAsString();
    std::ofstream(drive_c / "FUENTE.ZRF", std::ios::binary | std::ios::trunc) << font;

    StartFuzzMachine();
    try {
        SetScreenMode(mode);
        SetColor(5, 1);
        Locate(3, 7);
        OpenFont("c:\\fuente.zrf", channel);
        DrawFontText(text, x, y, colour, channel);
        DrawFontText(text, x, y, colour, channel);  // every call reads the file afresh
        if (CursorRow() != 3 || CursorColumn() != 7 || ForegroundColor() != 5 ||
            BackgroundColor() != 1)
            std::abort();
        CloseAllFiles();
    } catch (const ProgramEnded&) {
        std::abort();  // a damaged font draws less, it never ends the presentation
    }
    return 0;
}
