// Scrolling moves a window's pixels on its backing surface and invalidates only what comes in.
#include "RecordingWindow.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/DibFunctions.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Rects.h"
#include "platform/gfx/Regions.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::Take;
using Strings = std::vector<std::string>;

namespace {

constexpr int kSize = 100;
constexpr COLORREF kGreen = RGB(0, 160, 0);

// A colour of its own for every pixel of the picture, so a test can tell where each came from.
COLORREF Original(int x, int y) {
    return RGB(x * 2, y * 2, 100);
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        test::Log().push_back(GetWindowTextOf(h) + ":PAINT " + Describe(ps.rcPaint) +
                              (ps.fErase ? " erased" : ""));
        if (COLORREF c = COLORREF(GetWindowLongPtr(h, GWL_USERDATA))) {
            HBRUSH b = CreateSolidBrush(c);
            RECT r;
            GetClientRect(h, &r);
            FillRect(ps.hdc, &r, b);
            DeleteObject(b);
        }
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_MOVE)
        test::Log().push_back(GetWindowTextOf(h) + ":MOVE " + std::to_string(short(LOWORD(l))) + "," +
                              std::to_string(short(HIWORD(l))));
    return DefWindowProc(h, m, w, l);
}

} // namespace

class Scrolling : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "Plain";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Plain", "top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kSize, kSize,
                             nullptr, nullptr, nullptr, nullptr);
        driver.RunUntilIdle();
        DrawPicture();
        test::Log().clear();
    }
    void DrawPicture() {
        HDC dc = GetDC(top);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                SetPixel(dc, x, y, Original(x, y));
        ReleaseDC(top, dc);
        ValidateRect(top, nullptr);
    }
    HWND Child(const char* name, RECT r, COLORREF color) {
        HWND c = CreateWindowEx(0, "Plain", name, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, top, nullptr, nullptr, nullptr);
        SetWindowLongPtr(c, GWL_USERDATA, LONG_PTR(color));
        driver.RunUntilIdle();
        DrawPicture(); // the parent's picture around the child
        test::Log().clear();
        return c;
    }
    RECT UpdateRect(HWND h) {
        RECT r{};
        GetUpdateRect(h, &r, FALSE);
        return r;
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    HWND top = nullptr;
};

TEST_F(Scrolling, PixelsMoveAndOnlyWhatComesInIsInvalid) {
    struct Case {
        const char* what;
        int dx, dy;
        bool hasScroll;
        RECT scroll;
        bool hasClip;
        RECT clip;
        RECT update;
        POINT moved;     // a pixel that now shows what lay at (x - dx, y - dy)
        POINT unchanged; // a pixel the scroll must leave alone (-1: none)
    } cases[] = {
        {"up", 0, -10, false, {}, false, {}, {0, 90, 100, 100}, {50, 0}, {-1, -1}},
        {"right", 15, 0, false, {}, false, {}, {0, 0, 15, 100}, {20, 50}, {-1, -1}},
        {"diagonal", -7, 4, false, {}, false, {}, {0, 0, 100, 100}, {60, 60}, {-1, -1}},
        {"inside a rectangle",
         0,
         5,
         true,
         {10, 10, 60, 60},
         true,
         {10, 10, 60, 60},
         {10, 10, 60, 15},
         {20, 20},
         {20, 62}},
        {"clipped", 0, 20, false, {}, true, {0, 0, 100, 50}, {0, 0, 100, 20}, {10, 40}, {10, 60}},
        {"further than the window", 0, 150, false, {}, false, {}, {0, 0, 100, 100}, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawPicture();
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        RECT updateRect{};
        int kind = ScrollWindowEx(top, c.dx, c.dy, c.hasScroll ? &c.scroll : nullptr,
                                  c.hasClip ? &c.clip : nullptr, update, &updateRect, SW_INVALIDATE);
        EXPECT_NE(kind, ERROR);
        EXPECT_EQ(Describe(updateRect), Describe(c.update));
        RECT box{};
        GetRgnBox(update, &box);
        EXPECT_EQ(Describe(box), Describe(c.update));
        EXPECT_EQ(Describe(UpdateRect(top)), Describe(c.update)) << "the window's own update region";
        if (c.moved.x >= 0)
            EXPECT_EQ(desktop.ScreenPixel(c.moved.x, c.moved.y),
                      Original(c.moved.x - c.dx, c.moved.y - c.dy));
        if (c.unchanged.x >= 0)
            EXPECT_EQ(desktop.ScreenPixel(c.unchanged.x, c.unchanged.y),
                      Original(c.unchanged.x, c.unchanged.y));
        DeleteObject(update);
    }
    // The diagonal case leaves two strips, which is not one rectangle.
    DrawPicture();
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ScrollWindowEx(top, -7, 4, nullptr, nullptr, update, nullptr, 0), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(update, 95, 50));
    EXPECT_TRUE(PtInRegion(update, 50, 2));
    EXPECT_FALSE(PtInRegion(update, 50, 50));
    DeleteObject(update);
    EXPECT_EQ(Describe(UpdateRect(top)), Describe(RECT{})) << "without SW_INVALIDATE nothing is invalidated";
}

