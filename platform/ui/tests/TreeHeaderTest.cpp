// The header and tree view controls through the headless desktop.
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/controls/ImageList.h"
#include "platform/ui/classlib/TreeCtrl.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

using test::Host;
using test::MakeControl;
using test::MakeHost;

namespace {

std::string N(UINT code) {
    return "N" + std::to_string(int(code));
}

std::vector<std::string> Take() {
    auto l = Host().log;
    Host().log.clear();
    return l;
}

HWND MakeHeader(HWND host, DWORD style = HDS_BUTTONS) {
    HWND h = MakeControl(host, WC_HEADER, "", style, 0, 0, 400, 24, 80);
    const char* names[] = {"名前", "サイズ", "日付"};
    for (int i = 0; i < 3; ++i) {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        item.pszText = const_cast<char*>(names[i]);
        item.cxy = 100;
        item.fmt = HDF_STRING | (i == 1 ? HDF_RIGHT : HDF_LEFT);
        item.lParam = 10 + i;
        SendMessage(h, HDM_INSERTITEM, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(&item)));
    }
    return h;
}

TEST(Header, ClicksDividersAndItemChanges) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND h = MakeHeader(host);
    Take();

    driver.ClickIn(h, 150, 10);
    EXPECT_EQ(std::vector<std::string>{"80:" + N(HDN_ITEMCLICK)}, Take());

    // Dragging the first divider from 100 to 140.
    driver.Drag(DesktopDriver::ScreenPointOf(h, 100, 10), DesktopDriver::ScreenPointOf(h, 140, 10), 4);
    auto log = Take();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ("80:" + N(HDN_BEGINTRACK), log.front());
    EXPECT_EQ("80:" + N(HDN_TRACK), log[1]);
    EXPECT_EQ("80:" + N(HDN_ENDTRACK), log[log.size() - 3]);
    EXPECT_EQ("80:" + N(HDN_ITEMCHANGING), log[log.size() - 2]);
    EXPECT_EQ("80:" + N(HDN_ITEMCHANGED), log.back());
    HDITEM got;
    got.mask = HDI_WIDTH | HDI_LPARAM;
    ASSERT_TRUE(SendMessage(h, HDM_GETITEM, 0, LPARAM(reinterpret_cast<uintptr_t>(&got))));
    EXPECT_EQ(140, got.cxy);
    EXPECT_EQ(10, got.lParam);

    driver.Advance(1000);
    POINT d = DesktopDriver::ScreenPointOf(h, 240, 10);
    driver.DoubleClickAt(d.x, d.y);
    log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "80:" + N(HDN_DIVIDERDBLCLICK)), log.end());

    // A parent that refuses a change keeps the item as it was.
    Host().extra = [](UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == HDN_ITEMCHANGING)
            return TRUE;
        return -12345;
    };
    HDITEM change;
    change.mask = HDI_WIDTH;
    change.cxy = 10;
    EXPECT_FALSE(SendMessage(h, HDM_SETITEM, 2, LPARAM(reinterpret_cast<uintptr_t>(&change))));
    got.mask = HDI_WIDTH;
    SendMessage(h, HDM_GETITEM, 2, LPARAM(reinterpret_cast<uintptr_t>(&got)));
    EXPECT_EQ(100, got.cxy);
    Host().extra = nullptr;

    struct Hit {
        int x;
        UINT flags;
        int item;
    };
    const Hit hits[] = {
        {50, HHT_ONHEADER, 0}, {141, HHT_ONDIVIDER, 0}, {200, HHT_ONHEADER, 1}, {390, HHT_NOWHERE, -1}};
    for (const Hit& t : hits) {
        HDHITTESTINFO info;
        info.pt = POINT{t.x, 5};
        SendMessage(h, HDM_HITTEST, 0, LPARAM(reinterpret_cast<uintptr_t>(&info)));
        EXPECT_EQ(t.flags, info.flags) << t.x;
        EXPECT_EQ(t.item, info.iItem) << t.x;
    }
}

