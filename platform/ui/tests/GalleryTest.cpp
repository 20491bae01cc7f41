// Every control in each of its looks on one window, written as a PNG to look at.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/controls/ImageList.h"
#include "platform/ui/classlib/TreeCtrl.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/gfx/SysColors.h"

#include <gtest/gtest.h>

using test::MakeControl;
using test::MakeHost;

namespace {

// How many pixels of a control's client area (x0..x1, y0..y1, in client coordinates) have
// the colour.
int CountColour(HeadlessDesktop& desktop, HWND control, RECT area, COLORREF colour) {
    POINT origin = DesktopDriver::ScreenPointOf(control, 0, 0);
    OffsetRect(&area, origin.x, origin.y);
    int n = 0;
    for (COLORREF c : desktop.ScreenPixels(area))
        n += (c & 0xFFFFFF) == colour;
    return n;
}

COLORREF At(HeadlessDesktop& desktop, HWND control, int x, int y) {
    POINT p = DesktopDriver::ScreenPointOf(control, x, y);
    return desktop.ScreenPixel(p.x, p.y) & 0xFFFFFF;
}

// How much ink an area carries: its pixels darker than mid grey (a check mark, a dot).
int Ink(HeadlessDesktop& desktop, HWND control, RECT area, int below = 200) {
    POINT origin = DesktopDriver::ScreenPointOf(control, 0, 0);
    OffsetRect(&area, origin.x, origin.y);
    int n = 0;
    for (COLORREF c : desktop.ScreenPixels(area))
        n += int(GetRValue(c)) + int(GetGValue(c)) + int(GetBValue(c)) < below;
    return n;
}

TEST(Gallery, EveryControl) {
    HeadlessDesktop desktop(900, 600);
    DesktopDriver driver(desktop);
    HWND host = MakeHost(10, 10, 860, 520);
    int y = 10;
    MakeControl(host, WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 10, y, 90, 26, 1);
    MakeControl(host, WC_BUTTON, "キャンセル", BS_PUSHBUTTON, 110, y, 90, 26, 2);
    HWND pressed = MakeControl(host, WC_BUTTON, "押下中", BS_PUSHBUTTON, 210, y, 90, 26, 3);
    SendMessage(pressed, BM_SETSTATE, TRUE, 0);
    MakeControl(host, WC_BUTTON, "無効", BS_PUSHBUTTON | WS_DISABLED, 310, y, 90, 26, 4);
    MakeControl(host, WC_BUTTON, "", BS_OWNERDRAW, 410, y, 60, 26, 5);
    y += 40;
    HWND check = MakeControl(host, WC_BUTTON, "サムネイルを表示する", BS_AUTOCHECKBOX, 10, y, 180, 20, 6);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    HWND unchecked = MakeControl(host, WC_BUTTON, "未選択", BS_AUTOCHECKBOX, 200, y, 90, 20, 7);
    HWND tri = MakeControl(host, WC_BUTTON, "中間", BS_AUTO3STATE, 300, y, 90, 20, 8);
    SendMessage(tri, BM_SETCHECK, BST_INDETERMINATE, 0);
    HWND disabledCheck =
        MakeControl(host, WC_BUTTON, "無効", BS_AUTOCHECKBOX | WS_DISABLED, 400, y, 90, 20, 9);
    SendMessage(disabledCheck, BM_SETCHECK, BST_CHECKED, 0);
    y += 30;
    MakeControl(host, WC_BUTTON, "印刷", BS_GROUPBOX, 10, y, 220, 80, -1);
    HWND r1 =
        MakeControl(host, WC_BUTTON, "印刷する", BS_AUTORADIOBUTTON | WS_GROUP, 20, y + 22, 120, 20, 10);
    HWND r2 = MakeControl(host, WC_BUTTON, "印刷しない", BS_AUTORADIOBUTTON, 20, y + 46, 120, 20, 11);
    SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
    MakeControl(host, WC_STATIC, "左寄せの文字 Left", SS_LEFT, 250, y, 180, 18, -1);
    MakeControl(host, WC_STATIC, "中央 Centre", SS_CENTER, 250, y + 20, 180, 18, -1);
    MakeControl(host, WC_STATIC, "右寄せ Right", SS_RIGHT | SS_SUNKEN, 250, y + 40, 180, 18, -1);
    MakeControl(host, WC_STATIC, "", SS_ETCHEDFRAME, 440, y, 60, 60, -1);
    MakeControl(host, WC_STATIC, "", SS_BLACKFRAME, 510, y, 60, 60, -1);
    HWND grey = MakeControl(host, WC_STATIC, "", SS_GRAYRECT, 580, y, 60, 60, -1);
    y += 95;
    MakeControl(host, WC_EDIT, "IM000001.JPG", WS_BORDER, 10, y, 160, 22, 20);
    MakeControl(host, WC_EDIT, "写真の名前", ES_CENTER | WS_BORDER, 180, y, 160, 22, 21);
    HWND e3 = MakeControl(host, WC_EDIT, "12", ES_NUMBER | ES_RIGHT | WS_BORDER, 350, y, 60, 22, 22);
    HWND ud = MakeControl(host, UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0, 16,
                          22, 23);
    SendMessage(ud, UDM_SETRANGE32, 0, 99);
    SendMessage(ud, UDM_SETPOS32, 0, 12);
    (void)e3;
    MakeControl(host, WC_EDIT, "読み取り専用", ES_READONLY | WS_BORDER, 420, y, 120, 22, 24);
    HWND focused = MakeControl(host, WC_EDIT, "選択された文字", WS_BORDER, 550, y, 160, 22, 25);
    SetFocus(focused);
    SendMessage(focused, EM_SETSEL, 0, 9);
    y += 35;
    HWND lb = MakeControl(host, WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 10, y, 160, 110, 30);
    for (const char* s :
         {"100ABCDE", "101PHOTO", "102_TRIP", "DCIM", "MISC", "写真フォルダ", "動画", "その他"})
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(s)));
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    test::Host().measureHeight = 22;
    HWND od = MakeControl(host, WC_LISTBOX, "", LBS_OWNERDRAWFIXED, 180, y, 100, 110, 31);
    for (int i = 0; i < 4; ++i)
        SendMessage(od, LB_ADDSTRING, 0, LPARAM(i));
    SendMessage(od, LB_SETCURSEL, 2, 0);
    HWND cb = MakeControl(host, WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 300, y, 160, 24, 32);
    for (const char* s : {"名前順", "拡張子順", "サイズ順", "日付順"})
        SendMessage(cb, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(s)));
    SendMessage(cb, CB_SETCURSEL, 0, 0);
    HWND cb2 = MakeControl(host, WC_COMBOBOX, "", CBS_DROPDOWNLIST, 480, y, 160, 24, 33);
    for (const char* s : {"すべてのファイル", "JPEG", "DV"})
        SendMessage(cb2, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(s)));
    SendMessage(cb2, CB_SETCURSEL, 1, 0);
    HWND pb = MakeControl(host, PROGRESS_CLASS, "", 0, 300, y + 40, 200, 18, 34);
    SendMessage(pb, PBM_SETPOS, 60, 0);
    HWND pb2 = MakeControl(host, PROGRESS_CLASS, "", PBS_SMOOTH, 300, y + 65, 200, 18, 35);
    SendMessage(pb2, PBM_SETPOS, 35, 0);
    HWND hs = MakeControl(host, WC_SCROLLBAR, "", SBS_HORZ, 300, y + 92, 200, 16, 36);
    SendMessage(hs, SBM_SETPOS, 30, TRUE);
    HWND vs = MakeControl(host, WC_SCROLLBAR, "", SBS_VERT, 520, y + 40, 16, 110, 37);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 25;
    si.nPos = 50;
    SendMessage(vs, SBM_SETSCROLLINFO, TRUE, LPARAM(reinterpret_cast<uintptr_t>(&si)));
    MakeControl(host, UPDOWN_CLASS, "", UDS_HORZ, 560, y + 120, 32, 18, 38);
    y += 130;
    HWND header = MakeControl(host, WC_HEADER, "", HDS_BUTTONS, 10, y, 420, 24, 40);
    const char* columns[] = {"ファイル名", "サイズ", "更新日時"};
    for (int i = 0; i < 3; ++i) {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>(columns[i]);
        item.cxy = i == 0 ? 180 : 110;
        item.fmt = HDF_STRING | (i == 1 ? HDF_RIGHT : HDF_LEFT);
        SendMessage(header, HDM_INSERTITEM, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(&item)));
    }
    CImageList images;
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    auto square = [&](uint32_t colour, bool small) {
        std::vector<uint32_t> px(256, 0);
        for (int yy = small ? 8 : 2; yy < 14; ++yy)
            for (int xx = small ? 0 : 1; xx < (small ? 7 : 15); ++xx)
                px[size_t(yy * 16 + xx)] = colour;
        return ImageList_AddArgb(images, 16, 16, px.data());
    };
    square(0xFFE0B040, false); // folder
    square(0xFF4070C0, false); // drive
    int arrow = square(0xFF202020, true);
    images.SetOverlayImage(arrow, 1);
    CTreeCtrl tree;
    tree.Attach(MakeControl(host, WC_TREEVIEW, "",
                            TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER,
                            620, 300, 220, 200, 41));
    tree.SetImageList(&images, TVSIL_NORMAL);
    HTREEITEM pc = tree.InsertItem("マイ コンピュータ", 1, 1);
    HTREEITEM card = tree.InsertItem("リムーバブル ディスク", 1, 1, pc);
    HTREEITEM dcim = tree.InsertItem("DCIM", 0, 0, card);
    tree.InsertItem("100ABCDE", 0, 0, dcim);
    HTREEITEM cut = tree.InsertItem("101PHOTO（切り取り）", 0, 0, dcim);
    tree.SetItemState(cut, TVIS_CUT, TVIS_CUT);
    HTREEITEM link = tree.InsertItem("ショートカット", 0, 0, card);
    tree.SetItemState(link, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    HTREEITEM misc = tree.InsertItem("MISC", 0, 0, card);
    tree.InsertItem("ローカル ディスク", 1, 1, pc);
    tree.Expand(pc, TVE_EXPAND);
    tree.Expand(card, TVE_EXPAND);
    tree.Expand(dcim, TVE_EXPAND);
    tree.SelectItem(dcim);
    tree.SelectDropTarget(misc);
    driver.RunUntilIdle();
    SendMessage(cb2, CB_SHOWDROPDOWN, TRUE, 0);
    driver.RunUntilIdle();
    ASSERT_TRUE(desktop.WriteScreenPng(test::ArtifactPath("controls-gallery.png")));

    // What each control shows, at points that tell its state apart.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    const RECT box20{0, 0, 16, 20};
    EXPECT_GT(Ink(desktop, check, box20), Ink(desktop, unchecked, box20) + 10) << "a checked box carries its mark";
    EXPECT_GT(Ink(desktop, check, box20), Ink(desktop, disabledCheck, box20) + 10) << "a disabled mark is drawn grey";
    EXPECT_GT(Ink(desktop, r1, box20), Ink(desktop, r2, box20) + 6) << "the chosen radio has its dot";
    EXPECT_EQ(At(desktop, grey, 30, 30), RGB(128, 128, 128));
    // The list's selected row, and no other, is highlighted.
    const int row = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(At(desktop, lb, 100, row + row / 2), highlight);
    EXPECT_NE(At(desktop, lb, 100, row / 2), highlight);
    EXPECT_NE(At(desktop, lb, 100, 2 * row + row / 2), highlight);
    // The selected text of the focused edit stands on the highlight.
    EXPECT_GT(CountColour(desktop, focused, RECT{2, 2, 40, 20}, highlight), 100);
    EXPECT_EQ(CountColour(desktop, focused, RECT{100, 2, 150, 20}, highlight), 0);
    // Progress: 60 % and 35 % of the bar are filled (right of the first the open list stands).
    EXPECT_GT(CountColour(desktop, pb, RECT{2, 4, 100, 14}, highlight), 0);
    EXPECT_EQ(CountColour(desktop, pb, RECT{130, 4, 170, 14}, highlight), 0);
    EXPECT_EQ(At(desktop, pb2, 50, 9), highlight);
    EXPECT_NE(At(desktop, pb2, 100, 9), highlight);
    // The dropped-down list stands below its box with the chosen entry highlighted.
    RECT box{};
    GetWindowRect(cb2, &box);
    const int listRow = box.bottom + 1 + row + row / 2;
    EXPECT_EQ(desktop.ScreenPixel(box.left + 100, listRow) & 0xFFFFFF, highlight);
    // The tree draws its drop target highlighted.
    RECT item{};
    *reinterpret_cast<HTREEITEM*>(&item) = misc;
    ASSERT_TRUE(SendMessage(tree.GetSafeHwnd(), TVM_GETITEMRECT, TRUE, LPARAM(reinterpret_cast<uintptr_t>(&item))));
    EXPECT_GT(CountColour(desktop, tree.GetSafeHwnd(), item, highlight), 20);
    tree.Detach();
}

} // namespace
