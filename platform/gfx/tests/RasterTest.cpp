#include "GfxTestUtil.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr COLORREF kP = 0xFF0FF0;
constexpr COLORREF kS = 0x0033CC;
constexpr COLORREF kD = 0xFF55AA;

TEST(RasterOps, BlitOperationsCombinePatternSourceAndDestination) {
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, 0x0033CC},       {"SRCAND", SRCAND, 0x001188},
        {"SRCPAINT", SRCPAINT, 0xFF77EE},     {"SRCINVERT", SRCINVERT, 0xFF6666},
        {"NOTSRCCOPY", NOTSRCCOPY, 0xFFCC33}, {"PATCOPY", PATCOPY, 0xFF0FF0},
        {"PATINVERT", PATINVERT, 0x005A5A},   {"DSTINVERT", DSTINVERT, 0x00AA55},
        {"BLACKNESS", BLACKNESS, 0x000000},   {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, 0x0003C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dst(4, 2, kD), src(4, 2, kS);
        HBRUSH brush = CreateSolidBrush(kP);
        HGDIOBJ old = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 1, 0, 2, 2, src.dc, 0, 0, c.rop));
        EXPECT_EQ(dst.At(1, 0), c.expected);
        EXPECT_EQ(dst.At(2, 1), c.expected);
        EXPECT_EQ(dst.At(0, 0), kD) << "outside the blit";
        EXPECT_EQ(dst.At(3, 1), kD) << "outside the blit";
        // The operations without a source also work through PatBlt.
        if ((c.rop & 0x00FF0000) == 0x00F00000 || c.rop == PATINVERT || c.rop == DSTINVERT ||
            c.rop == BLACKNESS || c.rop == WHITENESS) {
            Canvas pat(2, 1, kD);
            SelectObject(pat.dc, brush);
            ASSERT_TRUE(PatBlt(pat.dc, 0, 0, 2, 1, c.rop));
            EXPECT_EQ(pat.At(1, 0), c.expected);
            SelectObject(pat.dc, GetStockObject(WHITE_BRUSH));
        }
        SelectObject(dst.dc, old);
        DeleteObject(brush);
    }
}

TEST(RasterOps, PenOperationsCombinePenAndDestination) {
    struct Case {
        int rop2;
        COLORREF expected;
    } cases[] = {
        {R2_COPYPEN, kP},       {R2_XORPEN, kP ^ kD},  {R2_NOT, ~kD & 0xFFFFFF},
        {R2_BLACK, 0},          {R2_WHITE, 0xFFFFFF},  {R2_NOP, kD},
        {R2_MERGEPEN, kP | kD}, {R2_MASKPEN, kP & kD}, {R2_NOTCOPYPEN, ~kP & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop2);
        Canvas cv(8, 3, kD);
        HPEN pen = CreatePen(PS_SOLID, 1, kP);
        HGDIOBJ old = SelectObject(cv.dc, pen);
        SetROP2(cv.dc, c.rop2);
        MoveToEx(cv.dc, 1, 1, nullptr);
        LineTo(cv.dc, 6, 1);
        EXPECT_EQ(cv.At(1, 1), c.expected);
        EXPECT_EQ(cv.At(5, 1), c.expected);
        EXPECT_EQ(cv.At(6, 1), kD) << "the end point is not drawn";
        EXPECT_EQ(cv.At(3, 0), kD);
        SelectObject(cv.dc, old);
        DeleteObject(pen);
    }
}

