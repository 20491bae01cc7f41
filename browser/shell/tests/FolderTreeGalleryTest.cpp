// The folder tree on real windows (GTK on a private X server) with a card, a CD drive and
// a disk of folders: the picture lands in test-artifacts/folder-tree.png, and the rows are
// checked for their icons and the selection.
#include "browser/shell/FolderTree.h"

#include "platform/base/Volumes.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/gfx/SysColors.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <cstdlib>
#include <fstream>

namespace {

class FolderTreeGallery : public test::GtkBackend {
  protected:
    // How many pixels of the row of `item` have `colour` (screen picture `shot`).
    static int CountInRow(CFolderTree& tree, HTREEITEM item, GdkPixbuf* shot, COLORREF colour) {
        RECT r{};
        tree.GetItemRect(item, &r, FALSE);
        POINT origin{0, 0};
        tree.ClientToScreen(&origin);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += Pixel(shot, origin.x + x, origin.y + y) == colour;
        return n;
    }
};

TEST_F(FolderTreeGallery, CardsDrivesAndFolders) {
    TempFolder t;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (t / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (t / "config").c_str(), 1);
    t.Mkdir("config");
    t.Mkdir("home/Desktop/写真の整理");
    for (const char* f : {"disk/Photos/2024", "disk/Photos/2025", "disk/Documents", "disk/旅行",
                          "card/DCIM/100ABCDE", "card/DCIM/101ABCDE", "card/MISC", "cd"})
        t.Mkdir(f);
    std::ofstream(t / "table") << "fixed\t" << t / "disk"
                               << "\tDATA\nremovable\t" << t / "card"
                               << "\tCARD\noptical\t" << t / "cd"
                               << "\n";
    SetVolumeTableFile(t / "table");
    AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));

    CWinApp app("FolderTreeGallery");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "folders", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 420)));
    app.m_pMainWnd = frame;
    {
        CFolderTree tree;
        ASSERT_TRUE(tree.CreateEditable(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES,
                                        CRect(0, 0, 420, 420), frame, kFolderTreeId));
        tree.InitShellRoot();
        ASSERT_TRUE(tree.SelectPath(t / "disk/Photos"));
        ASSERT_TRUE(tree.SelectPath(t / "card/DCIM/100ABCDE"));
        HTREEITEM selected = tree.GetSelectedItem();
        HTREEITEM card = tree.GetParentItem(tree.GetParentItem(selected));
        HTREEITEM computer = tree.FindComputerItem();
        HTREEITEM cd = tree.GetNextSiblingItem(card);
        ASSERT_TRUE(card && computer && cd);
        EXPECT_EQ(tree.GetItemText(card), "リムーバブル ディスク (" + t / "card" + ")");
        EXPECT_EQ(tree.GetItemText(cd), "CD ドライブ (" + t / "cd" + ")");
        tree.SetFocus();
        Pump(300);

        GdkPixbuf* shot = Screen();
        Save(shot, "folder-tree.png");
        // The selected card folder is highlighted; folders show the folder icon, the card
        // its green light, the CD drive its disc, the computer its screen.
        EXPECT_GT(CountInRow(tree, selected, shot, GetSysColor(COLOR_HIGHLIGHT)), 50);
        EXPECT_GT(CountInRow(tree, selected, shot, RGB(0xE8, 0xB8, 0x3C)), 20);
        EXPECT_GT(CountInRow(tree, card, shot, RGB(0x3C, 0x9A, 0x3C)), 0);
        EXPECT_GT(CountInRow(tree, cd, shot, RGB(0xC8, 0xC8, 0xD8)), 10);
        EXPECT_GT(CountInRow(tree, computer, shot, RGB(0x6A, 0x9A, 0xD0)), 10);
        g_object_unref(shot);
        tree.DestroyWindow();
    }
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    AfxSetResourceHandle(nullptr);
    SetVolumeTableFile("");
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
