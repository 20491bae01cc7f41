// The user-interface thread: handle-level calls from another thread are reported by name,
// the calls made for other threads are not, and invalidation from a worker reaches the
// window's update region through the user-interface thread.
#include "RecordingWindow.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/UiThread.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <atomic>
#include <algorithm>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::mutex g_reportsMutex;
Strings g_reports;

void RecordReport(const char* function) {
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    g_reports.push_back(function);
}

Strings TakeReports() {
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    Strings out;
    out.swap(g_reports);
    return out;
}

class UiThread : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        test::Log().clear();
        previous_ = SetWrongThreadHandler(RecordReport);
        TakeReports();
    }
    void TearDown() override { SetWrongThreadHandler(previous_); }

    // Runs `call` on a thread of its own while this thread waits for it.
    static void OnWorker(const std::function<void()>& call) {
        std::thread worker(call);
        worker.join();
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    WrongThreadHandler previous_ = nullptr;
};

TEST_F(UiThread, HandleLevelCallsFromAnotherThreadAreReportedByName) {
    if (!UiThreadChecksEnabled())
        GTEST_SKIP() << "this build does not check threads";
    HWND w = test::MakeWindow("w", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    driver.RunUntilIdle();
    // Handles that name no window keep the calls from doing anything on the worker.
    HWND none = HandleFromValue(0x7FFFFFF0);
    struct Case {
        const char* function;
        std::function<void()> call;
    } cases[] = {
        {"CreateWindowEx",
         [] { CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); }},
        {"DestroyWindow", [&] { DestroyWindow(none); }},
        {"SetWindowPos", [&] { SetWindowPos(none, nullptr, 0, 0, 1, 1, SWP_NOZORDER); }},
        {"ShowWindow", [&] { ShowWindow(none, SW_HIDE); }},
        {"SetTimer", [&] { SetTimer(none, 1, 100, nullptr); }},
        {"KillTimer", [&] { KillTimer(none, 1); }},
        {"IsWindow", [&] { IsWindow(w); }},
        {"GetWindowRect", [&] {
             RECT r;
             GetWindowRect(w, &r);
         }},
        {"GetDC", [&] { GetDC(none); }},
        {"SetCapture", [&] { SetCapture(none); }},
        {"SetFocus", [&] { SetFocus(none); }},
        {"GetFocus", [] { GetFocus(); }},
        {"UpdateWindow", [&] { UpdateWindow(none); }},
        {"RedrawWindow", [&] { RedrawWindow(none, nullptr, nullptr, RDW_INVALIDATE); }},
        {"PeekMessage", [] {
             MSG m;
             PeekMessage(&m, HandleFromValue(0x7FFFFFF0), 0, 0, PM_NOREMOVE);
         }},
        {"DispatchMessage", [&] {
             MSG m{};
             m.hwnd = none;
             DispatchMessage(&m);
         }},
        {"Run", [] {
             ModalLoop loop;
             loop.SetEndCondition([] { return true; });
             loop.Run();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        OnWorker(c.call);
        Strings reports = TakeReports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), c.function);
    }
    // The same calls on the user-interface thread are not reported.
    RECT r;
    GetWindowRect(w, &r);
    IsWindow(w);
    KillTimer(none, 1);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(UiThread, TheDefaultReportNamesTheFunctionAndAborts) {
    if (!UiThreadChecksEnabled())
        GTEST_SKIP() << "this build does not check threads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetWrongThreadHandler(nullptr);
    HWND w = test::MakeWindow("w", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    EXPECT_DEATH(OnWorker([&] { SetTimer(w, 1, 100, nullptr); }),
                 "SetTimer called from a thread that is not the user-interface thread");
}

// Posting, sending and invalidating are what other threads may do: nothing is reported, and
// the invalidation reaches the window's update region only once the user-interface thread
// retrieves its messages; the worker's own region may be gone by then.
TEST_F(UiThread, AWorkersInvalidationReachesTheUpdateRegionOnTheInterfaceThread) {
    HWND w = test::MakeWindow("w", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    driver.RunUntilIdle();
    test::Take();
    ASSERT_FALSE(GetUpdateRect(w, nullptr, FALSE));

    std::atomic<LRESULT> textLength{-1};
    std::promise<void> invalidated;
    std::thread worker([&] {
        RECT r{10, 10, 30, 20};
        EXPECT_TRUE(InvalidateRect(w, &r, FALSE));
        HRGN region = CreateRectRgn(150, 50, 170, 70);
        EXPECT_TRUE(InvalidateRgn(w, region, TRUE));
        DeleteObject(region);
        invalidated.set_value();
        // A window that is gone takes nothing.
        EXPECT_FALSE(InvalidateRect(HandleFromValue(0x7FFFFFF0), nullptr, TRUE));
        EXPECT_TRUE(PostMessage(w, WM_APP, 0, 0));
        textLength = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        PostMessage(w, WM_NULL, 0, 0); // wakes the loop below to see the answer
    });
    // Until this thread looks at its queue, the window is untouched.
    invalidated.get_future().wait();
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

    // The worker's invalidations came before its posted message.
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, w, WM_APP, WM_APP));
    RECT bounds{};
    ASSERT_TRUE(GetUpdateRect(w, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 170);
    EXPECT_EQ(bounds.bottom, 70);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(w, update, FALSE);
    EXPECT_TRUE(PtInRegion(update, 15, 15));
    EXPECT_TRUE(PtInRegion(update, 160, 60));
    EXPECT_FALSE(PtInRegion(update, 100, 40)) << "only what the worker named";
    DeleteObject(update);

    ModalLoop loop;
    loop.SetEndCondition([&] { return textLength.load() != -1; });
    loop.Run();
    worker.join();
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(textLength.load(), 1);

    driver.RunUntilIdle();
    Strings log = test::Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "w:PAINT"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "w:ERASEBKGND"), 1) << "the region asked for erasing";
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

// A worker's invalidation that the user-interface thread never picks up goes with the
// desktop, its copy of the region with it.
TEST_F(UiThread, AnInvalidationLeftWhenTheDesktopGoesIsDropped) {
    HWND w = test::MakeWindow("w", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    std::thread worker([&] {
        HRGN region = CreateRectRgn(0, 0, 5, 5);
        EXPECT_TRUE(InvalidateRgn(w, region, FALSE));
        DeleteObject(region);
    });
    worker.join();
    InstallWindowBackend(nullptr);
    EXPECT_FALSE(IsWindow(w));
    InstallWindowBackend(&desktop);
}

} // namespace
