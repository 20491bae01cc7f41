#include "browser/shell/DriveMonitorPost.h"

#include "platform/ui/system/Window.h"

#include <atomic>

namespace {

std::atomic<size_t> g_inFlight{0};

// Frees a text whose message never reached its window.
void ReleaseDriveMonitorText(LPARAM lParam) {
    g_inFlight.fetch_sub(1);
    delete reinterpret_cast<std::string*>(intptr_t(lParam));
}

class CPostingSink : public IDriveMonitorSink {
  public:
    void Deliver(HWND window, UINT message, std::string text) override {
        // A message without a window would land in nobody's hands.
        if (!window)
            return;
        auto owned = std::make_unique<std::string>(std::move(text));
        // The receiver owns the text once it takes the message; a window that goes before
        // that has the queue free it, and a window that is already gone gets nothing.
        g_inFlight.fetch_add(1);
        if (PostOwnedMessage(window, message, 0, LPARAM(reinterpret_cast<intptr_t>(owned.get())),
                             ReleaseDriveMonitorText))
            owned.release();
        else
            g_inFlight.fetch_sub(1);
    }
};

} // namespace

std::unique_ptr<IDriveMonitorSink> MakePostingDriveMonitorSink() {
    return std::make_unique<CPostingSink>();
}

std::unique_ptr<std::string> TakeDriveMonitorText(LPARAM lParam) {
    if (lParam)
        g_inFlight.fetch_sub(1);
    return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(intptr_t(lParam)));
}

size_t DriveMonitorTextsInFlight() {
    return g_inFlight.load();
}
