#pragma once
// Holds the X clipboard (the CLIPBOARD selection) with a text, as another program that copied
// it would, and hands the text over as UTF-8 to whoever asks until it is destroyed.

#include <atomic>
#include <string>
#include <thread>

struct _XDisplay;

namespace window_test {

class ClipboardOwner {
public:
    // On its own connection to the display, so that its thread shares nothing with the test's.
    ClipboardOwner(const std::string& display_name, std::string utf8_text);
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    ~ClipboardOwner();
    bool owns() const { return owns_; }

private:
    void Serve();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    std::string text_;
    bool owns_ = false;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

}  // namespace window_test