TEST(RasterOps, XorBandDrawnTwiceRestoresEveryPixel) {
    for (int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT}) {
        SCOPED_TRACE(style);
        Canvas cv(64, 48);
        // A busy background so that a wrong pixel cannot hide.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                SetPixel(cv.dc, x, y, RGB(x * 4, y * 5, (x ^ y) * 3));
        std::vector<COLORREF> before;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                before.push_back(cv.At(x, y));
        HPEN pen = CreatePen(style, 1, RGB(255, 255, 255));
        SelectObject(cv.dc, pen);
        SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
        SetROP2(cv.dc, R2_XORPEN);
        Rectangle(cv.dc, 5, 7, 50, 40);
        EXPECT_NE(cv.At(5, 7), before[7 * 64 + 5]) << "the band is visible";
        EXPECT_EQ(cv.At(20, 20), before[20 * 64 + 20]) << "the null brush leaves the inside alone";
        Rectangle(cv.dc, 5, 7, 50, 40);
        int changed = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                changed += cv.At(x, y) != before[size_t(y * 64 + x)];
        EXPECT_EQ(changed, 0);
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(RasterOps, FocusRectAndInvertRectUndoThemselves) {
    Canvas cv(20, 20, RGB(10, 200, 30));
    RECT r{2, 3, 15, 17};
    DrawFocusRect(cv.dc, &r);
    EXPECT_NE(cv.InkCount(RGB(10, 200, 30)), 0);
    DrawFocusRect(cv.dc, &r);
    EXPECT_EQ(cv.InkCount(RGB(10, 200, 30)), 0);
    InvertRect(cv.dc, &r);
    EXPECT_EQ(cv.At(2, 3), RGB(245, 55, 225));
    EXPECT_EQ(cv.At(15, 17), RGB(10, 200, 30));
    InvertRect(cv.dc, &r);
    EXPECT_EQ(cv.InkCount(RGB(10, 200, 30)), 0);
}

TEST(RasterOps, InsideFramePenStaysInsideTheRectangle) {
    struct Case {
        int style;
        int x, y;
        bool pen; // painted with the pen colour
    } cases[] = {
        {PS_INSIDEFRAME, 10, 10, true},  {PS_INSIDEFRAME, 29, 29, true}, {PS_INSIDEFRAME, 14, 20, true},
        {PS_INSIDEFRAME, 15, 20, false}, {PS_INSIDEFRAME, 9, 10, false}, {PS_INSIDEFRAME, 30, 29, false},
        {PS_INSIDEFRAME, 29, 30, false}, {PS_SOLID, 8, 10, true},        {PS_SOLID, 30, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " at " << c.x << "," << c.y);
        Canvas cv(40, 40);
        HPEN pen = CreatePen(c.style, 5, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(cv.dc, pen);
        SelectObject(cv.dc, brush);
        Rectangle(cv.dc, 10, 10, 30, 30);
        EXPECT_EQ(cv.At(c.x, c.y) == RGB(255, 0, 0), c.pen);
        if (c.style == PS_INSIDEFRAME) {
            const RECT ink = cv.Ink();
            EXPECT_EQ(ink.left, 10);
            EXPECT_EQ(ink.top, 10);
            EXPECT_EQ(ink.right, 30);
            EXPECT_EQ(ink.bottom, 30);
        }
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
        SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(RasterOps, RectangleWithoutPenIsOnePixelSmaller) {
    Canvas cv(10, 10);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(cv.dc, 2, 2, 6, 6);
    const RECT ink = cv.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.right, 5);
    EXPECT_EQ(ink.bottom, 5);
}

TEST(RasterOps, MonochromeSourceTakesTextAndBackgroundColours) {
    Canvas dst(4, 1, RGB(1, 2, 3));
    const BYTE bits[2] = {0x50, 0}; // 0 1 0 1 : black white black white
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC src = CreateCompatibleDC(dst.dc);
    HGDIOBJ old = SelectObject(src, mono);
    SetTextColor(dst.dc, RGB(200, 0, 0));
    SetBkColor(dst.dc, RGB(0, 0, 200));
    BitBlt(dst.dc, 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 200));
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(mono);
}

TEST(RasterOps, PatternBrushesRepeatFromTheBrushOrigin) {
    Canvas cv(16, 4);
    HBRUSH half = GetHalftoneBrush();
    SetTextColor(cv.dc, RGB(0, 0, 0));
    SetBkColor(cv.dc, RGB(255, 255, 255));
    RECT r{0, 0, 16, 4};
    FillRect(cv.dc, &r, half);
    EXPECT_EQ(cv.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(cv.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(9, 0), RGB(255, 255, 255));
    // PATINVERT with the halftone brush twice leaves the picture as it was.
    SelectObject(cv.dc, half);
    PatBlt(cv.dc, 0, 0, 16, 4, PATINVERT);
    EXPECT_EQ(cv.InkCount(), 64);
    PatBlt(cv.dc, 0, 0, 16, 4, PATINVERT);
    EXPECT_EQ(cv.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(1, 0), RGB(255, 255, 255));
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
}

TEST(RasterOps, StretchModesPickOrSmooth) {
    // A 2 x 1 picture, black and white, stretched to 8 x 1.
    Canvas src(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
    Canvas dst(8, 1, RGB(9, 9, 9));
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.At(x, 0), x < 4 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
    SetStretchBltMode(dst.dc, HALFTONE);
    StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    bool grey = false;
    for (int x = 0; x < 8; ++x) {
        const int v = GetRValue(dst.At(x, 0));
        grey |= v > 20 && v < 235;
    }
    EXPECT_TRUE(grey) << "smooth stretching blends the two pixels";
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dst.At(7, 0), RGB(255, 255, 255));
}

TEST(GdiObjects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
    Canvas cv(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(cv.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // Still drawn with while selected.
    MoveToEx(cv.dc, 0, 0, nullptr);
    LineTo(cv.dc, 3, 0);
    EXPECT_EQ(cv.At(1, 0), RGB(1, 2, 3));
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen)) << "a stale handle is refused";
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects ignore deletion";
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
}

TEST(GdiObjects, SaveAndRestoreBringBackTheState) {
    Canvas cv(4, 4);
    const int level = SaveDC(cv.dc);
    SetTextColor(cv.dc, RGB(1, 1, 1));
    SetROP2(cv.dc, R2_XORPEN);
    SetStretchBltMode(cv.dc, HALFTONE);
    IntersectClipRect(cv.dc, 0, 0, 1, 1);
    SaveDC(cv.dc);
    SetTextColor(cv.dc, RGB(2, 2, 2));
    EXPECT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_EQ(GetTextColor(cv.dc), RGB(1, 1, 1));
    EXPECT_TRUE(RestoreDC(cv.dc, level));
    EXPECT_EQ(GetTextColor(cv.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
    EXPECT_EQ(GetStretchBltMode(cv.dc), BLACKONWHITE);
    RECT box;
    GetClipBox(cv.dc, &box);
    EXPECT_EQ(box.right, 4);
    EXPECT_FALSE(RestoreDC(cv.dc, 1)) << "nothing saved any more";
}

TEST(SysColors, FixedClassicPalette) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(99), 0u);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(GetSysColorBrush(COLOR_BTNFACE), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    Canvas cv(2, 2);
    RECT r{0, 0, 2, 2};
    FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNSHADOW + 1)));
    EXPECT_EQ(cv.At(1, 1), RGB(128, 128, 128));
}

} // namespace

