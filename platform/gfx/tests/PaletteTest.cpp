#include "GfxTestUtil.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

HPALETTE ThreeColours() {
    std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
    lp->palPalEntry[1] = PALETTEENTRY{200, 0, 0, 0};
    lp->palPalEntry[2] = PALETTEENTRY{0, 0, 250, 0};
    return CreatePalette(lp);
}

TEST(Palettes, SelectedPaletteGivesTheColourTableOfReadPixels) {
    HPALETTE pal = ThreeColours();
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);
    Canvas cv(3, 1);
    SetPixel(cv.dc, 0, 0, RGB(10, 20, 30));
    SetPixel(cv.dc, 1, 0, RGB(0, 0, 250));
    SetPixel(cv.dc, 2, 0, RGB(190, 5, 5));
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(old, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    RealizePalette(screen);
    std::vector<uint8_t> buffer(40 + 256 * 4);
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    info->bmiHeader = BITMAPINFOHEADER{40, 3, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[4] = {};
    ASSERT_EQ(GetDIBits(screen, cv.bitmap, 0, 1, bits, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info->bmiColors[1].rgbRed, 200);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 2);
    EXPECT_EQ(bits[2], 1) << "the nearest palette colour";
    SelectPalette(screen, old, FALSE);
    DeleteDC(screen);
    EXPECT_TRUE(DeleteObject(pal));
    WORD entries = 0;
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_PALETTE), sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 20);
}

TEST(Palettes, SectionColourTableCanBeReplaced) {
    std::vector<uint8_t> buffer(40 + 4 * 4);
    BITMAPINFOHEADER h{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    std::memcpy(buffer.data(), &h, 40);
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    static_cast<uint8_t*>(bits)[1] = 3;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    const RGBQUAD colours[2] = {{0, 255, 0, 0}, {255, 0, 0, 0}};
    EXPECT_EQ(SetDIBColorTable(dc, 2, 5, colours), 2u) << "only the entries the table has";
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    RGBQUAD back[4];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, back), 4u);
    EXPECT_EQ(back[2].rgbGreen, 255);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

} // namespace
