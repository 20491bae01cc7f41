#include "GfxTestUtil.h"

#include "platform/gfx/PrinterDC.h"
#include "platform/gfx/SurfaceDC.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 4 x 4: opaque red left half, transparent right half, one half-transparent blue pixel.
HICON TestIcon() {
    std::vector<uint32_t> px(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px[size_t(y * 4 + x)] = x < 2 ? 0xFFFF0000u : 0x00000000u;
    px[3 * 4 + 3] = 0x800000FFu;
    return CreateIconFromArgb(4, 4, px.data());
}

TEST(Icons, NormalDrawingCompositesOverWhatIsThere) {
    struct Case {
        UINT flags;
        int width;
        COLORREF left, right;
    } cases[] = {
        {DI_NORMAL, 0, RGB(255, 0, 0), RGB(0, 255, 0)},
        {DI_IMAGE, 0, RGB(255, 0, 0), RGB(0, 0, 0)},
        {DI_MASK, 0, RGB(0, 0, 0), RGB(255, 255, 255)},
        {DI_NORMAL, 8, RGB(255, 0, 0), RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Canvas cv(12, 12, RGB(0, 255, 0));
        HICON icon = TestIcon();
        ASSERT_TRUE(DrawIconEx(cv.dc, 2, 2, icon, c.width, c.width, 0, nullptr, c.flags));
        const int scale = c.width ? c.width / 4 : 1;
        EXPECT_EQ(cv.At(2, 2), c.left);
        EXPECT_EQ(cv.At(2 + 3 * scale, 2), c.right);
        if (c.flags == DI_NORMAL && scale == 1) {
            const COLORREF blend = cv.At(5, 5);
            EXPECT_NEAR(GetBValue(blend), 128, 2);
            EXPECT_NEAR(GetGValue(blend), 127, 2);
        }
        EXPECT_EQ(cv.At(1, 1), RGB(0, 255, 0));
        DestroyIcon(icon);
    }
}

TEST(Icons, InfoGivesAColourBitmapAndAMask) {
    HICON icon = TestIcon();
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP color, mask;
    ASSERT_TRUE(GetObject(info.hbmColor, sizeof color, &color));
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(color.bmWidth, 4);
    EXPECT_EQ(color.bmBitsPixel, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    // Rebuilt from the two bitmaps, the icon draws the same opaque part.
    HICON copy = CreateIconIndirect(&info);
    Canvas cv(4, 4, RGB(0, 255, 0));
    DrawIcon(cv.dc, 0, 0, copy);
    EXPECT_EQ(cv.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(cv.At(3, 0), RGB(0, 255, 0));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(copy);
    DestroyIcon(icon);
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Printer, PagesAtTheResolutionGoIntoAFile) {
    char path[] = "/tmp/mq-print-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    PrinterPageSetup setup;
    setup.dpi = 150;
    setup.pageWidth = 1240;
    setup.pageHeight = 1754;
    setup.offsetX = 30;
    setup.offsetY = 40;
    HDC dc = CreatePrinterDC(path, setup);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 150);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1180);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1674);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1240);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 40);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(PrinterStartPage(dc));
        EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255)) << "every page starts white";
        Rectangle(dc, 100, 100, 600, 400);
        TextOut(dc, 120, 120, "印刷", -1);
        ASSERT_TRUE(PrinterEndPage(dc));
    }
    EXPECT_FALSE(PrinterEndPage(dc)) << "no page open";
    EXPECT_EQ(PrinterPageCount(dc), 2);
    EXPECT_TRUE(PrinterEndDoc(dc));
    EXPECT_FALSE(PrinterStartPage(dc));
    DeleteDC(dc);
    struct stat st {};
    ASSERT_EQ(stat(path, &st), 0);
    EXPECT_GT(st.st_size, 1000);
    FILE* f = std::fopen(path, "rb");
    char head[5] = {};
    ASSERT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(head, "%PDF");
    std::remove(path);
    EXPECT_EQ(CreatePrinterDC("/nonexistent-folder/x.pdf", setup), nullptr);
}

TEST(Printer, InformationContextAnswersAsThePrinter) {
    PrinterPageSetup setup;
    setup.dpi = 600;
    setup.pageWidth = 4960;
    setup.pageHeight = 7016;
    HDC dc = CreatePrinterInfoDC(setup);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4960);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.bottom, 7016);
    HFONT font = CreatePointFont(96, "ＭＳ Ｐゴシック", dc);
    SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 80, 1) << "9.6 points at 600 dpi";
    EXPECT_FALSE(PrinterStartPage(dc));
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 600) << "a memory context made for the printer";
    EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(memory);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
    setup.dpi = 0;
    EXPECT_EQ(CreatePrinterInfoDC(setup), nullptr);
}

TEST(DeviceCaps, ScreenAndMemoryContextsReportTheScreen) {
    SetScreenMetrics(1280, 1024);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_TRUE(Rectangle(screen, 0, 0, 10, 10))
        << "an information context accepts drawing and keeps nothing";
    DeleteDC(screen);
    SetScreenMetrics(1024, 768);
}

} // namespace