TEST_F(Scrolling, OnlyTheIncomingStripIsRepaintedAndErasedWhenAsked) {
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    driver.RunUntilIdle();
    EXPECT_EQ(Take(), (Strings{"top:PAINT 0,90,100,100"}));
    ScrollWindowEx(top, 0, 10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    driver.RunUntilIdle();
    EXPECT_EQ(Take(), (Strings{"top:PAINT 0,0,100,10 erased"}));
    ScrollWindow(top, 10, 0, nullptr, nullptr);
    driver.RunUntilIdle();
    EXPECT_EQ(Take(), (Strings{"top:PAINT 0,0,10,100 erased"}));
}

TEST_F(Scrolling, ThePendingUpdateRegionMovesWithThePixels) {
    RECT pending{10, 50, 20, 60};
    InvalidateRect(top, &pending, TRUE);
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(Describe(UpdateRect(top)), Describe(RECT{10, 40, 20, 50}));
    driver.RunUntilIdle();
    EXPECT_EQ(Take(), (Strings{"top:PAINT 10,40,20,50 erased"})) << "it still asks for its background";
    // A pending area scrolled out of the window is gone: valid pixels moved in over it.
    ValidateRect(top, nullptr);
    RECT nearTop{0, 0, 100, 5};
    InvalidateRect(top, &nearTop, FALSE);
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(Describe(UpdateRect(top)), Describe(RECT{}));
}

TEST_F(Scrolling, AChildThatStaysKeepsItsPixelsAndHidesTheSourceBehindIt) {
    HWND child = Child("c", RECT{40, 40, 60, 60}, kGreen);
    EXPECT_EQ(desktop.ScreenPixel(50, 50), kGreen);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, update, nullptr, SW_INVALIDATE);
    EXPECT_EQ(desktop.ScreenPixel(50, 50), kGreen) << "the child's pixels stay";
    EXPECT_EQ(desktop.ScreenPixel(10, 35), Original(10, 45));
    EXPECT_TRUE(PtInRegion(update, 50, 35)) << "its source lay under the child";
    EXPECT_TRUE(PtInRegion(update, 50, 95));
    EXPECT_FALSE(PtInRegion(update, 10, 35));
    EXPECT_FALSE(PtInRegion(update, 50, 50)) << "the child is not the parent's to paint";
    DeleteObject(update);
    EXPECT_EQ(Describe(UpdateRect(child)), Describe(RECT{}));
}

TEST_F(Scrolling, ChildrenMoveWithTheirPixelsWhenAsked) {
    HWND child = Child("c", RECT{40, 40, 60, 60}, kGreen);
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
    EXPECT_EQ(Take("MOVE"), (Strings{"c:MOVE 40,30"}));
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(Describe(r), Describe(RECT{40, 30, 60, 50}));
    EXPECT_EQ(desktop.ScreenPixel(50, 32), kGreen) << "the child's pixels came along";
    EXPECT_EQ(desktop.ScreenPixel(50, 55), Original(50, 65)) << "what lay below it moved up too";
    EXPECT_EQ(Describe(UpdateRect(child)), Describe(RECT{})) << "nothing of the child came in";
    EXPECT_EQ(Describe(UpdateRect(top)), Describe(RECT{0, 90, 100, 100}));
}

