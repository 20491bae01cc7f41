#include "GfxTestUtil.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The thumbnail worker and the user-interface thread draw at the same time, each on its own
// contexts; the shared tables (handles, stock objects, fonts) must hold.
TEST(GfxThreads, SeparateContextsDrawConcurrently) {
    auto work = [](int seed, bool* ok) {
        for (int i = 0; i < 30; ++i) {
            Canvas cv(32, 16);
            HBRUSH b = CreateSolidBrush(RGB(seed, i, 0));
            RECT r{0, 0, 16, 16};
            FillRect(cv.dc, &r, b);
            DeleteObject(b);
            HFONT f = CreatePointFont(90, "ＭＳ Ｐゴシック");
            SelectObject(cv.dc, f);
            TextOut(cv.dc, 16, 0, "字", -1);
            SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(f);
            if (cv.At(3, 3) != RGB(seed, i, 0))
                *ok = false;
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread a(work, 10, &ok1), b(work, 20, &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

// A big picture is stretched smoothly in bands on threads of the call's own; two threads doing
// so at once (the thumbnail worker and a painting window) each get the picture they drew.
TEST(GfxThreads, BigPicturesStretchInBandsWhileAnotherThreadDoes) {
    constexpr int kPw = 1280, kPh = 960;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kPw;
    info.bmiHeader.biHeight = kPh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    std::vector<uint8_t> bits(size_t(kPw) * 3 * kPh);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t((i / 3) % kPw < kPw / 2 ? 40 : 200); // left half dark, right half light
    auto work = [&](COLORREF background, bool* ok) {
        for (int i = 0; i < 3; ++i) {
            Canvas cv(400, 300, background);
            SetStretchBltMode(cv.dc, HALFTONE);
            StretchDIBits(cv.dc, 0, 0, 400, 300, 0, 0, kPw, kPh, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
            if (cv.At(50, 150) != RGB(40, 40, 40) || cv.At(350, 20) != RGB(200, 200, 200) ||
                cv.At(50, 290) != RGB(40, 40, 40))
                *ok = false;
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread a(work, RGB(255, 0, 0), &ok1), b(work, RGB(0, 0, 255), &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

} // namespace
