#include "ProcessPeerRun.h"

#include "platform/base/InstanceLock.h"
#include "platform/base/ProcessLink.h"
#include "platform/ui/system/ProcessWindows.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<WPARAM> g_commands;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_commands.push_back(wParam);
        return 77;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each test gets a private runtime folder (so the registry and the locks are its own)
// and a headless desktop.
class ProcessWindows : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mqpw.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        m_runtime = tmpl;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        WNDCLASS wc;
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "PeerFrame";
        RegisterClass(&wc);
        g_commands.clear();
    }
    void TearDown() override {
        StopProcessWindows();
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        (void)!system(("rm -rf '" + m_runtime + "'").c_str());
    }
    HWND Frame(const char* title, int x = 100) {
        return CreateWindowEx(0, "PeerFrame", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 100, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    }
    HeadlessDesktop desktop;
    std::string m_runtime;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(ProcessWindows, CloseReachesTheWindowFoundByPropertyWhateverItsCase) {
    HWND show = Frame("Ravendel");
    ASSERT_TRUE(SetProp(show, "Ravendel", HANDLE(1)));
    EXPECT_EQ(test::RunPeer({"close", "RAVENDEL"}), 0);
    EXPECT_FALSE(IsWindow(show)) << "WM_CLOSE from the other process destroys the window";
    // The window is gone, and so is its entry: a second close finds nothing.
    EXPECT_EQ(test::RunPeer({"close", "RAVENDEL"}), 2);
    // A removed property is withdrawn too.
    HWND other = Frame("other");
    ASSERT_TRUE(SetProp(other, "Other", HANDLE(1)));
    RemoveProp(other, "OTHER");
    EXPECT_EQ(test::RunPeer({"close", "other"}), 2);
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(ProcessWindows, CommandReachesAWindowOfAnotherProcessByHandle) {
    HWND frame = Frame("Marlquin");
    ASSERT_TRUE(SetProp(frame, "Tovarex Marlquin1 Application Mutex", HANDLE(1)));
    const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(frame));
    EXPECT_EQ(test::RunPeer({"command", handle}), 0);
    EXPECT_EQ(g_commands, std::vector<WPARAM>{32808});
    // A window without a published property is not reachable, nor a destroyed one.
    HWND plain = Frame("plain");
    EXPECT_EQ(test::RunPeer({"post", std::to_string(reinterpret_cast<uintptr_t>(plain))}), 0);
    DestroyWindow(frame);
    EXPECT_EQ(test::RunPeer({"post", handle}), 0);
    EXPECT_EQ(g_commands.size(), 1u);
}

TEST_F(ProcessWindows, SecondInstanceBringsTheFirstToTheFront) {
    const std::string name = "Tovarex Marlquin1 Application Mutex";
    CInstanceLock lock;
    ASSERT_EQ(lock.Acquire(name), InstanceLockResult::Acquired);
    struct Case {
        const char* what;
        bool minimise;
        bool dialog;
    } cases[] = {
        {"behind another window", false, false},
        {"minimised", true, false},
        {"with an active dialog", false, true},
    };
    for (const Case& c : cases) {
        HWND frame = Frame("Marlquin");
        ASSERT_TRUE(SetProp(frame, name.c_str(), HANDLE(1)));
        HWND dialog = nullptr;
        if (c.dialog) {
            dialog = CreateWindowEx(0, "PeerFrame", "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150,
                                    100, 80, frame, nullptr, nullptr, nullptr);
            SetActiveWindow(dialog);
        }
        HWND other = Frame("other", 120);
        SetActiveWindow(other);
        if (c.minimise)
            ShowWindow(frame, SW_MINIMIZE);
        ASSERT_NE(GetActiveWindow(), c.dialog ? dialog : frame);
        EXPECT_EQ(test::RunPeer({"second", name}), 0) << c.what;
        EXPECT_FALSE(IsIconic(frame)) << c.what;
        EXPECT_EQ(GetActiveWindow(), c.dialog ? dialog : frame) << c.what;
        DestroyWindow(other);
        DestroyWindow(frame);
    }
}

TEST_F(ProcessWindows, TwoProcessesThatSendToEachOtherAnswerAtOnce) {
    HWND frame = Frame("Marlquin");
    ASSERT_TRUE(SetProp(frame, "Tovarex Marlquin1 Application Mutex", HANDLE(1)));
    const std::string program = test::BinFolder() + "/ui_process_peer";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("serve"),
                    const_cast<char*>("Serving"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    HWND peer = nullptr;
    for (int i = 0; i < 2000 && !peer; ++i) {
        peer = FindWindowWithProperty("SERVING");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(peer);
    ASSERT_TRUE(IsWindowOfOtherProcess(peer));
    // Our send makes the peer send back to us while we wait for its answer.
    const auto start = std::chrono::steady_clock::now();
    const LRESULT r = SendMessage(peer, WM_COMMAND, 1, LPARAM(reinterpret_cast<uintptr_t>(frame)));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r, 78) << "our answer 77, plus one";
    EXPECT_LT(took, std::chrono::milliseconds(2000)) << "nobody waited for a time-out";
    EXPECT_EQ(g_commands, std::vector<WPARAM>{2});
    SendMessage(peer, WM_CLOSE, 0, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ProcessWindows, CallsOnTheUiThreadRunOnceOrNeverAfterTheirTimeOut) {
    struct Case {
        const char* what;
        int pumpAfterMs; // when the user-interface thread starts serving
        uint32_t timeoutMs;
        bool ran;
    } cases[] = {
        {"served in time", 0, 2000, true},
        {"served too late", 400, 100, false},
    };
    for (const Case& c : cases) {
        std::atomic<int> runs{0};
        std::atomic<bool> done{false};
        bool ran = false;
        LRESULT result = 0;
        std::thread caller([&] {
            ran = CallOnUiThread(
                [&]() -> LRESULT {
                    ++runs;
                    return 5;
                },
                c.timeoutMs, &result);
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(c.pumpAfterMs));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done && std::chrono::steady_clock::now() < until) {
            MSG m;
            PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        caller.join();
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); // a late task would run here
        EXPECT_EQ(ran, c.ran) << c.what;
        EXPECT_EQ(runs.load(), c.ran ? 1 : 0) << c.what;
        EXPECT_EQ(result, c.ran ? 5 : 0) << c.what;
    }
}

// What arrives from another process is numbers only: a system message whose parameter is a
// pointer is refused before it reaches the window, the agreed scalar ones are answered.
TEST_F(ProcessWindows, PointerMessagesFromAnotherProcessAreRefused) {
    HWND frame = Frame("Marlquin");
    ASSERT_TRUE(SetProp(frame, "Published", HANDLE(1)));
    struct Case {
        const char* what;
        UINT message;
        LPARAM lParam;
        LinkStatus status;
        int64_t result;
    } cases[] = {
        {"command", WM_COMMAND, 0, LinkStatus::Ok, 77},
        {"set text at an address of the sender", WM_SETTEXT, 0x1000, LinkStatus::Refused, 0},
        {"get text into an address of the sender", WM_GETTEXT, 0x1000, LinkStatus::Refused, 0},
        {"notify with a record of the sender", WM_NOTIFY, 0x1000, LinkStatus::Refused, 0},
        {"application range", WM_APP + 3, 0x1000, LinkStatus::Ok, 0},
    };
    for (const Case& c : cases) {
        LinkRequest r;
        r.kind = LinkKind::Send;
        r.handle = uint64_t(reinterpret_cast<uintptr_t>(frame));
        r.message = c.message;
        r.wParam = 16;
        r.lParam = c.lParam;
        r.timeoutMs = 2000;
        std::atomic<bool> done{false};
        LinkReply reply;
        // The call comes in on the link's thread; this thread serves it as the UI thread.
        std::thread caller([&] {
            reply = CProcessLink::Call(CProcessLink::OwnEndpoint(), r, 3000);
            done = true;
        });
        while (!done) {
            MSG m;
            PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        caller.join();
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.result, c.result) << c.what;
    }
    char text[32] = {};
    GetWindowText(frame, text, sizeof text);
    EXPECT_STREQ(text, "Marlquin");
}

} // namespace
