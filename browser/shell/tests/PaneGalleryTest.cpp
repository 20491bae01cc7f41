// The folder pane and the card backup on real windows (GTK on a private X server): the
// pane while pictures dropped on its card folder are converted (test-artifacts/
// folder-pane-drop.png) and the backup's progress window (test-artifacts/card-backup.png).
#include "browser/shell/BackupDlg.h"
#include "browser/shell/BackupProgress.h"
#include "browser/shell/FolderBar.h"
#include "browser/shell/FolderView.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include "platform/base/Memory.h"
#include "platform/base/Volumes.h"
#include "platform/base/tests/RecordingFileOperationUi.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/gfx/SysColors.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/MessageBox.h"

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

class PaneGallery : public test::GtkBackend {
  protected:
    void SetUp() override {
        test::GtkBackend::SetUp();
        oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", (t_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (t_ / "config").c_str(), 1);
        setenv("TMPDIR", t_.Mkdir("tmp").c_str(), 1);
        t_.Mkdir("config");
        t_.Mkdir("home/Desktop");
        for (const char* f :
             {"disk/Photos", "card/DCIM/100ABCDE", "card/DCIM/101ABCDE", "card/MISC", "backup"})
            t_.Mkdir(f);
        std::ofstream(t_ / "table") << "fixed\t" << t_ / "disk"
                                    << "\tDATA\nremovable\t" << t_ / "card"
                                    << "\tCARD\n";
        SetVolumeTableFile(t_ / "table");
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
        const auto jpeg = fixtures::MakeJpeg(320, 240);
        for (int i = 1; i <= 4; ++i)
            std::ofstream(t_ / ("disk/Photos/p" + std::to_string(i) + ".jpg"), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        SetVolumeTableFile("");
        setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
        test::GtkBackend::TearDown();
    }
    static int CountIn(GdkPixbuf* shot, RECT r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += Pixel(shot, x, y) == colour;
        return n;
    }

    TempFolder t_;
    std::string oldHome_;
    RecordingMessageBoxSink boxes_;
    std::function<void()> step_;
};

struct Shot {
    PaneGallery* test;
    std::function<void(CProgressDlg&, int)> take;
};

void OnCardPicture(CProgressDlg& dlg, int index, void* context) {
    static_cast<Shot*>(context)->take(dlg, index);
}

TEST_F(PaneGallery, PicturesDroppedOnTheCardFolder) {
    CWinApp app("PaneGallery");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "pane", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 460)));
    app.m_pMainWnd = frame;
    {
        CFolderBar pane;
        ASSERT_TRUE(pane.Create(frame, CFolderBar::kBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        pane.MoveWindow(0, 0, 258, 460, TRUE);
        ASSERT_TRUE(pane.Tree().SelectPath(t_ / "card/DCIM/100ABCDE"));
        HTREEITEM card = pane.Tree().GetSelectedItem();
        ASSERT_TRUE(pane.IsInDcimFolder());
        Pump(300);

        bool taken = false;
        RECT bar{}, paneRect{};
        int highlighted = 0, caption = 0;
        Shot shot{
            this, [&](CProgressDlg& dlg, int index) {
                if (index != 1 || taken)
                    return;
                // As during the drop: the folder under the pointer is highlighted.
                pane.Tree().SelectDropTarget(card);
                Pump(300);
                GdkPixbuf* s = Screen();
                Save(s, "folder-pane-drop.png");
                RECT r = dlg.BarRect();
                ::MapWindowPoints(dlg.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
                bar = r;
                pane.GetWindowRect(&paneRect);
                RECT item{};
                pane.Tree().GetItemRect(card, &item, TRUE);
                ::MapWindowPoints(pane.Tree().GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&item), 2);
                highlighted = CountIn(s, item, GetSysColor(COLOR_HIGHLIGHT));
                RECT strip{paneRect.left + 130, paneRect.top + 4, paneRect.left + 200, paneRect.top + 20};
                caption = CountIn(s, strip, RGB(0xFF, 0xFF, 0xFF));
                g_object_unref(s);
                taken = true;
            }};
        pane.SetCardProgressHook(OnCardPicture, &shot);
        int code = 1;
        pane.SetClipboardSourceCode(&code);
        HGLOBAL block = MakeDropFilesBlock({t_ / "disk/Photos/p1.jpg", t_ / "disk/Photos/p2.jpg",
                                            t_ / "disk/Photos/p3.jpg", t_ / "disk/Photos/p4.jpg"});
        EXPECT_EQ(pane.TransferFiles(block), TransferResult::Done);
        GlobalFree(block);
        EXPECT_TRUE(taken);
        EXPECT_GT(highlighted, 50) << "the card folder under the drop is highlighted";
        EXPECT_LT(caption, 70 * 16) << "the caption strip is drawn, not left white";
        EXPECT_GT(bar.right - bar.left, 0);
        std::ifstream check(t_ / "card/DCIM/100ABCDE/IMGA0004.JPG");
        EXPECT_TRUE(check.good());
        pane.DestroyWindow();
    }
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

struct BackupShot {
    PaneGallery* test;
    std::function<void(CBackupProgress&)> take;
};

void OnBackupStep(CBackupProgress& progress, void* context) {
    static_cast<BackupShot*>(context)->take(progress);
}

TEST_F(PaneGallery, TheBackupsProgress) {
    for (const char* f : {"card/DCIM/100ABCDE/IMGA0001.JPG", "card/DCIM/100ABCDE/IMGA0002.JPG",
                          "card/DCIM/101ABCDE/IMGA0003.JPG"})
        std::ofstream(t_ / f) << std::string(2 << 20, 'p');
    CWinApp app("PaneGallery");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "backup", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 460)));
    app.m_pMainWnd = frame;
    RecordingFileOperationUi ui;
    CBackupDlg dlg(frame);
    dlg.SetCardRoot(t_ / "card");
    dlg.SetQuestionUi(&ui);
    ASSERT_TRUE(dlg.CollectFiles(t_ / "backup"));
    bool taken = false;
    int green = 0;
    BackupShot shot{this, [&](CBackupProgress& p) {
                        CProgressDlg* w = p.Window();
                        if (!w || taken || w->GetPosition() < 30)
                            return;
                        Pump(300);
                        GdkPixbuf* s = Screen();
                        Save(s, "card-backup.png");
                        RECT r = w->BarRect();
                        ::MapWindowPoints(w->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
                        for (int y = r.top; y < r.bottom; ++y)
                            for (int x = r.left; x < r.right; ++x) {
                                const COLORREF c = Pixel(s, x, y);
                                green += GetGValue(c) > 0x80 && GetRValue(c) < 0x80 && GetBValue(c) < 0x80;
                            }
                        g_object_unref(s);
                        taken = true;
                    }};
    dlg.SetStepHook(OnBackupStep, &shot);
    EXPECT_EQ(dlg.CopyFiles(), BackupCopyResult::Done);
    EXPECT_TRUE(taken);
    EXPECT_GT(green, 20) << "the bar is green and partly filled";
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
