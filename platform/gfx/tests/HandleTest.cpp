// Handles name one object for its whole life and nothing after it.
#include "GfxTestUtil.h"

#include "platform/gfx/HandleTable.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

TEST(Handles, ADeletedObjectsHandleNeverNamesTheNextObject) {
    std::set<HPEN> seen;
    HPEN previous = nullptr;
    for (int i = 0; i < 200; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(i, 0, 0));
        ASSERT_NE(pen, nullptr);
        EXPECT_TRUE(seen.insert(pen).second) << "handle " << i << " was given out before";
        if (previous) {
            EXPECT_EQ(GetObjectType(previous), 0u) << "the old handle is refused";
            EXPECT_FALSE(DeleteObject(previous));
        }
        LOGPEN lp;
        ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
        EXPECT_EQ(lp.lopnColor, RGB(i, 0, 0)) << "the new handle names the new pen";
        EXPECT_TRUE(DeleteObject(pen));
        previous = pen;
    }
    // Contexts too.
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    HDC next = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, next);
    EXPECT_EQ(SetTextColor(dc, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(DeleteDC(dc));
    DeleteDC(next);
}

TEST(Handles, ForeignValuesAreRefused) {
    int onStack = 0;
    auto* onHeap = new int(0);
    HPEN real = CreatePen(PS_SOLID, 1, 0);
    const auto bits = reinterpret_cast<uintptr_t>(real);
    const void* values[] = {
        &onStack,
        onHeap,
        reinterpret_cast<void*>(uintptr_t(0x1000)),
        reinterpret_cast<void*>(~uintptr_t(0)),
        reinterpret_cast<void*>(bits ^ 0xFFFFFFu),            // another slot
        reinterpret_cast<void*>(bits + (uintptr_t(1) << 24)), // another generation
        reinterpret_cast<void*>(bits ^ (uintptr_t(1) << 50)), // not made by the table
    };
    for (const void* v : values) {
        HGDIOBJ h = reinterpret_cast<HGDIOBJ>(const_cast<void*>(v));
        EXPECT_EQ(GetObjectType(h), 0u) << v;
        EXPECT_FALSE(DeleteObject(h)) << v;
        EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(h))) << v;
    }
    EXPECT_EQ(GetObjectType(real), DWORD(OBJ_PEN));
    DeleteObject(real);
    delete onHeap;
}

TEST(Handles, SelectionsAreCountedAcrossContextsAndSavedStates) {
    Canvas a(8, 8), b(8, 8);
    const size_t live = gfx::HandleTable::instance().liveCount();
    HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
    SelectObject(a.dc, brush);
    SelectObject(b.dc, brush);
    const int saved = SaveDC(b.dc);
    SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u) << "deleted: no longer a handle";
    EXPECT_FALSE(DeleteObject(brush)) << "and not deleted twice";
    // Still drawn with where it is selected.
    PatBlt(a.dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(a.At(3, 3), RGB(9, 8, 7));
    SelectObject(a.dc, GetStockObject(WHITE_BRUSH));
    // The saved state of b still holds it; restoring brings it back.
    EXPECT_TRUE(RestoreDC(b.dc, saved));
    PatBlt(b.dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(b.At(3, 3), RGB(9, 8, 7));
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live + 1) << "the brush is still alive";
    SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
    // Deselected everywhere: gone.
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live);

    // A saved state that is dropped lets go of what it held.
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(a.dc, pen);
    SaveDC(a.dc);
    SaveDC(a.dc);
    SelectObject(a.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    EXPECT_TRUE(RestoreDC(a.dc, 1)); // both saved states go, the first comes back
    SelectObject(a.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live);
    // Deleting a context lets go of its selections.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreatePointFont(90, "Arial");
    SelectObject(dc, font);
    SaveDC(dc);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live);
}

TEST(Handles, ManyLiveObjectsAreEachDeletedOnce) {
    HDC dc = CreateCompatibleDC(nullptr);
    const size_t live = gfx::HandleTable::instance().liveCount();
    std::vector<HBITMAP> bitmaps;
    for (int i = 0; i < 3000; ++i)
        bitmaps.push_back(CreateCompatibleBitmap(dc, 2, 2));
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live + 3000);
    // From the middle outwards, so that freed slots are reused out of order.
    for (size_t i = 0; i < bitmaps.size(); i += 2)
        EXPECT_TRUE(DeleteObject(bitmaps[i]));
    for (size_t i = 0; i < 1500; ++i)
        bitmaps.push_back(CreateCompatibleBitmap(dc, 2, 2));
    size_t deleted = 0;
    for (HBITMAP b : bitmaps)
        deleted += DeleteObject(b) ? 1 : 0;
    EXPECT_EQ(deleted, 1500u + 1500u);
    EXPECT_EQ(gfx::HandleTable::instance().liveCount(), live);
    DeleteDC(dc);
}

} // namespace
