#include "Artifacts.h"
#include "RecordingWindow.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/SysColors.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/system/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using test::Take;
using Strings = std::vector<std::string>;

namespace {

// Each window fills what it is asked to paint with the colour kept in its user data.
LRESULT FillingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        test::Log().push_back(GetWindowTextOf(h) + ":PAINT");
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtr(h, GWL_USERDATA)));
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b); // the clip keeps this inside what may be painted
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_ERASEBKGND)
        test::Log().push_back(GetWindowTextOf(h) + ":ERASEBKGND");
    return DefWindowProc(h, m, w, l);
}

HWND Make(const char* name, DWORD style, RECT r, COLORREF color, HWND parent = nullptr) {
    HWND h = CreateWindowEx(0, "Filling", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(h, GWL_USERDATA, LONG_PTR(color));
    return h;
}

constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 220),
                   kGrey = RGB(90, 90, 90);

} // namespace

class Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = FillingProc;
        wc.lpszClassName = "Filling";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
        RegisterClass(&wc);
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(Painting, OverlappingChildrenPaintInOrderAndClipEachOther) {
    HWND top = Make("top", WS_POPUP | WS_CLIPCHILDREN, RECT{20, 20, 220, 170}, kGrey);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{10, 10, 110, 110}, kRed, top);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{60, 40, 160, 140}, kGreen, top);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // b above a
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    // Parent first, then the children from the top of the z-order down.
    EXPECT_EQ(Take("PAINT"), (Strings{"top:PAINT", "b:PAINT", "a:PAINT"}));
    ASSERT_TRUE(desktop.WriteScreenPng(test::ArtifactPath("painting-overlap.png")));
    struct Probe {
        int x, y;
        COLORREF expected;
        const char* where;
    } probes[] = {
        {25, 25, kGrey, "parent outside the children"},
        {40, 40, kRed, "a alone"},
        {100, 80, kGreen, "b over a where they overlap"},
        {160, 150, kGreen, "b alone"},
        {210, 30, kGrey, "parent right edge"},
        {10, 10, RGB(0x3A, 0x6E, 0xA5), "desktop"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(desktop.ScreenPixel(p.x, p.y), p.expected) << p.where;

    // Repainting a alone cannot draw over b, which is above it.
    InvalidateRect(a, nullptr, FALSE);
    driver.RunUntilIdle();
    EXPECT_EQ(Take(), (Strings{"a:PAINT"})); // no erase was asked for
    EXPECT_EQ(desktop.ScreenPixel(100, 80), kGreen);
    // Bring a to the front: the overlap becomes a's.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    driver.RunUntilIdle();
    EXPECT_EQ(desktop.ScreenPixel(100, 80), kRed);
}

TEST_F(Painting, AParentWithoutClipChildrenRepaintsItsChildrenToo) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 100, 100}, kGrey);
    Make("c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, kBlue, top);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    Take();
    RECT part{0, 0, 30, 30};
    InvalidateRect(top, &part, TRUE);
    driver.RunUntilIdle();
    // (PAINT is logged before BeginPaint erases.)
    EXPECT_EQ(Take(), (Strings{"top:PAINT", "top:ERASEBKGND", "c:PAINT", "c:ERASEBKGND"}));
    EXPECT_EQ(desktop.ScreenPixel(20, 20), kBlue);
    EXPECT_EQ(desktop.ScreenPixel(5, 5), kGrey);
}

TEST_F(Painting, ValidatedAreasAreNotPaintedAndUpdateWindowPaintsAtOnce) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 100, 100}, kGrey);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    Take();
    InvalidateRect(top, nullptr, TRUE);
    ValidateRect(top, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    RECT r{10, 10, 20, 20};
    InvalidateRect(top, &r, FALSE);
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(top, &upd, FALSE));
    EXPECT_EQ(upd.left, 10);
    EXPECT_EQ(upd.right, 20);
    UpdateWindow(top);
    EXPECT_EQ(Take(), (Strings{"top:PAINT"}));
    EXPECT_FALSE(GetUpdateRect(top, &upd, FALSE));
}

