#include "GfxTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(MappingModes, LogicalAndDevicePointsConvertBothWays) {
    struct Case {
        const char* name;
        int mode;
        POINT windowOrg, viewportOrg;
        SIZE windowExt, viewportExt;
        POINT logical, device;
    } cases[] = {
        {"text", MM_TEXT, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {7, 9}, {7, 9}},
        {"text with origins", MM_TEXT, {10, 20}, {3, 4}, {1, 1}, {1, 1}, {10, 20}, {3, 4}},
        {"anisotropic half", MM_ANISOTROPIC, {0, 0}, {0, 0}, {200, 100}, {100, 100}, {50, 30}, {25, 30}},
        {"anisotropic flipped",
         MM_ANISOTROPIC,
         {0, 0},
         {0, 300},
         {1000, 1000},
         {300, -300},
         {500, 500},
         {150, 150}},
        {"anisotropic origin",
         MM_ANISOTROPIC,
         {100, 100},
         {10, 10},
         {10, 10},
         {20, 30},
         {105, 110},
         {20, 40}},
        {"anisotropic rounding", MM_ANISOTROPIC, {0, 0}, {0, 0}, {3, 3}, {2, 2}, {1, 2}, {1, 1}},
        // Isotropic keeps the aspect: the larger viewport axis is reduced to the smaller scale.
        {"isotropic", MM_ISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {200, 400}, {50, 50}, {100, 100}},
        {"isotropic flipped", MM_ISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {400, -200}, {50, 50}, {100, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas cv(4, 4);
        SetMapMode(cv.dc, c.mode);
        SetWindowExtEx(cv.dc, c.windowExt.cx, c.windowExt.cy, nullptr);
        SetViewportExtEx(cv.dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
        SetWindowOrgEx(cv.dc, c.windowOrg.x, c.windowOrg.y, nullptr);
        SetViewportOrgEx(cv.dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
        POINT p = c.logical;
        LPtoDP(cv.dc, &p, 1);
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
        if (std::string(c.name) != "anisotropic rounding") {
            p = c.device;
            DPtoLP(cv.dc, &p, 1);
            EXPECT_EQ(p.x, c.logical.x);
            EXPECT_EQ(p.y, c.logical.y);
        }
    }
}

TEST(MappingModes, DrawingFollowsTheMapping) {
    Canvas cv(100, 100);
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExtEx(cv.dc, 1000, 1000, nullptr);
    SetViewportExtEx(cv.dc, 100, 100, nullptr);
    RECT r{200, 300, 500, 600};
    FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetMapMode(cv.dc, MM_TEXT); // read the pixels back in device units
    const RECT ink = cv.Ink();
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.top, 30);
    EXPECT_EQ(ink.right, 50);
    EXPECT_EQ(ink.bottom, 60);
    // Extents are fixed in MM_TEXT.
    SetWindowExtEx(cv.dc, 5, 5, nullptr);
    SIZE ext;
    GetWindowExtEx(cv.dc, &ext);
    EXPECT_EQ(ext.cx, 1);
}

} // namespace