TEST(Header, OwnerDrawnItemsAreDrawnByTheParent) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND h = MakeHeader(host);
    HDITEM item;
    item.mask = HDI_FORMAT;
    item.fmt = HDF_OWNERDRAW;
    SendMessage(h, HDM_SETITEM, 1, LPARAM(reinterpret_cast<uintptr_t>(&item)));
    std::vector<UINT> drawn;
    Host().extra = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(ODT_HEADER, dis->CtlType);
            EXPECT_EQ(100, dis->rcItem.left);
            EXPECT_EQ(11u, dis->itemData);
            drawn.push_back(dis->itemID);
            return TRUE;
        }
        return -12345;
    };
    driver.RunUntilIdle();
    EXPECT_EQ(std::vector<UINT>{1}, drawn);
    Host().extra = nullptr;
}

class TreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = MakeHost(50, 50, 400, 400);
        tree.Attach(
            MakeControl(host, WC_TREEVIEW, "",
                        TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                        0, 0, 300, 300, 90));
        root = tree.InsertItem(TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM, "マイ コンピュータ", 0, 0, 0, 0, 1,
                               TVI_ROOT, TVI_LAST);
        TVITEM it;
        it.mask = TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = root;
        it.cChildren = 1;
        tree.SetItem(&it);
        Host().extra = [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m != WM_NOTIFY)
                return -12345;
            auto* nm = reinterpret_cast<NMHDR*>(l);
            codes.push_back(nm->code);
            if (nm->code == TVN_ITEMEXPANDING) {
                auto* tv = reinterpret_cast<NMTREEVIEW*>(l);
                if (refuseExpand)
                    return TRUE;
                // Children are added when the item first opens.
                if (tv->action == TVE_EXPAND && !tree.GetChildItem(tv->itemNew.hItem)) {
                    ++fills;
                    for (const char* name : {"DCIM", "MISC", "Album"})
                        tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, LPARAM(name[0]),
                                        tv->itemNew.hItem, TVI_LAST);
                }
                return FALSE;
            }
            if (nm->code == TVN_SELCHANGED)
                selActions.push_back(reinterpret_cast<NMTREEVIEW*>(l)->action);
            if (nm->code == TVN_BEGINLABELEDIT)
                return refuseBegin;
            if (nm->code == TVN_ENDLABELEDIT) {
                auto* di = reinterpret_cast<NMTVDISPINFO*>(l);
                endText = di->item.pszText ? di->item.pszText : "(cancelled)";
                return acceptEnd;
            }
            if (nm->code == TVN_DELETEITEM)
                deleted.push_back(reinterpret_cast<NMTREEVIEW*>(l)->itemOld.lParam);
            return 0;
        };
    }
    void TearDown() override {
        Host().extra = nullptr;
        tree.Detach();
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    HWND host = nullptr;
    CTreeCtrl tree;
    HTREEITEM root = nullptr;
    std::vector<UINT> codes;
    std::vector<UINT> selActions;
    std::vector<LPARAM> deleted;
    std::string endText;
    int fills = 0;
    bool refuseExpand = false;
    LRESULT refuseBegin = FALSE;
    LRESULT acceptEnd = TRUE;
};

TEST_F(TreeTest, ExpandingAsksTheParentWhichAddsTheChildrenOnce) {
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_EQ(nullptr, tree.GetChildItem(root));
    ASSERT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ(1, fills);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED | TVIS_EXPANDEDONCE) ==
                (TVIS_EXPANDED | TVIS_EXPANDEDONCE));
    EXPECT_EQ(3u, tree.GetCount() - 1);
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}), codes);

    codes.clear();
    tree.Expand(root, TVE_COLLAPSE);
    tree.Expand(root, TVE_EXPAND);
    EXPECT_TRUE(codes.empty()) << "once expanded, the message form no longer asks";

    // The user's toggle always asks; a refusal leaves it as it is.
    refuseExpand = true;
    driver.PressKey(VK_F5); // nothing
    tree.SelectItem(root);
    SetFocus(tree);
    codes.clear();
    driver.PressKey(VK_LEFT);
    EXPECT_EQ((std::vector<UINT>{TVN_KEYDOWN, TVN_ITEMEXPANDING}), codes);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));

    // Collapse-reset drops the children and lets the parent fill them again.
    refuseExpand = false;
    tree.Expand(root, TVE_COLLAPSE | TVE_COLLAPSERESET);
    EXPECT_EQ(nullptr, tree.GetChildItem(root));
    EXPECT_EQ((std::vector<LPARAM>{'D', 'M', 'A'}), deleted);
    tree.Expand(root, TVE_EXPAND);
    EXPECT_EQ(2, fills);
}

