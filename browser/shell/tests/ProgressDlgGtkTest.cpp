// The progress dialogs on real windows (GTK on a private X server): the browser's dialog
// with its green bar at 60 % and the file operations' progress window beside it. The
// screenshot lands in test-artifacts/progress-gtk.png, and the bar is checked in it.
#include "browser/shell/ProgressDlg.h"

#include "platform/base/FileOperation.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/dialogs/FileOperationProgressDlg.h"

namespace {

class ProgressOnGtk : public test::GtkBackend {};

TEST_F(ProgressOnGtk, TheBarsOnRealWindows) {
    CWinApp app("ProgressOnGtk");
    HINSTANCE texts = LoadResourceLibrary("Fenwright.dll");
    ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
    AfxSetResourceHandle(texts);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Marlquin", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 400)));
    app.m_pMainWnd = frame;

    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(frame));
    dlg.SetMessageId(21053);
    dlg.SetBarColour(CProgressDlg::kGreen);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    dlg.SetProgress(60, 100);

    CFileOperationProgressDlg copying;
    FileOperationProgress p;
    p.function = FO_COPY;
    p.bytesTotal = 100;
    p.bytesDone = 40;
    p.filesTotal = 0;
    p.source = "/media/card/DCIM/100ABCDE/IM000001.JPG";
    p.target = "/home/user/Pictures/IM000001.JPG";
    ASSERT_TRUE(copying.Open(frame->GetSafeHwnd(), p));
    copying.SetWindowPos(nullptr, 20, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    copying.Update(p);
    Pump(300);

    RECT bar{};
    ::GetWindowRect(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kBarId), &bar);
    ASSERT_TRUE(PumpUntil([&] {
        return ScreenShows(bar.left + 3, (bar.top + bar.bottom) / 2, RGB(0, 255, 0));
    })) << "the bar never showed";
    GdkPixbuf* shot = Screen();
    Save(shot, "progress-gtk.png");
    const int y = (bar.top + bar.bottom) / 2;
    const int inner = bar.right - bar.left - 2;
    const int fillTo = bar.left + 1 + 60 * inner / 100;
    int wrong = 0;
    for (int x = bar.left + 1; x < bar.right - 1; ++x)
        wrong += Pixel(shot, x, y) != (x < fillTo ? RGB(0, 255, 0) : RGB(255, 255, 255));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Pixel(shot, bar.left, y), RGB(0, 0, 0)) << "the frame";
    EXPECT_EQ(Pixel(shot, bar.right - 1, y), RGB(0, 0, 0));
    g_object_unref(shot);
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CProgressDlg::kPercentId), "60%");

    copying.Close();
    dlg.DestroyWindow();
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    AfxSetResourceHandle(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
