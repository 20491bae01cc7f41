// The list-view class and CListCtrl: item count, item states with their notifications,
// the single-selection rule, clicks, the header child and the background.
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/ListCtrl.h"

#include <gtest/gtest.h>

namespace {

constexpr int kId = 1155;

std::string N(UINT code) {
    return std::to_string(kId) + ":N" + std::to_string(int(code));
}

TEST(ListCtrl, CountsStatesAndNotifiesItsParent) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = test::MakeHost(10, 10, 400, 300);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_LIST | LVS_NOSCROLL, CRect(10, 10, 210, 160),
                            CWnd::FromHandle(host), kId));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListCtrl)));
    EXPECT_EQ(WC_LISTVIEW, GetClassNameOf(list.m_hWnd));
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_TRUE(list.SetItemCount(5));
    EXPECT_EQ(5, list.GetItemCount());
    EXPECT_FALSE(list.SetItemCount(-1));

    test::Host().log.clear();
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED)); // no change: no notification
    EXPECT_FALSE(list.SetItemState(9, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ((std::vector<std::string>{N(LVN_ITEMCHANGED), N(LVN_ITEMCHANGED)}), test::Host().log);
    EXPECT_EQ(2u, list.GetSelectedCount());
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(3, list.GetNextItem(1, LVNI_SELECTED));
    EXPECT_EQ(-1, list.GetNextItem(3, LVNI_SELECTED));
    EXPECT_EQ(3, list.GetNextItem(-1, LVNI_FOCUSED));
    // The focus moves: only one item has it.
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(0u, list.GetItemState(3, LVIS_FOCUSED));
    EXPECT_EQ(LVIS_SELECTED, list.GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED));
    // -1 is every item.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(0u, list.GetSelectedCount());
    // Fewer items drop the states of those that went.
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemCount(4);
    EXPECT_EQ(0u, list.GetSelectedCount());

    // Clicks and focus reach the parent as notifications.
    test::Host().log.clear();
    driver.ClickIn(list.m_hWnd, 20, 20);
    EXPECT_EQ(list.m_hWnd, GetFocus());
    const auto& log = test::Host().log;
    EXPECT_NE(std::find(log.begin(), log.end(), N(NM_SETFOCUS)), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), N(NM_CLICK)), log.end());
    test::Host().log.clear();
    driver.PressKey(VK_DOWN);
    EXPECT_EQ((std::vector<std::string>{N(LVN_KEYDOWN)}), test::Host().log);
    EXPECT_EQ(DLGC_WANTARROWS | DLGC_WANTCHARS, UINT(list.SendMessage(WM_GETDLGCODE)));
    list.DestroyWindow();
}

TEST(ListCtrl, SingleSelectionHeaderAndBackground) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = test::MakeHost(10, 10, 400, 300);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(10, 10, 210, 160),
                            CWnd::FromHandle(host), kId));
    list.SetItemCount(3);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1u, list.GetSelectedCount());
    EXPECT_EQ(2, list.GetNextItem(-1, LVNI_SELECTED));

    EXPECT_EQ(nullptr, list.GetHeaderCtrl());
    HWND header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, list.m_hWnd,
                                 reinterpret_cast<HMENU>(uintptr_t(5000)), nullptr, nullptr);
    ASSERT_TRUE(header);
    ASSERT_TRUE(list.GetHeaderCtrl());
    EXPECT_EQ(header, list.GetHeaderCtrl()->m_hWnd);

    EXPECT_EQ(GetSysColor(COLOR_WINDOW), list.GetBkColor());
    list.SetBkColor(RGB(68, 68, 68));
    EXPECT_EQ(RGB(68, 68, 68), list.GetBkColor());
    EXPECT_EQ(0u, list.SetExtendedStyle(0x20));
    EXPECT_EQ(0x20u, list.GetExtendedStyle());
    driver.RunUntilIdle();
    POINT p = DesktopDriver::ScreenPointOf(list.m_hWnd, 100, 100);
    EXPECT_EQ(RGB(68, 68, 68), desktop.ScreenPixel(p.x, p.y));
    list.DestroyWindow();
}

} // namespace
