// The Emscripten side of the page bridge. Each function reaches the page's script through
// Module.campoPage, which web/page/campo-page.js sets up before the programs start.

#include "console/backends/web/page_bridge.h"

#include <emscripten.h>

#include <vector>

// The JavaScript of these is the page's own language; clang-format would break its operators.
// clang-format off

// The one call that sleeps: the build lists it among Asyncify's imports, so the stack of the
// running program is saved here and taken up again when the page calls wakeUp.
EM_JS(void, campo_wait_for_page_events, (double milliseconds), {
    return Asyncify.handleSleep(function(wakeUp) { Module.campoPage.sleep(milliseconds, wakeUp); });
});

EM_JS(int, campo_take_page_event, (char* buffer, int size), {
    const event = Module.campoPage.takeEvent();
    if (event === null) return -1;
    return stringToUTF8(event, buffer, size);
});

EM_JS(void, campo_show_frame, (const uint8_t* rgba, int width, int height), {
    Module.campoPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, campo_show_cursor, (int visible, int x, int y, int width, int height, uint32_t rgba), {
    Module.campoPage.showCursor(visible !== 0, x, y, width, height, rgba >>> 0);
});

EM_JS(void, campo_show_screen_text, (const char* text, const char* wait_kind), {
    Module.campoPage.showScreenText(UTF8ToString(text), UTF8ToString(wait_kind));
});

EM_JS(void, campo_show_drive_roots, (const char* a, const char* c), {
    Module.campoPage.showDriveRoots(UTF8ToString(a), UTF8ToString(c));
});

EM_JS(void, campo_sound_beep, (), { Module.campoPage.beep(); });

EM_JS(void, campo_note_suite_ended, (int status), { Module.campoPage.suiteEnded(status); });

// clang-format on

namespace console::web {

void WaitForPageEvents(double milliseconds) { campo_wait_for_page_events(milliseconds); }

std::string TakePageEvent() {
    // Pasted text longer than this is cut: a line takes 80 characters at most.
    std::vector<char> buffer(4096);
    int length = campo_take_page_event(buffer.data(), int(buffer.size()));
    if (length < 0) return {};
    return std::string(buffer.data(), size_t(length));
}

void ShowFrame(const uint8_t* rgba, int width, int height) {
    campo_show_frame(rgba, width, height);
}

void ShowCursor(bool visible, int x, int y, int width, int height, uint32_t rgba) {
    campo_show_cursor(visible ? 1 : 0, x, y, width, height, rgba);
}

void ShowScreenText(const std::string& utf8, const char* wait_kind) {
    campo_show_screen_text(utf8.c_str(), wait_kind);
}

void ShowDriveRoots(const std::string& a, const std::string& c) {
    campo_show_drive_roots(a.c_str(), c.c_str());
}

void SoundBeep() { campo_sound_beep(); }
void NoteSuiteEnded(int status) { campo_note_suite_ended(status); }
double PageNowMilliseconds() { return emscripten_get_now(); }

}  // namespace console::web