TEST_F(TreeTest, SelectionByMouseAndKeysIsNotifiedWithHowItChanged) {
    tree.Expand(root, TVE_EXPAND);
    HTREEITEM dcim = tree.GetChildItem(root);
    HTREEITEM misc = tree.GetNextSiblingItem(dcim);
    RECT r;
    ASSERT_TRUE(tree.GetItemRect(misc, &r, TRUE));
    driver.ClickIn(tree, r.left + 3, (r.top + r.bottom) / 2);
    EXPECT_EQ(misc, tree.GetSelectedItem());
    driver.PressKey(VK_DOWN);
    EXPECT_EQ(tree.GetNextSiblingItem(misc), tree.GetSelectedItem());
    driver.PressKey(VK_HOME);
    EXPECT_EQ(root, tree.GetSelectedItem());
    EXPECT_EQ((std::vector<UINT>{TVC_BYMOUSE, TVC_BYKEYBOARD, TVC_BYKEYBOARD}), selActions);

    // Refused selection changes leave the caret where it was.
    Host().extra = [](UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TVN_SELCHANGING)
            return TRUE;
        return m == WM_NOTIFY ? 0 : -12345;
    };
    driver.PressKey(VK_DOWN);
    EXPECT_EQ(root, tree.GetSelectedItem());
    EXPECT_EQ(TVIS_SELECTED, tree.GetItemState(root, TVIS_SELECTED));
}

TEST_F(TreeTest, HitTestFindsEachPartOfARow) {
    tree.Expand(root, TVE_EXPAND);
    HTREEITEM dcim = tree.GetChildItem(root);
    RECT label;
    tree.GetItemRect(dcim, &label, TRUE);
    int y = (label.top + label.bottom) / 2;
    struct Case {
        POINT p;
        UINT flags;
        HTREEITEM item;
    };
    const Case cases[] = {
        {{label.left + 2, y}, TVHT_ONITEMLABEL, dcim},
        {{label.right + 20, y}, TVHT_ONITEMRIGHT, dcim},
        {{2, y}, TVHT_ONITEMINDENT, dcim},
        {{10, 9}, TVHT_ONITEMBUTTON, root},
        {{20, 290}, TVHT_NOWHERE, nullptr},
        {{-5, 10}, TVHT_TOLEFT, nullptr},
        {{20, 400}, TVHT_BELOW, nullptr},
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        HTREEITEM got = tree.HitTest(c.p, &flags);
        EXPECT_EQ(c.flags, flags) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c.item, got) << c.p.x << "," << c.p.y;
    }
}

TEST_F(TreeTest, LabelEditIsAcceptedOrRefusedByTheParent) {
    struct Case {
        const char* name;
        LRESULT refuseBegin;
        LRESULT acceptEnd;
        int endKey;
        const char* typed;
        const char* expectedText;
        const char* expectedEnd;
    };
    const Case cases[] = {
        {"accepted", FALSE, TRUE, VK_RETURN, "写真", "写真", "写真"},
        {"refused by the end notification", FALSE, FALSE, VK_RETURN, "bad", "DCIM", "bad"},
        {"cancelled with escape", FALSE, TRUE, VK_ESCAPE, "zzz", "DCIM", "(cancelled)"},
        {"refused at the start", TRUE, TRUE, 0, "", "DCIM", ""},
    };
    tree.Expand(root, TVE_EXPAND);
    HTREEITEM dcim = tree.GetChildItem(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.SetItemText(dcim, "DCIM");
        refuseBegin = c.refuseBegin;
        acceptEnd = c.acceptEnd;
        endText.clear();
        HWND edit = tree.EditLabel(dcim);
        if (c.refuseBegin) {
            EXPECT_EQ(nullptr, edit);
            EXPECT_EQ(nullptr, tree.GetEditControl());
        } else {
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit, GetFocus());
            EXPECT_EQ("DCIM", GetWindowTextOf(edit));
            driver.Type(c.typed);
            driver.PressKey(c.endKey);
            EXPECT_FALSE(IsWindow(edit));
            EXPECT_EQ(HWND(tree), GetFocus());
        }
        EXPECT_EQ(c.expectedText, tree.GetItemText(dcim));
        EXPECT_EQ(c.expectedEnd, endText);
    }
}

