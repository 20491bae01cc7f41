// The in-place name editor: made hidden with its character format, blue behind the text,
// and gone again (the list focused) as soon as the focus goes elsewhere.
#include "ListFixture.h"

#include "platform/ui/controls/EditControl.h"
#include "platform/ui/system/Keys.h"

using namespace listtest;

TEST_F(ListTest, NameEditorIsMadeHiddenWithItsFormat) {
    CPopupEditBox& editor = list_.GetEditor();
    ASSERT_NE(editor.GetSafeHwnd(), nullptr);
    EXPECT_EQ(editor.GetDlgCtrlID(), int(COwnerDrawListCtrl::kEditorId));
    EXPECT_EQ(editor.GetParent(), &list_);
    EXPECT_FALSE(editor.IsWindowVisible());
    EXPECT_TRUE(editor.GetStyle() & ES_CENTER);
    CHARFORMAT format;
    editor.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(reinterpret_cast<uintptr_t>(&format)));
    EXPECT_STREQ(format.szFaceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(format.yHeight, 200);
    EXPECT_EQ(format.yOffset, 20);
    EXPECT_EQ(format.bCharSet, SHIFTJIS_CHARSET);
    EXPECT_TRUE(format.dwEffects & CFE_AUTOCOLOR);
}

TEST_F(ListTest, RenamingInPlace) {
    AddPictures(6);
    Repaint();
    CPopupEditBox& editor = list_.GetEditor();
    // The view takes the focus on a release, as it does after every click.
    site_.onMouse = [&](UINT message, CPoint) {
        if (message == WM_LBUTTONUP)
            frame_->SetFocus();
    };
    struct Case {
        const char* what;
        std::vector<int> keys; // after typing the new name
        bool clickOutside;
        bool visibleAfter;
        const char* text;
    };
    const Case cases[] = {
        // The view takes the text once the box has gone.
        {"typed and left by a click elsewhere", {}, true, false, "new name.jpg"},
        // Escape and Return are the rich edit's own: the box stays until the focus goes.
        {"escape keeps the box", {VK_ESCAPE}, false, true, "new name.jpg"},
        {"a click after escape", {VK_ESCAPE}, true, false, "new name.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect r = list_.GetTextRect(0);
        editor.MoveWindow(r);
        editor.SetWindowText("a000.jpg");
        editor.ShowWindow(SW_SHOW);
        editor.SetFocus();
        editor.SendMessage(EM_SETSEL, 0, -1);
        driver_.Type("new name.jpg");
        for (int vk : c.keys)
            driver_.PressKey(vk);
        driver_.RunUntilIdle();
        EXPECT_EQ(Pixel(r.left + 1, r.bottom - 2), RGB(0, 0, 255)) << "blue behind the text";
        if (c.clickOutside) {
            POINT p = DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), 400, 300);
            driver_.ClickAt(p.x, p.y);
        }
        EXPECT_EQ(bool(editor.IsWindowVisible()), c.visibleAfter);
        EXPECT_EQ(editor.GetWindowText(), c.text);
        if (!c.visibleAfter) {
            EXPECT_EQ(CWnd::GetFocus(), &list_);
        }
        editor.ShowWindow(SW_HIDE);
        list_.SetFocus();
    }
}
