#pragma once
// The calls between the web backend and the page's script (web/page/campo-page.js). The page
// keeps the browser's events in a queue of its own; the backend takes them out only between
// its waits, so no event ever runs program code from inside the browser's event handlers.

#include <cstdint>
#include <string>

namespace console::web {

// Sleeps until the page has an event queued or `milliseconds` pass (negative: no deadline),
// handing the browser back its event loop meanwhile.
void WaitForPageEvents(double milliseconds);

// The next event the page queued: "k" key name, code, modifiers "scaG" (shift, ctrl, alt,
// AltGr, each present or "-") as tab-separated fields; "p" and pasted text; or empty.
std::string TakePageEvent();

// The frame as RGBA pixels, shown at the page's next animation frame.
void ShowFrame(const uint8_t* rgba, int width, int height);
void ShowCursor(bool visible, int x, int y, int width, int height, uint32_t rgba);
// The text of the screen, for the page's own checks (the snapshot text form).
void ShowScreenText(const std::string& utf8, const char* wait_kind);
// The host folders of the roots of A: (the disk in it) and C:, where the page puts the files
// dropped on it and finds those it offers for download.
void ShowDriveRoots(const std::string& a, const std::string& c);
void SoundBeep();
void NoteSuiteEnded(int status);
double PageNowMilliseconds();

}  // namespace console::web
