// Drags between our windows and another program (gtk_drag_peer, on GTK alone) on a real X
// server, with real input: our queue keeps painting and firing timers while they run.
#include "GtkFixture.h"

#include "platform/ui/system/DragDrop.h"

#include <fstream>
#include <sstream>

using namespace test;

using Strings = std::vector<std::string>;

namespace {

std::string BinDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What our window sees while a drag runs.
struct Seen {
    int timers = 0;
    int paints = 0;
    bool dragging = false;
    int timersInDrag = 0;
    int paintsInDrag = 0;
    int timersCarried = 0; // while GTK carries the drag, outside our windows
    int paintsCarried = 0;
    HRESULT result = 0;
    DWORD effect = 0xFF;
    DataObject data;
} g_seen;

// Paints itself on each tick of its timer; a press drags the test's data.
LRESULT DragWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_TIMER:
        ++g_seen.timers;
        g_seen.timersInDrag += g_seen.dragging;
        g_seen.timersCarried += DataOfDesktopCarriedDrag() != nullptr;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        ++g_seen.paints;
        g_seen.paintsInDrag += g_seen.dragging;
        g_seen.paintsCarried += DataOfDesktopCarriedDrag() != nullptr;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(g_seen.timers % 2 ? kGreen : kBlue);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (g_seen.data.Formats().empty())
            return 0;
        SetCapture(h);
        g_seen.dragging = true;
        g_seen.result = DoDragDrop(&g_seen.data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &g_seen.effect);
        g_seen.dragging = false;
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

class Target : public DropTarget {
  public:
    Strings log;
    int overs = 0;
    DWORD overKeys = 0;
    Strings files;
    std::string text;
    int timersAtEnter = 0, timersAtDrop = 0;
    HWND hwnd = nullptr;
    HRESULT DragEnter(DataObject* data, DWORD, POINT, DWORD* effect) override {
        log.push_back(std::string("enter") + (data->Has(CF_HDROP) ? " files" : "") +
                      (data->HasBytes(CF_HDROP) ? " with bytes" : "") + (data->Has(CF_TEXT) ? " and text" : ""));
        timersAtEnter = g_seen.timers;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINT, DWORD* effect) override {
        ++overs;
        overKeys |= keys;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override {
        log.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(DataObject* data, DWORD, POINT pt, DWORD* effect) override {
        ScreenToClient(hwnd, &pt);
        log.push_back("drop@" + std::to_string(pt.x) + "," + std::to_string(pt.y));
        files = data->Files();
        text = data->Text();
        timersAtDrop = g_seen.timers;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
};

class GtkDragDrop : public GtkBackend {
  protected:
    void SetUp() override {
        GtkBackend::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = DragWindowProc;
        wc.lpszClassName = "DragWindow";
        RegisterClass(&wc);
        g_seen = Seen{};
    }
    HWND MakeDragWindow(RECT r) {
        HWND h = CreateWindowEx(0, "DragWindow", "ours", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        SetTimer(h, 1, 40, nullptr);
        return h;
    }
    // The peer's window is up once the screen there is no longer the server's black.
    bool PeerShows() {
        return PumpUntil([&] { return !ScreenShows(760, 160, RGB(0, 0, 0)); });
    }
    int WaitFor(pid_t pid) {
        int status = 0;
        for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) != pid; ++i)
            Pump(10);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(GtkDragDrop, OurDragGoesOnToAnotherProgramWhileOurQueueRuns) {
    HWND ours = MakeDragWindow({100, 100, 300, 300});
    g_seen.data.SetFiles({"/tmp/out one.jpg", "/tmp/two.bmp"});
    g_seen.data.SetText("two files");
    Pump(200);
    const std::string out = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/mq-drag-peer-out";
    const pid_t peer = Spawn({BinDir() + "/gtk_drag_peer", "target"}, out);
    ASSERT_GT(peer, 0);
    ASSERT_TRUE(PeerShows());
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                       "mousemove", "200", "200", "sleep", "0.3", "mousemove", "500", "200", "sleep", "0.3",
                       "mousemove", "740", "150", "sleep", "0.3", "mousemove", "760", "160", "sleep", "0.4",
                       "mouseup", "1"}),
              0);
    EXPECT_EQ(WaitFor(peer), 0) << "the other program got the drop";
    PumpUntil([] { return !g_seen.dragging; });
    EXPECT_EQ(ReadFile(out), "file:///tmp/out%20one.jpg\r\nfile:///tmp/two.bmp\r\n");
    unlink(out.c_str());
    EXPECT_EQ(g_seen.result, DRAGDROP_S_DROP);
    EXPECT_EQ(g_seen.effect, DROPEFFECT_COPY);
    EXPECT_GT(g_seen.timersInDrag, 5) << "timers fired during the drag";
    EXPECT_GT(g_seen.paintsInDrag, 5) << "the window painted during the drag";
    EXPECT_GT(g_seen.timersCarried, 3) << "and while GTK carried it";
    EXPECT_GT(g_seen.paintsCarried, 3);
    EXPECT_EQ(GetCapture(), nullptr);
    // The button is up again for our window system, and clicks reach the window.
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    g_seen.data = DataObject(); // a press no longer drags
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "click", "1"}), 0);
    EXPECT_TRUE(IsWindow(ours));
}

