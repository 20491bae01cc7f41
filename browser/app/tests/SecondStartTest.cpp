// Two real browsers on one X server: the first is minimised with its own caption button, a
// second start brings it back to the screen and in front, and ends without a window of its
// own. What happens is read from outside, as the X server sees it: the first's main window
// unmapped and mapped again, the stacking order, the screen, and the second's exit status.
// The journeys' harness (tests/journeys/Journey.h) gives the session.
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <poll.h>

// Last: the X headers define words (None, Status, Bool) that others use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using journey::Box;
using journey::Screenshot;
using journey::Win;

// The list's background, and the white of the folder tree and the bars' rows.
constexpr uint32_t kView = 0x444444, kBar = 0xFFFFFF;
// The control id of the caption bar's minimise button.
constexpr int kMinimiseButton = 1128;

int Count(const Screenshot& s, uint32_t colour) {
    return s.Count(Box{100, 100, 920, 660}, colour, 4);
}

// A connection of our own to the test's X server, apart from GDK's, to read its events.
class XServer {
  public:
    XServer() : display_(XOpenDisplay(nullptr)) {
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
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, int(left));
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

// "WxH+X+Y" of each window, for a failure's message.
std::string Describe(const XServer& x, const std::vector<Window>& windows) {
    std::string out;
    for (Window w : windows) {
        const XWindowAttributes a = x.Attributes(w);
        out += std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" +
               std::to_string(a.y) + " ";
    }
    return out;
}

TEST(Program, ASecondStartWhileTheFirstIsMinimisedRestoresItAndEndsShowingNothing) {
    journey::Session session;
    ASSERT_FALSE(session.MakeCard().empty());
    XServer x; // the session has pointed DISPLAY at its X server
    ASSERT_NE(x.Get(), nullptr);
    // The pointer off the program's windows: no tooltip of the first is shown meanwhile.
    session.MoveTo(0, 0);
    const pid_t first = session.StartBrowser();
    ASSERT_GT(first, 0);
    // Without a camcorder the DV link says so once at start-up: the user answers OK.
    if (auto text = session.WaitWindow(
            [](const Win& w) { return w.cls == "Static" && w.text.find("DVカメラ") != std::string::npos; },
            15000)) {
        const auto ok =
            session.FindWindow([&](const Win& w) { return w.parent == text->parent && w.id == 1; });
        ASSERT_TRUE(ok);
        session.Click(*ok);
        session.MoveTo(0, 0);
        ASSERT_TRUE(session.WaitUntil(
            [&] { return !session.FindWindow([&](const Win& w) { return w.handle == ok->handle; }); }));
    }
    // Drawn, the splash gone, the caption's minimise button on the screen.
    Screenshot screen;
    std::optional<Win> minimise;
    session.WaitUntil(
        [&] {
            screen = session.Shot();
            minimise = session.FindWindow(
                [&](const Win& w) { return w.pid == first && w.id == kMinimiseButton && w.parent != 0; });
            return minimise && Count(screen, kView) > 1000 && Count(screen, kBar) > 1000 &&
                   x.ShownOf(first).size() == 1;
        },
        30000);
    session.SaveArtifact(screen, "second-start-1-first-shown");
    ASSERT_TRUE(minimise) << "the caption bar's minimise button";
    const std::vector<Window> firsts = x.ShownOf(first);
    ASSERT_EQ(firsts.size(), 1u) << "the first instance shows its main window alone: " << Describe(x, firsts);
    const Window main = firsts[0];
    const XWindowAttributes at = x.Attributes(main);
    XSelectInput(x.Get(), main, StructureNotifyMask);
    XSelectInput(x.Get(), x.Root(), SubstructureNotifyMask);
    XSync(x.Get(), False);
    const int viewShown = Count(screen, kView);

    // On a desktop without a window manager a minimised window leaves the screen.
    session.Click(*minimise);
    session.MoveTo(0, 0);
    XEvent e;
    bool unmapped = false;
    while (!unmapped && x.NextEvent(&e, 10000))
        unmapped = e.type == UnmapNotify && e.xunmap.window == main;
    ASSERT_TRUE(unmapped) << "the caption's minimise button took the window off the screen";
    session.WaitUntil([&] { return Count(screen = session.Shot(), kView) == 0; }, 5000);
    session.SaveArtifact(screen, "second-start-2-first-minimised");
    ASSERT_EQ(Count(screen, kView), 0) << "the minimised window is not on the screen";

    // The second start: it finds the first by its window property, restores it and ends.
    const pid_t second = session.StartBrowser();
    ASSERT_GT(second, 0);
    bool restored = false;
    // Windows made meanwhile, with their smaller side then; those mapped that are not the
    // first's.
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
        if (status < 0)
            status = session.WaitExit(second, 0);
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
    session.WaitUntil([&] { return Count(screen = session.Shot(), kView) * 10 >= viewShown * 9; }, 10000);
    session.SaveArtifact(screen, "second-start-3-first-restored");
    EXPECT_GE(Count(screen, kView) * 10, viewShown * 9) << "the view is drawn again";
    EXPECT_GT(Count(screen, kBar), 1000) << "the folder tree and the bars are drawn again";
    EXPECT_EQ(x.ShownOf(first), std::vector<Window>{main})
        << "and nothing else of the first's: " << Describe(x, x.ShownOf(first));
}

} // namespace