namespace {

TEST(GdiObjects, WrongStaleAndNullHandlesAreRefused) {
    HPEN stale = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(stale);
    HDC staleDc = CreateCompatibleDC(nullptr);
    DeleteDC(staleDc);
    Canvas cv(4, 4);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    RECT r{0, 0, 4, 4};
    struct Case {
        const char* name;
        bool result;
    } cases[] = {
        {"select stale pen", SelectObject(cv.dc, stale) == nullptr},
        {"select into stale dc", SelectObject(staleDc, GetStockObject(BLACK_PEN)) == nullptr},
        {"delete dc as object", !DeleteObject(reinterpret_cast<HGDIOBJ>(cv.dc))},
        {"delete object as dc", !DeleteDC(reinterpret_cast<HDC>(region))},
        {"fill with a region as brush", FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(region)) == 0},
        {"fill with null rect",
         FillRect(cv.dc, nullptr, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))) == 0},
        {"blit from stale dc", !BitBlt(cv.dc, 0, 0, 4, 4, staleDc, 0, 0, SRCCOPY)},
        {"blit to null", !BitBlt(nullptr, 0, 0, 4, 4, cv.dc, 0, 0, SRCCOPY)},
        {"combine into stale", CombineRgn(reinterpret_cast<HRGN>(stale), region, region, RGN_OR) == ERROR},
        {"combine bad mode", CombineRgn(region, region, region, 99) == ERROR},
        {"text on stale dc", !TextOut(staleDc, 0, 0, "a", 1)},
        {"draw text without rect", DrawText(cv.dc, "a", 1, nullptr, 0) == 0},
        {"metrics of null", !GetTextMetrics(nullptr, nullptr)},
        {"icon from a pen", !DrawIcon(cv.dc, 0, 0, reinterpret_cast<HICON>(GetStockObject(BLACK_PEN)))},
        {"bits of a brush", GetDIBits(cv.dc, reinterpret_cast<HBITMAP>(GetStockObject(BLACK_BRUSH)), 0, 1,
                                      nullptr, nullptr, DIB_RGB_COLORS) == 0},
        {"object of stale", GetObject(stale, 0, nullptr) == 0},
        {"pattern of null", CreatePatternBrush(nullptr) == nullptr},
        {"pen of bad style", CreatePen(12, 1, 0) == nullptr},
        {"stock out of range", GetStockObject(99) == nullptr},
        {"map mode unknown", SetMapMode(cv.dc, 42) == 0},
        {"rop out of range", SetROP2(cv.dc, 0) == 0},
        {"restore nothing", !RestoreDC(cv.dc, -1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.result) << c.name;
    DeleteObject(region);
}

} // namespace

