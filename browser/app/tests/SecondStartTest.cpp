// Two real browsers on one X server: the first is minimised with its own caption button, a
// second start brings it back to the screen and in front, and ends without a window of its
// own. What happens is read from outside, as the X server sees it: the first's main window
// unmapped and mapped again, the stacking order, the screen, and the second's exit status.
#include "browser/app/tests/ProgramFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>
#include <poll.h>

namespace {

using namespace programtest;

// A connection of our own to the test's X server, apart from GDK's, to read its events.
class XServer {
  public:
    XServer() : display_(XOpenDisplay(test::XvfbSession::Display().c_str())) {
        if (display_)
            pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    }
    ~XServer() {
        if (display_)
            XCloseDisplay(display_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    Display* Get() const { return display_; }
    Window Root() const { return DefaultRootWindow(display_); }

    // The process that made the window (as its toolkit says), 0 when unknown or gone.
    long PidOf(Window w) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = 0;
        IgnoreErrors ignore(display_);
        if (XGetWindowProperty(display_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            if (type == XA_CARDINAL && format == 32 && count == 1)
                pid = long(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }
    XWindowAttributes Attributes(Window w) const {
        IgnoreErrors ignore(display_);
        XWindowAttributes a{};
        XGetWindowAttributes(display_, w, &a);
        return a;
    }
    // The top-level windows on the screen, bottom of the stack first: viewable and larger
    // than the toolkit's hidden helper windows (10 x 10, off the screen or not).
    std::vector<Window> Shown() const {
        std::vector<Window> out;
        for (Window w : TopLevels()) {
            const XWindowAttributes a = Attributes(w);
            if (a.map_state == IsViewable && a.width > 10 && a.height > 10)
                out.push_back(w);
        }
        return out;
    }
    std::vector<Window> ShownOf(long pid) const {
        std::vector<Window> out;
        for (Window w : Shown())
            if (PidOf(w) == pid)
                out.push_back(w);
        return out;
    }

    // Waits at most `ms` for the next event; false when none came.
    bool NextEvent(XEvent* e, int ms) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (XPending(display_)) {
                XNextEvent(display_, e);
                return true;
            }
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     until - std::chrono::steady_clock::now())
                                     .count());
            if (left <= 0)
                return false;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, left);
        }
    }

  private:
    // A window may go between our finding it and reading it: that is no failure.
    struct IgnoreErrors {
        explicit IgnoreErrors(Display* d) : display(d) {
            XSync(display, False);
            old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        }
        ~IgnoreErrors() {
            XSync(display, False);
            XSetErrorHandler(old);
        }
        Display* display;
        int (*old)(Display*, XErrorEvent*) = nullptr;
    };
    std::vector<Window> TopLevels() const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        if (XQueryTree(display_, Root(), &root, &parent, &children, &count)) {
            out.assign(children, children + count);
            if (children)
                XFree(children);
        }
        return out;
    }

    Display* display_;
    Atom pidAtom_ = None;
};

int RunTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return WaitEnd(pid, 10000);
}

void Save(const programtest::Screen& s, const std::string& name) {
    mkdir("test-artifacts", 0755);
    gdk_pixbuf_save(s.pixels, ("test-artifacts/" + name).c_str(), "png", nullptr, nullptr);
}

// Takes screenshots until `done` holds for one, at most `ms` long; the last one.
template <typename Done> std::unique_ptr<programtest::Screen> ShotUntil(Done done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_ptr<programtest::Screen> s = Shot();
    while (!done(*s) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s = Shot();
    }
    return s;
}