TEST_F(Painting, TheClassBrushErasesAndWindowDCsDrawAtOnce) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 100, 100}, kGrey);
    // A window whose procedure does not paint shows its class brush.
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Local::Proc;
    wc.lpszClassName = "BrushOnly";
    wc.hbrBackground = CreateSolidBrush(kBlue);
    RegisterClass(&wc);
    CreateWindowEx(0, "BrushOnly", "", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, top, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    EXPECT_EQ(desktop.ScreenPixel(60, 60), kBlue);
    HDC dc = GetDC(top);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{0, 0, 100, 100};
    FillRect(dc, &r, red); // the child is clipped out only with WS_CLIPCHILDREN
    ReleaseDC(top, dc);
    DeleteObject(red);
    EXPECT_EQ(desktop.ScreenPixel(5, 5), kRed);
    EXPECT_EQ(desktop.ScreenPixel(60, 60), kRed);
    DestroyWindow(top);
    DeleteObject(wc.hbrBackground);
}

TEST_F(Painting, AWindowRegionShapesWhatTheScreenShows) {
    HWND top = Make("top", WS_POPUP, RECT{100, 100, 200, 200}, kRed);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    EXPECT_EQ(desktop.ScreenPixel(190, 190), kRed);
    // The lower half only; the window owns the region from here on.
    ASSERT_TRUE(SetWindowRgn(top, CreateRectRgn(0, 50, 100, 100), TRUE));
    driver.RunUntilIdle();
    const COLORREF desktopColour = RGB(0x3A, 0x6E, 0xA5);
    EXPECT_EQ(desktop.ScreenPixel(150, 120), desktopColour);
    EXPECT_EQ(desktop.ScreenPixel(150, 180), kRed);
    EXPECT_EQ(WindowFromPoint(POINT{150, 120}), nullptr);
    // An empty region hides it all, none gives the whole window back.
    SetWindowRgn(top, CreateRectRgn(0, 0, 0, 0), TRUE);
    EXPECT_EQ(desktop.ScreenPixel(150, 180), desktopColour);
    SetWindowRgn(top, nullptr, TRUE);
    driver.RunUntilIdle();
    EXPECT_EQ(desktop.ScreenPixel(150, 120), kRed);
}

TEST_F(Painting, RegionsInvalidateExactlyAndRedrawCanBeSwitchedOff) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 100, 100}, kGrey);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    HRGN a = CreateRectRgn(10, 10, 20, 20), b = CreateRectRgn(50, 50, 60, 60);
    CombineRgn(a, a, b, RGN_OR);
    InvalidateRgn(top, a, FALSE);
    DeleteObject(a);
    DeleteObject(b);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 60);
    ValidateRect(top, nullptr);
    SendMessage(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE)); // nothing is collected while redraw is off
    SendMessage(top, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(top));
}

