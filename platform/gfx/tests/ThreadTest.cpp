#include "GfxTestUtil.h"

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

} // namespace