namespace {

TEST(RasterOps, LinesFarOutsideTheSurfaceDrawTheirVisiblePart) {
    struct Case {
        POINT a, b;
        int width;
        int x, y; // a pixel that must be drawn
    } cases[] = {
        {{-1000000000, 5}, {1000000000, 5}, 1, 10, 5},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, 1, 7, 7},
        {{5, -2000000000}, {5, 2000000000}, 3, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Canvas cv(20, 20);
        HPEN pen = CreatePen(PS_SOLID, c.width, RGB(0, 0, 0));
        SelectObject(cv.dc, pen);
        MoveToEx(cv.dc, c.a.x, c.a.y, nullptr);
        LineTo(cv.dc, c.b.x, c.b.y);
        EXPECT_EQ(cv.At(c.x, c.y), RGB(0, 0, 0));
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(RasterOps, HugeOutlinesOnlyWalkTheirVisiblePart) {
    Canvas cv(20, 20);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(cv.dc, pen);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 5, 5, 2000000000, 2000000000);
    RECT focus{-2000000000, 10, 2000000000, 2000000000};
    DrawFocusRect(cv.dc, &focus);
    EXPECT_EQ(cv.At(5, 5), RGB(0, 0, 0));
    EXPECT_NE(cv.InkCount(), 0);
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(RasterOps, WidePensHaveRoundEnds) {
    Canvas cv(30, 20);
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(cv.dc, pen);
    MoveToEx(cv.dc, 5, 10, nullptr);
    LineTo(cv.dc, 20, 10);
    const RECT ink = cv.Ink();
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.right, 23) << "the end point is covered by the cap";
    EXPECT_EQ(ink.top, 8);
    EXPECT_EQ(ink.bottom, 13);
    EXPECT_NE(cv.At(3, 8), RGB(0, 0, 0)) << "rounded corner";
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

} // namespace

namespace {

TEST(RasterOps, StyledOutlinesRunTheirPatternRoundTheRectangle) {
    struct Case {
        int style;
        int bkMode;
        std::vector<int> onOff; // runs along the top edge from the left, starting with "on"
    } cases[] = {
        {PS_DASH, TRANSPARENT, {18, 6, 18, 6}},
        {PS_DOT, TRANSPARENT, {3, 3, 3, 3}},
        {PS_DASHDOT, TRANSPARENT, {9, 6, 3, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Canvas cv(100, 40);
        HPEN pen = CreatePen(c.style, 1, RGB(0, 0, 0));
        SelectObject(cv.dc, pen);
        SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
        SetBkMode(cv.dc, c.bkMode);
        Rectangle(cv.dc, 2, 3, 90, 30);
        int x = 2;
        bool on = true;
        for (int run : c.onOff) {
            for (int i = 0; i < run; ++i, ++x)
                EXPECT_EQ(cv.At(x, 3) == RGB(0, 0, 0), on) << "x " << x;
            on = !on;
        }
        // The walk goes on down the right edge: the same number of drawn pixels whatever
        // part of the rectangle is clipped away.
        int full = cv.InkCount();
        Canvas clipped(100, 40);
        SelectObject(clipped.dc, pen);
        SelectObject(clipped.dc, GetStockObject(NULL_BRUSH));
        SetBkMode(clipped.dc, c.bkMode);
        IntersectClipRect(clipped.dc, 50, 0, 100, 40);
        Rectangle(clipped.dc, 2, 3, 90, 30);
        SelectClipRgn(clipped.dc, nullptr); // read back everything
        int right = 0;
        for (int yy = 0; yy < 40; ++yy)
            for (int xx = 50; xx < 100; ++xx)
                right += cv.At(xx, yy) == RGB(0, 0, 0);
        EXPECT_EQ(clipped.InkCount(), right);
        EXPECT_GT(full, right);
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
        SelectObject(clipped.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

} // namespace