TEST_F(Painting, ManyOverlappingInvalidationsStayAFewBandedRectangles) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 1000, 700}, kGrey);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    struct Pattern {
        const char* what;
        size_t maxRects;
        RECT (*rect)(int i);
    } patterns[] = {
        // The same eight cells again and again, as a grid's items are.
        {"repeated cells", 8,
         [](int i) {
             return RECT{(i % 8) * 120, 40, (i % 8) * 120 + 100, 140};
         }},
        // Eight rows of cells that overlap their neighbours: one rectangle per row.
        {"overlapping rows", 8,
         [](int i) {
             return RECT{(i % 20) * 45, (i / 20) * 80, (i % 20) * 45 + 60, (i / 20) * 80 + 60};
         }},
        // A staircase: every top and bottom edge starts a band of its own, no more.
        {"staircase", 2 * 160,
         [](int i) {
             return RECT{i * 4, i * 3, i * 4 + 200, i * 3 + 150};
         }},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.what);
        std::vector<RECT> rects;
        for (int i = 0; i < 160; ++i)
            rects.push_back(p.rect(i));
        for (bool backwards : {false, true}) {
            ValidateRect(top, nullptr);
            for (int i = 0; i < 160; ++i)
                InvalidateRect(top, &rects[size_t(backwards ? 159 - i : i)], FALSE);
            HRGN update = CreateRectRgn(0, 0, 0, 0);
            ASSERT_NE(GetUpdateRgn(top, update, FALSE), ERROR);
            const gfx::PixelRegion* pixels = gfx::regionPixels(update);
            ASSERT_NE(pixels, nullptr);
            EXPECT_LE(size_t(pixels->rectCount()), p.maxRects);
            EXPECT_EQ(*pixels, gfx::PixelRegion(rects)) << "exactly the union, whatever the order";
            DeleteObject(update);
        }
    }
}

TEST_F(Painting, OnlyWhatWasDrawnIsShownAgain) {
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 400, 300}, kGrey);
    ShowWindow(top, SW_SHOWNA);
    driver.RunUntilIdle();
    desktop.ClearDamage();
    HDC dc = GetDC(top);
    ReleaseDC(top, dc);
    EXPECT_TRUE(desktop.DamagedAreas().empty()) << "nothing drawn, nothing to show";

    // A rubber band drawn in XOR on each mouse move: only its edges are shown again.
    const RECT band{50, 40, 250, 200};
    const RECT edges[] = {{50, 40, 250, 41}, {50, 199, 250, 200}, {50, 41, 51, 199}, {249, 41, 250, 199}};
    for (int move = 0; move < 2; ++move) {
        desktop.ClearDamage();
        dc = GetDC(top);
        for (const RECT& e : edges)
            PatBlt(dc, e.left, e.top, e.right - e.left, e.bottom - e.top, DSTINVERT);
        ReleaseDC(top, dc);
        gfx::PixelRegion shown(desktop.DamagedAreas());
        EXPECT_EQ(shown, gfx::PixelRegion(std::vector<RECT>(std::begin(edges), std::end(edges))));
        EXPECT_FALSE(shown.contains(150, 120)) << "the inside of the band is not shown again";
    }
    EXPECT_EQ(desktop.ScreenPixel(band.left, band.top), kGrey) << "drawn twice, the band is gone";

    // A paint shows what it was asked to paint, not the window.
    RECT part{10, 10, 30, 30};
    InvalidateRect(top, &part, FALSE);
    desktop.ClearDamage();
    driver.RunUntilIdle();
    EXPECT_EQ(gfx::PixelRegion(desktop.DamagedAreas()), gfx::PixelRegion(part));
}

namespace {

// The order WM_PAINT should follow: the window tree walked in z-order, parents first.
void TreeOrder(HWND first, Strings& out) {
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        out.push_back(GetWindowTextOf(h) + ":PAINT");
        TreeOrder(GetWindow(h, GW_CHILD), out);
    }
}

Strings TreeOrderOf(std::initializer_list<HWND> tops) {
    Strings out;
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT))
        if (std::find(tops.begin(), tops.end(), t) != tops.end()) {
            out.push_back(GetWindowTextOf(t) + ":PAINT");
            TreeOrder(GetWindow(t, GW_CHILD), out);
        }
    return out;
}

uint64_t PaintSearchVisits() {
    return ui::WindowSystem::Get().paintQueue.Visits();
}

} // namespace