TEST_F(Program, ASecondStartWhileTheFirstIsMinimisedRestoresItAndEndsShowingNothing) {
    XServer x;
    ASSERT_NE(x.Get(), nullptr);
    browser_ = Spawn({BinDir() + "/Marlquin"});
    ASSERT_GT(browser_, 0);
    // Drawn, and the splash gone.
    const pid_t first = browser_;
    auto shown = [&](const programtest::Screen& s) {
        return Count(s, kView) > 1000 && Count(s, kBar) > 1000 && x.ShownOf(first).size() == 1;
    };
    std::unique_ptr<programtest::Screen> screen = ShotUntil(shown, 30000);
    Save(*screen, "second-start-1-first-shown.png");
    ASSERT_TRUE(shown(*screen)) << "the first instance's main window is drawn, alone: view "
                                << Count(*screen, kView) << ", bars " << Count(*screen, kBar) << ", windows "
                                << x.ShownOf(first).size();
    const std::vector<Window> firsts = x.ShownOf(browser_);
    const Window main = firsts[0];
    const XWindowAttributes at = x.Attributes(main);
    XSelectInput(x.Get(), main, StructureNotifyMask);
    XSelectInput(x.Get(), x.Root(), SubstructureNotifyMask);
    XSync(x.Get(), False);
    const int viewShown = Count(*screen, kView);

    // Its own minimise button, the first of the three at the caption's right end. On a
    // desktop without a window manager a minimised window leaves the screen.
    ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(at.x + at.width - 74),
                       std::to_string(at.y + 21), "click", "1", "mousemove", "0", "0"}),
              0);
    XEvent e;
    bool unmapped = false;
    while (!unmapped && x.NextEvent(&e, 10000))
        unmapped = e.type == UnmapNotify && e.xunmap.window == main;
    ASSERT_TRUE(unmapped) << "the caption's minimise button took the window off the screen";
    screen = ShotUntil([](const programtest::Screen& s) { return Count(s, kView) == 0; }, 5000);
    Save(*screen, "second-start-2-first-minimised.png");
    ASSERT_EQ(Count(*screen, kView), 0) << "the minimised window is not on the screen";

    // The second start: it finds the first by its window property, restores it and ends.
    const pid_t second = Spawn({BinDir() + "/Marlquin"});
    ASSERT_GT(second, 0);
    bool restored = false;
    // Windows made meanwhile, with their size then; those mapped that are not the first's.
    std::map<Window, int> created;
    std::vector<Window> secondWindows;
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((status < 0 || !restored) && std::chrono::steady_clock::now() < until) {
        if (x.NextEvent(&e, 50)) {
            if (e.type == CreateNotify && e.xcreatewindow.parent == x.Root())
                created[e.xcreatewindow.window] = std::min(e.xcreatewindow.width, e.xcreatewindow.height);
            else if (e.type == MapNotify && e.xmap.window == main)
                restored = true;
            else if (e.type == MapNotify && e.xmap.event == x.Root() && created[e.xmap.window] > 10 &&
                     x.PidOf(e.xmap.window) != first)
                secondWindows.push_back(e.xmap.window); // its own, or gone before it could be asked
        }
        if (status < 0) {
            int raw = 0;
            if (waitpid(second, &raw, WNOHANG) == second)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        }
    }
    if (status < 0) {
        kill(second, SIGKILL);
        WaitEnd(second, 5000);
    }
    EXPECT_EQ(status, 0) << "the second instance ended by itself, without an error";
    EXPECT_TRUE(secondWindows.empty())
        << "the second instance mapped " << secondWindows.size() << " window(s)";
    ASSERT_TRUE(restored) << "the first instance's main window came back on the screen";

    // The same window, where it was, on top, drawn as before.
    const XWindowAttributes back = x.Attributes(main);
    EXPECT_EQ(back.map_state, IsViewable);
    EXPECT_EQ(back.x, at.x);
    EXPECT_EQ(back.y, at.y);
    EXPECT_EQ(back.width, at.width);
    EXPECT_EQ(back.height, at.height);
    const std::vector<Window> stack = x.Shown();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), main) << "the restored window is in front";
    screen =
        ShotUntil([&](const programtest::Screen& s) { return Count(s, kView) * 10 >= viewShown * 9; }, 10000);
    Save(*screen, "second-start-3-first-restored.png");
    EXPECT_GE(Count(*screen, kView) * 10, viewShown * 9) << "the view is drawn again";
    EXPECT_GT(Count(*screen, kBar), 1000) << "the folder tree and the bars are drawn again";
    EXPECT_EQ(x.ShownOf(browser_), std::vector<Window>{main}) << "and nothing else of the first's";
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
