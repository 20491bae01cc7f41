// The play-time and show-settings dialogs on real windows (GTK on a private X server). The
// screenshot lands in test-artifacts/show-dialogs-gtk.png; the test checks that each
// dialog's texts and controls were drawn where its template puts them.
#include "show/card/PlayTimeDlg.h"
#include "show/card/SlideSettingsDlg.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/ButtonControl.h"

namespace {

class ShowDialogsOnGtk : public test::GtkBackend {
  protected:
    // Pixels of a window's rectangle that differ from the colour at its top-left corner:
    // a control or text drawn there leaves some.
    int Drawn(GdkPixbuf* shot, HWND hwnd) {
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        const COLORREF face = Pixel(shot, r.left + 1, r.top + 1);
        int n = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                n += Pixel(shot, x, y) != face;
        return n;
    }
};

TEST_F(ShowDialogsOnGtk, BothDialogsDrawTheirControls) {
    CWinApp app("ShowDialogsOnGtk");
    HINSTANCE texts = LoadResourceLibrary("Ostrafen.dll");
    ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
    HINSTANCE program = LoadResourceLibrary("Ravendel");
    ASSERT_NE(program, nullptr) << LastResourceLibraryError();
    AfxSetResourceHandle(program);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Ravendel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 409, 206)));
    app.m_pMainWnd = frame;

    CPlayTimeDlg playTime(frame);
    playTime.m_nSeconds = 12;
    ASSERT_TRUE(playTime.Create(CPlayTimeDlg::kTemplateId, frame));
    playTime.SetWindowPos(nullptr, 20, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    playTime.ShowWindow(SW_SHOW);

    CSlideSettingsDlg settings(texts, frame);
    settings.m_nSize = 1;
    settings.m_bByTimer = 1;
    settings.m_nColour = 2;
    settings.m_bRepeat = 1;
    settings.m_bApplyAll = 1;
    ASSERT_TRUE(settings.Create(CSlideSettingsDlg::kTemplateId, frame));
    settings.SetWindowPos(nullptr, 440, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    settings.ShowWindow(SW_SHOW);
    Pump(300);

    HWND seconds = ::GetDlgItem(playTime.GetSafeHwnd(), CPlayTimeDlg::kSecondsId);
    ASSERT_TRUE(PumpUntil([&] {
        GdkPixbuf* shot = Screen();
        const bool drawn = Drawn(shot, seconds) > 0;
        g_object_unref(shot);
        return drawn;
    })) << "the play-time dialog never showed";
    Pump(200);
    GdkPixbuf* shot = Screen();
    Save(shot, "show-dialogs-gtk.png");
    EXPECT_EQ(GetDlgItemTextOf(playTime.GetSafeHwnd(), CPlayTimeDlg::kSecondsId), "12");
    for (int id : {CPlayTimeDlg::kSecondsId, CPlayTimeDlg::kSpinId, CPlayTimeDlg::kApplyAllId, IDOK, IDCANCEL})
        EXPECT_GT(Drawn(shot, ::GetDlgItem(playTime.GetSafeHwnd(), id)), 20) << "play-time control " << id;
    for (int id : {CSlideSettingsDlg::kSizeFirstId, CSlideSettingsDlg::kSmallerSizeId, CSlideSettingsDlg::kByTimerId,
                   CSlideSettingsDlg::kByClickId, CSlideSettingsDlg::kApplyAllId, CSlideSettingsDlg::kRepeatId,
                   CSlideSettingsDlg::kColourId, CSlideSettingsDlg::kSecondsId, IDOK})
        EXPECT_GT(Drawn(shot, ::GetDlgItem(settings.GetSafeHwnd(), id)), 20) << "settings control " << id;
    g_object_unref(shot);
    EXPECT_EQ(settings.IsDlgButtonChecked(CSlideSettingsDlg::kSmallerSizeId), UINT(BST_CHECKED));

    playTime.DestroyWindow();
    settings.DestroyWindow();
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