TEST_F(Painting, WindowsArePaintedInTreeOrderWhateverTheOrderOfInvalidation) {
    HWND a = Make("a", WS_POPUP, RECT{0, 0, 200, 200}, kGrey);
    HWND b = Make("b", WS_POPUP, RECT{300, 0, 500, 200}, kGrey);
    HWND a1 = Make("a1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 0, 100, 100}, kRed, a);
    HWND a2 = Make("a2", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{100, 0, 200, 100}, kGreen, a);
    HWND a11 = Make("a11", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, kBlue, a1);
    HWND b1 = Make("b1", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, kRed, b);
    ShowWindow(a, SW_SHOWNA);
    ShowWindow(b, SW_SHOWNA);
    driver.RunUntilIdle();
    const HWND all[] = {a, b, a1, a2, a11, b1};
    auto invalidateAll = [&](bool backwards) {
        for (int i = 0; i < 6; ++i)
            InvalidateRect(all[backwards ? 5 - i : i], nullptr, FALSE);
    };
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "invalidated children first" : "invalidated parents first");
        Take();
        invalidateAll(backwards);
        driver.RunUntilIdle();
        EXPECT_EQ(Take("PAINT"), TreeOrderOf({a, b}));
    }
    // Restacking changes the order at once.
    SetWindowPos(a1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    driver.RunUntilIdle();
    Take();
    invalidateAll(false);
    driver.RunUntilIdle();
    Strings expected = TreeOrderOf({a, b});
    EXPECT_EQ(Take("PAINT"), expected);
    EXPECT_EQ(expected.front(), "b:PAINT");
    // A filter on the queue finds paints only in that window's subtree, in the same order.
    invalidateAll(false);
    MSG msg;
    while (PeekMessage(&msg, a, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(Take("PAINT"), (Strings{"a:PAINT", "a2:PAINT", "a1:PAINT", "a11:PAINT"}));
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_TRUE(msg.hwnd == b || msg.hwnd == b1);
    // Hidden and destroyed windows are left out; a hidden one is painted once shown again.
    driver.RunUntilIdle();
    Take();
    invalidateAll(false);
    ShowWindow(a1, SW_HIDE);
    DestroyWindow(b1);
    driver.RunUntilIdle();
    EXPECT_EQ(Take("PAINT"), (Strings{"b:PAINT", "a:PAINT", "a2:PAINT"}));
    ShowWindow(a1, SW_SHOWNA);
    driver.RunUntilIdle();
    Strings afterShow = Take("PAINT");
    EXPECT_NE(std::find(afterShow.begin(), afterShow.end(), "a11:PAINT"), afterShow.end());
}

TEST_F(Painting, FiveThousandChildrenArePaintedWithoutWalkingAllWindowsForEachPaint) {
    constexpr int kChildren = 5000;
    HWND top = Make("top", WS_POPUP, RECT{0, 0, 1000, 500}, kGrey);
    std::vector<HWND> children;
    for (int i = 0; i < kChildren; ++i) {
        int x = (i % 100) * 10, y = (i / 100) * 10;
        children.push_back(Make(("c" + std::to_string(i)).c_str(), WS_CHILD | WS_VISIBLE,
                                RECT{x, y, x + 10, y + 10}, RGB(i % 256, 0, 0), top));
    }
    ShowWindow(top, SW_SHOWNA);
    const uint64_t before = PaintSearchVisits();
    driver.RunUntilIdle();
    const uint64_t visits = PaintSearchVisits() - before;
    Strings expected{"top:PAINT"};
    for (int i = 0; i < kChildren; ++i)
        expected.push_back("c" + std::to_string(i) + ":PAINT"); // the first made is the front
    EXPECT_EQ(Take("PAINT"), expected);
    // Each retrieval looks at a handful of windows, plus one walk after the tree changed;
    // walking every window per paint would be 25 million.
    EXPECT_LT(visits, uint64_t(20 * (kChildren + 1)));
    // With nothing to paint, looking for a paint looks at no window at all.
    const uint64_t idle = PaintSearchVisits();
    MSG msg;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(PaintSearchVisits(), idle);
    EXPECT_EQ(desktop.ScreenPixel(995, 495), RGB(4999 % 256, 0, 0));
}