TEST_F(Scrolling, ScrollDCMovesPixelsAndReportsTheUpdateWithoutInvalidating) {
    HDC dc = GetDC(top);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT updateRect{};
    RECT scroll{0, 0, 100, 100};
    EXPECT_TRUE(ScrollDC(dc, 0, -10, &scroll, &scroll, update, &updateRect));
    ReleaseDC(top, dc);
    EXPECT_EQ(Describe(updateRect), Describe(RECT{0, 90, 100, 100}));
    EXPECT_TRUE(PtInRegion(update, 5, 95));
    EXPECT_EQ(desktop.ScreenPixel(30, 30), Original(30, 40));
    EXPECT_EQ(Describe(UpdateRect(top)), Describe(RECT{}));
    DeleteObject(update);
    // A context clipped to part of the window moves only inside its clip.
    dc = GetDC(top);
    IntersectClipRect(dc, 0, 0, 100, 50);
    EXPECT_TRUE(ScrollDC(dc, 0, 10, &scroll, nullptr, nullptr, &updateRect));
    ReleaseDC(top, dc);
    EXPECT_EQ(Describe(updateRect), Describe(RECT{0, 0, 100, 10}));
    EXPECT_EQ(desktop.ScreenPixel(30, 70), Original(30, 80)) << "below the clip nothing moved";
}

TEST_F(Scrolling, OnlyTheMovedPixelsAreReportedAsDamaged) {
    desktop.ClearDamage();
    RECT scroll{10, 10, 60, 60};
    ScrollWindowEx(top, 0, 5, &scroll, &scroll, nullptr, nullptr, 0);
    ASSERT_FALSE(desktop.DamagedAreas().empty());
    RECT all{};
    for (const RECT& r : desktop.DamagedAreas())
        UnionRect(&all, &all, &r);
    EXPECT_EQ(Describe(all), Describe(RECT{10, 15, 60, 60}));
}

TEST_F(Scrolling, EveryPixelMovesOnceInEveryDirectionAroundAChildThatStays) {
    Child("c", RECT{30, 35, 55, 70}, kGreen);
    const POINT moves[] = {{7, 5}, {-7, 5}, {7, -5}, {-7, -5}, {0, 9}, {0, -9}, {9, 0}, {-9, 0}};
    for (POINT m : moves) {
        SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
        DrawPicture();
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        ScrollWindowEx(top, m.x, m.y, nullptr, nullptr, update, nullptr, 0);
        cairo_surface_t* surface = GetTopLevelSurface(top);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool child = x >= 30 && x < 55 && y >= 35 && y < 70;
                if (child || PtInRegion(update, x, y))
                    continue;
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                const COLORREF got = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                wrong += got != Original(x - m.x, y - m.y);
            }
        EXPECT_EQ(wrong, 0);
        DeleteObject(update);
    }
}

TEST_F(Scrolling, ScrollDCOnAMemoryContextMovesTheBitsOfItsSection) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 40;
    info.bmiHeader.biHeight = -30; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HGDIOBJ old = SelectObject(memory, section);
    auto pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[y * 40 + x] = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
    RECT updateRect{};
    EXPECT_TRUE(ScrollDC(memory, 3, -4, nullptr, nullptr, nullptr, &updateRect));
    EXPECT_EQ(Describe(updateRect), Describe(RECT{0, 0, 40, 30}));
    for (POINT p : {POINT{3, 0}, POINT{20, 10}, POINT{39, 25}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(pixels[p.y * 40 + p.x] & 0xFFFFFFu, uint32_t(((p.y + 4) << 8) | (p.x - 3)));
    }
    EXPECT_EQ(pixels[29 * 40 + 0] & 0xFFFFFFu, uint32_t((29 << 8) | 0)) << "nothing came in here";
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
}