TEST_F(TreeTest, ASecondClickOnTheSelectedLabelEditsItAfterTheDelay) {
    tree.Expand(root, TVE_EXPAND);
    HTREEITEM misc = tree.GetNextSiblingItem(tree.GetChildItem(root));
    tree.SelectItem(misc);
    RECT r;
    tree.GetItemRect(misc, &r, TRUE);
    driver.ClickIn(tree, r.left + 3, (r.top + r.bottom) / 2);
    EXPECT_EQ(nullptr, tree.GetEditControl());
    driver.Advance(GetDoubleClickTime() + 10);
    HWND edit = tree.GetEditControl();
    ASSERT_TRUE(edit);
    // Focus leaving the edit keeps what was typed.
    driver.Type("X");
    SetFocus(host);
    driver.RunUntilIdle();
    EXPECT_EQ("X", tree.GetItemText(misc));
}

int CALLBACK_ByParamDescending(LPARAM a, LPARAM b, LPARAM) {
    return a > b ? -1 : a < b ? 1 : 0;
}

TEST_F(TreeTest, SortingByTextOrCallbackAndDeleting) {
    tree.Expand(root, TVE_EXPAND);
    tree.SortChildren(root);
    std::vector<std::string> names;
    for (HTREEITEM h = tree.GetChildItem(root); h; h = tree.GetNextSiblingItem(h))
        names.push_back(tree.GetItemText(h));
    EXPECT_EQ((std::vector<std::string>{"Album", "DCIM", "MISC"}), names);
    TVSORTCB sort;
    sort.hParent = root;
    sort.lpfnCompare = CALLBACK_ByParamDescending;
    tree.SortChildrenCB(&sort);
    names.clear();
    for (HTREEITEM h = tree.GetChildItem(root); h; h = tree.GetNextSiblingItem(h))
        names.push_back(tree.GetItemText(h));
    EXPECT_EQ((std::vector<std::string>{"MISC", "DCIM", "Album"}), names);

    HTREEITEM misc = tree.GetChildItem(root);
    tree.SelectItem(misc);
    tree.DeleteItem(root);
    EXPECT_EQ(0u, tree.GetCount());
    EXPECT_EQ(nullptr, tree.GetSelectedItem());
    EXPECT_EQ(4u, deleted.size());
    EXPECT_EQ(1, deleted.back()) << "the parent goes last";
    EXPECT_FALSE(tree.SetItemText(misc, "gone")) << "a deleted handle is refused";
}

TEST_F(TreeTest, DropHighlightCutAndOverlayStatesAreKept) {
    tree.Expand(root, TVE_EXPAND);
    HTREEITEM a = tree.GetChildItem(root);
    HTREEITEM b = tree.GetNextSiblingItem(a);
    tree.SelectDropTarget(a);
    tree.SelectDropTarget(b);
    EXPECT_EQ(b, tree.GetDropHilightItem());
    EXPECT_EQ(0u, tree.GetItemState(a, TVIS_DROPHILITED));
    tree.SetItemState(a, TVIS_CUT | INDEXTOOVERLAYMASK(1), TVIS_CUT | TVIS_OVERLAYMASK);
    EXPECT_EQ(TVIS_CUT | INDEXTOOVERLAYMASK(1), tree.GetItemState(a, TVIS_CUT | TVIS_OVERLAYMASK));
    tree.SelectDropTarget(nullptr);
    EXPECT_EQ(nullptr, tree.GetDropHilightItem());
}

} // namespace