TEST_F(GtkDragDrop, AnotherProgramsDragReachesOurRegisteredTarget) {
    HWND ours = MakeDragWindow({100, 100, 400, 400});
    Target target;
    target.hwnd = ours;
    ASSERT_EQ(RegisterDragDrop(ours, &target), S_OK);
    Pump(200);
    const pid_t peer = Spawn({BinDir() + "/gtk_drag_peer", "source", "dropped one"});
    ASSERT_GT(peer, 0);
    ASSERT_TRUE(PeerShows());
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "760", "160", "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                       "mousemove", "740", "200", "sleep", "0.2", "mousemove", "600", "250", "sleep", "0.3",
                       "mousemove", "300", "300", "sleep", "0.3", "mousemove", "250", "260", "sleep", "0.3",
                       "mousemove", "250", "250", "sleep", "0.4", "mouseup", "1"}),
              0);
    EXPECT_EQ(WaitFor(peer), 10 + int(DROPEFFECT_COPY)) << "the other program learns the effect";
    Pump(100);
    EXPECT_EQ(target.log, (Strings{"enter files", "drop@150,150"}));
    EXPECT_EQ(target.files, Strings{"/tmp/dropped one.jpg"});
    EXPECT_GT(target.overs, 0);
    EXPECT_TRUE(target.overKeys & MK_LBUTTON);
    EXPECT_GT(target.timersAtDrop - target.timersAtEnter, 5) << "timers fired during the drag";
    RevokeDragDrop(ours);
}

TEST_F(GtkDragDrop, EscapeCancelsOurDragWhileGtkCarriesIt) {
    // Over another program that would take the files, Escape and then the release: nothing
    // is dropped.
    HWND ours = MakeDragWindow({100, 100, 300, 300});
    g_seen.data.SetFiles({"/tmp/not dropped.jpg"});
    Pump(200);
    const std::string out = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/mq-drag-peer-escape";
    const pid_t peer = Spawn({BinDir() + "/gtk_drag_peer", "target"}, out);
    ASSERT_GT(peer, 0);
    ASSERT_TRUE(PeerShows());
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                       "mousemove", "200", "200", "sleep", "0.3", "mousemove", "740", "150", "sleep", "0.3",
                       "mousemove", "760", "160", "sleep", "0.3", "key", "Escape", "sleep", "0.3", "mouseup", "1"}),
              0);
    PumpUntil([] { return !g_seen.dragging; });
    Pump(300);
    EXPECT_EQ(g_seen.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(g_seen.effect, DROPEFFECT_NONE);
    EXPECT_GT(g_seen.timersCarried, 3);
    int status = 0;
    EXPECT_EQ(waitpid(peer, &status, WNOHANG), 0) << "the other program got no drop and runs on";
    kill(peer, SIGTERM);
    waitpid(peer, &status, 0);
    EXPECT_EQ(ReadFile(out), "");
    unlink(out.c_str());
    // Our pointer works again afterwards.
    g_seen.data = DataObject();
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "click", "1"}), 0);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_TRUE(IsWindow(ours));
}

TEST_F(GtkDragDrop, OurDragThatLeftOurWindowsComesBackWithAllItsData) {
    // Out over the bare screen (GTK carries the drag on), then onto another window of ours:
    // its target sees the drag's own data, not only what crossed as URIs.
    MakeDragWindow({100, 100, 300, 300});
    HWND other = CreateWindowEx(0, "DragWindow", "other", WS_POPUP | WS_VISIBLE, 100, 400, 300, 300, nullptr,
                                nullptr, nullptr, nullptr);
    Target target;
    target.hwnd = other;
    ASSERT_EQ(RegisterDragDrop(other, &target), S_OK);
    g_seen.data.SetFiles({"/tmp/round trip.jpg"});
    g_seen.data.SetText("one file");
    Pump(200);
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                       "mousemove", "200", "200", "sleep", "0.3", "mousemove", "600", "300", "sleep", "0.3",
                       "mousemove", "600", "500", "sleep", "0.3", "mousemove", "260", "520", "sleep", "0.3",
                       "mousemove", "250", "500", "sleep", "0.4", "mouseup", "1"}),
              0);
    PumpUntil([] { return !g_seen.dragging; });
    EXPECT_EQ(g_seen.result, DRAGDROP_S_DROP);
    EXPECT_EQ(g_seen.effect, DROPEFFECT_COPY);
    EXPECT_EQ(target.log, (Strings{"enter files with bytes and text", "drop@150,100"}));
    EXPECT_EQ(target.files, Strings{"/tmp/round trip.jpg"});
    EXPECT_EQ(target.text, "one file");
    EXPECT_GT(g_seen.timersCarried, 3);
    RevokeDragDrop(other);
}

} // namespace
