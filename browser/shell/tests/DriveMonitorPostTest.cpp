// The worker's texts reach a window as posted messages that carry a text of its own.
#include "browser/shell/DriveMonitorPost.h"
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/tests/DriveFixtures.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace drive_test;

namespace {

constexpr UINT kCardMessage = kFolderPaneCardMessage;
std::vector<std::string> g_received;

LRESULT ReceiverProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    if (m == kCardMessage) {
        g_received.push_back(*TakeDriveMonitorText(l));
        return 0;
    }
    return DefWindowProc(hwnd, m, w, l);
}

// Pumps the queue until `count` texts have come or the time is up.
void PumpUntil(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG msg;
    while (g_received.size() < count && std::chrono::steady_clock::now() < end) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

TEST(DriveMonitorPost, WorkerTextsArriveAsOwnedCopies) {
    HeadlessDesktop desktop;
    WNDCLASS wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.lpszClassName = "CardReceiver";
    RegisterClass(&wc);
    HWND receiver =
        CreateWindowEx(0, "CardReceiver", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(receiver, nullptr);

    Volumes v;
    const std::string e = v.Add("removable", "E");
    {
        CDriveMonitor monitor(receiver, kCardMessage);
        monitor.SetSettleDelay(5);
        std::string buffer;
        monitor.Start(buffer, TRUE, 10, 0, 1);
        v.Lay("E", kDcfCard);
        PumpUntil(1);
        fs::remove_all(v.dir / "E" / "TITLE");
        PumpUntil(2);
        monitor.Stop();
    }
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0], e + "/DCIM/100ABCDE/");
    EXPECT_EQ(g_received[1], kNoCardText);
    EXPECT_EQ(DriveMonitorTextsInFlight(), 0u) << "every text was taken by the receiver";
    DestroyWindow(receiver);
}

TEST(DriveMonitorPost, TextsForNoWindowAreFreedBySender) {
    HeadlessDesktop desktop;
    // Nothing is queued and nothing is left behind (LeakSanitizer checks the same).
    auto sink = MakePostingDriveMonitorSink();
    sink->Deliver(nullptr, kCardMessage, "nobody");
    sink->Deliver(reinterpret_cast<HWND>(intptr_t(0x7FFF0001)), kCardMessage, "no such window");
    EXPECT_EQ(DriveMonitorTextsInFlight(), 0u);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ADD_FAILURE() << "a message was queued for " << msg.message;
}

TEST(DriveMonitorPost, TextsQueuedForAWindowThatGoesAreFreed) {
    HeadlessDesktop desktop;
    WNDCLASS wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.lpszClassName = "ShortLivedCardReceiver";
    RegisterClass(&wc);
    HWND receiver =
        CreateWindowEx(0, "ShortLivedCardReceiver", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(receiver, nullptr);
    auto sink = MakePostingDriveMonitorSink();
    // Queued, then the window goes before anyone reads it: LeakSanitizer checks that the
    // queue freed the text.
    sink->Deliver(receiver, kCardMessage, "/media/card/DCIM/100ABCDE/");
    EXPECT_EQ(DriveMonitorTextsInFlight(), 1u);
    DestroyWindow(receiver);
    const size_t before = g_received.size();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(g_received.size(), before) << "nothing was delivered to the window that went";
    EXPECT_EQ(DriveMonitorTextsInFlight(), 0u) << "the queue freed the text";
}
