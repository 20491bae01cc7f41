// The print-order dialog on real windows: GTK on a private X server. While the dialog runs,
// a timer shows the second picture and then takes a screenshot of the X server's screen
// (test-artifacts/dpof-dialog-gtk.png) before it cancels the dialog; the screenshot's
// preview area must show the picture's thumbnail.
#include "browser/shell/DpofDlg.h"

#include "browser/shell/tests/DpofDlgFixtures.h"
#include "platform/gfx/SysColors.h"
#include "platform/ui/backend/gtk/tests/XvfbSession.h"
#include "platform/ui/classlib/Desktop.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/system/MessageBox.h"

#include "platform/ui/backend/gtk/tests/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace dpofdlg_test;

using test::RunQuiet;
using test::Screenshot;

struct Steps {
    int step = 0;
    std::string png;
    std::string ppm;
    bool shot = false;
    RECT preview{};
};
Steps g_steps;

void CALLBACK_Step(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindow(nullptr, "プリント指定");
    if (!dlg)
        return;
    switch (g_steps.step++) {
    case 0: // the second picture: in the order twice
        SendDlgItemMessage(dlg, CDpofDlg::kPictureId, CB_SETCURSEL, 1, 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CDpofDlg::kPictureId, CBN_SELCHANGE),
                    LPARAM(HandleValue(GetDlgItem(dlg, CDpofDlg::kPictureId))));
        break;
    case 1: {
        GetWindowRect(GetDlgItem(dlg, CDpofDlg::kPreviewId), &g_steps.preview);
        const std::string display = test::XvfbSession::Display();
        g_steps.shot = RunQuiet("import -display " + display + " -window root " + g_steps.png) &&
                       RunQuiet("import -display " + display + " -window root -depth 8 " + g_steps.ppm);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        KillTimer(nullptr, id);
        break;
    }
    default:
        break;
    }
}

TEST(DpofDlgOnGtk, TheDialogAndItsPreviewOnRealWindows) {
    ASSERT_FALSE(test::XvfbSession::Display().empty()) << "no X server";
    if (!RunQuiet("command -v import"))
        GTEST_SKIP() << "import (ImageMagick) is missing: no screenshot can be taken";
    BrowserBundle bundle;
    ASSERT_NE(bundle.texts, nullptr) << LastResourceLibraryError();
    TempFolder card;
    const std::string folder = card.Mkdir("DCIM/100ABCDE");
    card.Write("MISC/AUTPRINT.MRK", kOrderOnCard);
    CDesktop desktop;
    ASSERT_TRUE(desktop.IsReal()) << "GTK did not open the X server";
    RecordingMessageBoxSink boxes;
    StoreOwner owner;
    CItemStore store;
    FillStore(store, owner, folder);

    auto* frame = new CFrameWnd;
    ASSERT_TRUE(
        frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 40, 860, 640)));
    mkdir("test-artifacts", 0755);
    g_steps.png = "test-artifacts/dpof-dialog-gtk.png";
    g_steps.ppm = "test-artifacts/dpof-dialog-gtk.ppm";
    SetTimer(nullptr, 0, 1500, CALLBACK_Step);
    CDpofDlg d(store, folder, frame);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_TRUE(g_steps.shot) << "the screenshot could not be taken";
    EXPECT_EQ(d.GetSelection().GetCurrent(), 1);

    Screenshot shot;
    ASSERT_TRUE(shot.Load(g_steps.ppm));
    const RECT& f = g_steps.preview;
    const int cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
    // IM000002 is a portrait picture: its thumbnail in the middle, the dialog's face beside it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_NE(shot.At(cx, cy), face) << "no thumbnail in the preview";
    EXPECT_EQ(shot.At(f.left + 4, cy), face) << "beside the portrait thumbnail";
    EXPECT_EQ(shot.At(f.left, cy), GetSysColor(COLOR_WINDOWFRAME)) << "the frame's border";
    std::remove(g_steps.ppm.c_str());
    frame->DestroyWindow();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
