#include "GtkFixture.h"

#include "platform/base/InstanceLock.h"
#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/ProcessWindows.h"

#include <cstring>
#include <fstream>
#include <sstream>

using namespace test;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string BinFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

// Clipboard and window links between our processes and other programs on one X server;
// each test has a private runtime folder (locks and the window registry are its own).
class GtkLinks : public GtkBackend {
  protected:
    void SetUp() override {
        GtkBackend::SetUp();
        char tmpl[] = "/tmp/mqgtk.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        runtime = tmpl;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadOld = old != nullptr;
        oldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        StopProcessWindows();
        GtkBackend::TearDown();
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        (void)!system(("rm -rf '" + runtime + "'").c_str());
    }
    void PutFiles(const std::vector<std::string>& files, DWORD effect = DROPEFFECT_NONE) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_HDROP, MakeDropFilesBlock(files));
        if (effect != DROPEFFECT_NONE) {
            HGLOBAL h = GlobalAlloc(GHND, 4);
            memcpy(GlobalLock(h), &effect, 4);
            GlobalUnlock(h);
            SetClipboardData(RegisterClipboardFormat(CFSTR_PREFERREDDROPEFFECT), h);
        }
        CloseClipboard();
    }
    std::vector<std::string> ClipboardFiles() {
        std::vector<std::string> out;
        if (!OpenClipboard(nullptr))
            return out;
        if (HGLOBAL h = GetClipboardData(CF_HDROP)) {
            out = ReadDropFilesBlock(GlobalLock(h), GlobalSize(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    std::string XclipOut(const char* target) {
        const std::string out = runtime + "/xclip.out";
        if (RunProgram(
                {"xclip", "-o", "-selection", "clipboard", "-t", target}, [&] { Pump(10); }, out) != 0)
            return "(xclip failed)";
        return ReadAll(out);
    }
    int Peer(std::vector<std::string> args) {
        args.insert(args.begin(), BinFolder() + "/gtk_process_peer");
        return RunProgram(std::move(args), [&] { Pump(10); });
    }
    std::string runtime;
    std::string oldRuntime;
    bool hadOld = false;
};

TEST_F(GtkLinks, FileListGoesToOtherProgramsAsUrisAndCopiedFiles) {
    const std::vector<std::string> files = {"/tmp/a b.jpg", "/tmp/日本.jpg"};
    struct Case {
        DWORD effect;
        const char* target;
        std::string expected;
    } cases[] = {
        {DROPEFFECT_NONE, "text/uri-list", "file:///tmp/a%20b.jpg\r\nfile:///tmp/%E6%97%A5%E6%9C%AC.jpg\r\n"},
        {DROPEFFECT_NONE, "x-special/gnome-copied-files",
         "copy\nfile:///tmp/a%20b.jpg\nfile:///tmp/%E6%97%A5%E6%9C%AC.jpg"},
        {DROPEFFECT_COPY, "x-special/gnome-copied-files",
         "copy\nfile:///tmp/a%20b.jpg\nfile:///tmp/%E6%97%A5%E6%9C%AC.jpg"},
        {DROPEFFECT_MOVE, "x-special/gnome-copied-files",
         "cut\nfile:///tmp/a%20b.jpg\nfile:///tmp/%E6%97%A5%E6%9C%AC.jpg"},
        {DROPEFFECT_MOVE, "text/uri-list", "file:///tmp/a%20b.jpg\r\nfile:///tmp/%E6%97%A5%E6%9C%AC.jpg\r\n"},
    };
    for (const Case& c : cases) {
        PutFiles(files, c.effect);
        EXPECT_EQ(XclipOut(c.target), c.expected) << c.target << " " << c.effect;
    }
    // Our own view of it is unchanged by the readers.
    EXPECT_EQ(ClipboardFiles(), files);
}

TEST_F(GtkLinks, FileListOfAnotherProgramIsReadBack) {
    struct Case {
        const char* what;
        const char* target;
        std::string offered;
        std::vector<std::string> files;
        DWORD effect; // 0: no effect offered
    } cases[] = {
        {"uri list",
         "text/uri-list",
         "# a comment\r\nfile:///home/u/a%20b.jpg\r\nhttp://example.invalid/x\r\n",
         {"/home/u/a b.jpg"},
         0},
        {"copied files",
         "x-special/gnome-copied-files",
         "copy\nfile:///p/1.jpg\nfile:///p/2.dvf",
         {"/p/1.jpg", "/p/2.dvf"},
         DROPEFFECT_COPY},
        {"cut files", "x-special/gnome-copied-files", "cut\nfile:///p/1.jpg", {"/p/1.jpg"}, DROPEFFECT_MOVE},
        {"files of another host", "text/uri-list", "file://elsewhere.invalid/p/1.jpg\r\n", {}, 0},
    };
    for (const Case& c : cases) {
        // Ours first, so that what we see next is the new offer.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        Pump(50);
        ASSERT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << c.what;
        const std::string input = runtime + "/offer.txt";
        std::ofstream(input, std::ios::binary) << c.offered;
        const pid_t xclip = Spawn(
            {"xclip", "-quiet", "-loops", "20", "-selection", "clipboard", "-t", c.target, "-i", input});
        ASSERT_GT(xclip, 0);
        PumpUntil([&] { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; });
        EXPECT_EQ(ClipboardFiles(), c.files) << c.what;
        EXPECT_EQ(bool(IsClipboardFormatAvailable(CF_HDROP)), true) << c.what;
        if (c.effect) {
            ASSERT_TRUE(OpenClipboard(nullptr));
            HGLOBAL h = GetClipboardData(RegisterClipboardFormat(CFSTR_PREFERREDDROPEFFECT));
            DWORD effect = 0;
            if (h && GlobalSize(h) >= 4)
                memcpy(&effect, GlobalLock(h), 4), GlobalUnlock(h);
            CloseClipboard();
            EXPECT_EQ(effect, c.effect) << c.what;
        }
        kill(xclip, SIGTERM);
        int status = 0;
        waitpid(xclip, &status, 0);
    }
}

TEST_F(GtkLinks, FileListCrossesBetweenTwoOfOurProcesses) {
    PutFiles({"/pictures/a.jpg", "/pictures/b c.bmp"});
    const std::string out = runtime + "/list.txt";
    ASSERT_EQ(Peer({"readfiles", out}), 0);
    EXPECT_EQ(ReadAll(out), "/pictures/a.jpg\n/pictures/b c.bmp\n");
    PumpUntil([&] { return !IsClipboardFormatAvailable(CF_HDROP); });
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "the reader emptied the clipboard";
}

TEST_F(GtkLinks, WindowsOfAnotherProcessAreFoundSentToAndActivated) {
    HWND show = Make("Ravendel", WS_POPUP | WS_VISIBLE, {100, 100, 300, 250}, kBlue);
    ASSERT_TRUE(SetProp(show, "Ravendel", reinterpret_cast<HANDLE>(1)));
    HWND frame = Make("Marlquin", WS_POPUP | WS_VISIBLE, {400, 100, 700, 300}, kGrey);
    const std::string name = "Tovarex Marlquin1 Application Mutex";
    ASSERT_TRUE(SetProp(frame, name.c_str(), reinterpret_cast<HANDLE>(1)));
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, {450, 150, 650, 350}, kRed);
    SetActiveWindow(other);
    PumpUntil([&] { return ScreenShows(500, 200, kRed); });

    EXPECT_EQ(Peer({"command", std::to_string(reinterpret_cast<uintptr_t>(frame))}), 0);
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back().window, "Marlquin");
    EXPECT_EQ(g_events.back().wParam, 32808u);

    CInstanceLock lock;
    ASSERT_EQ(lock.Acquire(name), InstanceLockResult::Acquired);
    EXPECT_EQ(Peer({"second", name}), 0);
    PumpUntil([&] { return GetActiveWindow() == frame && ScreenShows(500, 200, kGrey); });
    EXPECT_EQ(GetActiveWindow(), frame);
    GdkPixbuf* shot = Screen();
    Save(shot, "gtk-activated.png");
    EXPECT_EQ(Pixel(shot, 500, 200), kGrey) << "the first instance's window is in front";
    g_object_unref(shot);

    EXPECT_EQ(Peer({"close", "RAVENDEL"}), 0);
    EXPECT_FALSE(IsWindow(show));
}

TEST_F(GtkLinks, FilesAreDraggedBetweenProgramsAndDroppedOnAWindowThatAcceptsThem) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 100, 400, 400}, kGrey);
    HWND target = Make("target", WS_CHILD | WS_VISIBLE, {50, 50, 250, 250}, kGreen, frame);
    DragAcceptFiles(target, TRUE);
    Pump(200);
    struct Case {
        const char* what;
        int x, y;
        int effect;
        std::vector<std::string> drops;
    } cases[] = {
        {"on the window that accepts files",
         250,
         260,
         int(DROPEFFECT_COPY),
         {"target:/tmp/dragged one.jpg;/tmp/two.bmp;@100,110"}},
        {"on a window that does not", 130, 130, int(DROPEFFECT_NONE), {}},
    };
    for (const Case& c : cases) {
        g_events.clear();
        // The other process shows its source window; a real press, moves and release drag
        // from it onto our window.
        const pid_t peer = Spawn({BinFolder() + "/gtk_process_peer", "dragout", "dragged one"});
        ASSERT_GT(peer, 0);
        // Its window shows once its loop runs.
        PumpUntil([&] { return ScreenShows(750, 150, RGB(255, 255, 255)); });
        Pump(100);
        const std::string x = std::to_string(c.x), y = std::to_string(c.y);
        const std::string x1 = std::to_string(c.x + 10), y1 = std::to_string(c.y + 10);
        ASSERT_EQ(RunTool({"xdotool", "mousemove", "750",     "150",       "sleep",     "0.2", "mousedown",
                           "1",       "sleep",     "0.3",     "mousemove", "600",       "200", "sleep",
                           "0.2",     "mousemove", "300",     "300",       "sleep",     "0.2", "mousemove",
                           x1,        y1,          "sleep",   "0.2",       "mousemove", x,     y,
                           "sleep",   "0.3",       "mouseup", "1"}),
                  0);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(peer, &status, WNOHANG) != peer; ++i)
            Pump(10);
        Pump(200);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 10 + c.effect) << c.what << ": the source learns the effect";
        std::vector<std::string> drops;
        for (const Event& e : g_events)
            if (e.message == WM_DROPFILES)
                drops.push_back(e.window + "@" + std::to_string(GET_X_LPARAM(e.lParam)) + "," +
                                std::to_string(GET_Y_LPARAM(e.lParam)));
        EXPECT_EQ(drops, c.drops) << c.what;
    }
}

} // namespace
