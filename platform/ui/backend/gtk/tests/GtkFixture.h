// The fixture of the tests on real windows: a GTK desktop on the test program's own X
// server, a window class that paints a colour and records input, a pump, screenshots.
#pragma once

#include "XvfbSession.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/gtk/GtkDesktop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <vector>

namespace test {
struct Event {
    std::string window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Event> g_events;

// Fills its client area with the colour in its user data and records input.
inline LRESULT ColourProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtr(h, GWL_USERDATA)));
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_CHAR:
    case WM_MOUSEWHEEL:
        g_events.push_back({GetWindowTextOf(h), m, w, l});
        if (m == WM_LBUTTONDOWN)
            SetFocus(h);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == h)
            g_events.push_back({GetWindowTextOf(h), m, w, l});
        break;
    case WM_DROPFILES: {
        HGLOBAL drop = reinterpret_cast<HGLOBAL>(w);
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        std::string names;
        for (UINT i = 0; i < count; ++i) {
            char name[512];
            DragQueryFile(drop, i, name, sizeof name);
            names += std::string(name) + ";";
        }
        POINT p{};
        DragQueryPoint(drop, &p);
        DragFinish(drop);
        g_events.push_back({GetWindowTextOf(h) + ":" + names, m, 0, MAKELPARAM(p.x, p.y)});
        return 0;
    }
    case WM_COMMAND:
        g_events.push_back({GetWindowTextOf(h), m, w, l});
        return 77;
    case WM_KEYDOWN:
        g_events.push_back({GetWindowTextOf(h), m, w, l});
        break;
    }
    return DefWindowProc(h, m, w, l);
}

inline constexpr COLORREF kGrey = RGB(128, 128, 128), kRed = RGB(220, 0, 0), kBlue = RGB(0, 0, 230),
                          kGreen = RGB(0, 180, 0);

class GtkBackend : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(test::XvfbSession::Display().empty()) << "no X server";
        desktop = GtkDesktop::Open();
        ASSERT_TRUE(desktop) << "GTK could not open " << test::XvfbSession::Display();
        WNDCLASS wc;
        wc.lpfnWndProc = ColourProc;
        wc.lpszClassName = "Colour";
        RegisterClass(&wc);
        g_events.clear();
    }
    void TearDown() override { desktop.reset(); }

    HWND Make(const char* name, DWORD style, RECT r, COLORREF colour, HWND parent = nullptr, DWORD ex = 0) {
        HWND h = CreateWindowEx(ex, "Colour", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                parent, nullptr, nullptr, nullptr);
        SetWindowLongPtr(h, GWL_USERDATA, LONG_PTR(colour));
        return h;
    }

    // Runs our queue and GTK's for about `ms` of real time.
    void Pump(int ms = 10) {
        const uint64_t until = desktop->NowMs() + uint64_t(ms);
        do {
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            desktop->WaitUntil(std::min(until, desktop->NowMs() + 5));
        } while (desktop->NowMs() < until);
    }

    // Pumps until `done` holds, at most `maxMs`: the X server and GTK answer in their own time.
    template <typename Done> bool PumpUntil(Done done, int maxMs = 5000) {
        const uint64_t until = desktop->NowMs() + uint64_t(maxMs);
        while (!done()) {
            if (desktop->NowMs() >= until)
                return false;
            Pump(20);
        }
        return true;
    }
    bool ScreenShows(int x, int y, COLORREF colour) {
        GdkPixbuf* shot = Screen();
        const bool same = Pixel(shot, x, y) == colour;
        g_object_unref(shot);
        return same;
    }
    static int Count(UINT message) {
        int n = 0;
        for (const Event& e : g_events)
            n += e.message == message;
        return n;
    }

    // The X server's screen as the user sees it.
    GdkPixbuf* Screen() {
        GdkWindow* root = gdk_get_default_root_window();
        return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                          gdk_window_get_height(root));
    }
    static COLORREF Pixel(GdkPixbuf* pb, int x, int y) {
        const guchar* p =
            gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
        return RGB(p[0], p[1], p[2]);
    }
    static void Save(GdkPixbuf* pb, const std::string& name) {
        mkdir("test-artifacts", 0755);
        gdk_pixbuf_save(pb, ("test-artifacts/" + name).c_str(), "png", nullptr, nullptr);
    }

    int RunTool(std::vector<std::string> args) {
        return test::RunProgram(std::move(args), [&] { Pump(10); });
    }

    std::unique_ptr<GtkDesktop> desktop;
};

} // namespace test
